"""The 3D view shows a glazed window as glass, from within the room and from outside: the
room-window sample (a room with a glazed window in its wall x = 600) opens with the main view in a
corner of the room, under its ceiling, looking at the window's wall; View > 3D View shows the glass
in the wall (the glass colour in a patch with the wall's colour above and below it). The same after
View > Saved Views > Right (the room framed from outside, beyond that wall), and after a saved view
of the project whose eye stands in the room near the opposite wall looking straight at the window
(the model's origin behind the eye)."""

import os

from desktop import FIRST_PICTURE_TIMEOUT, SOURCE_DIR, check, menu_by_keys, run_test, start_project, wait_for

# The palette colours of the sample's glass and walls, as channels over their largest one: the
# view's lights make a surface darker or brighter but keep these.
GLASS = (0.2, 0.8, 1.0)
WALL = (1.0, 0.4, 0.6)
TOLERANCE = 0.15

# A saved view of the project: the eye at (20, 250, 165) in the room, looking along +x at the
# middle of the window; view x to the right (-y), y down (-z), depth along +x; the offset of the
# model's origin in that frame (250, 165, -20): the origin lies 20 cm behind the eye.
INSIDE_VIEW = {
    "sys": (0, 0, 1, -1, 0, 0, 0, -1, 0),
    "eyeIN": (250, 165, -20),
}
# The standard orientations (Top, Front, Left, Bottom, Back, Right), which the file's first six
# views hold.
STANDARD = [("Top", (1, 0, 0, 0, -1, 0, 0, 0, -1)), ("Front", (1, 0, 0, 0, 0, 1, 0, -1, 0)),
            ("Left", (0, 0, 1, -1, 0, 0, 0, -1, 0)), ("Bottom", (1, 0, 0, 0, 1, 0, 0, 0, 1)),
            ("Back", (-1, 0, 0, 0, 0, -1, 0, -1, 0)), ("Right", (0, 0, -1, 1, 0, 0, 0, -1, 0))]


def shade(r, g, b):
    top = max(r, g, b, 1)
    return (r / top, g / top, b / top)


def looks_like(rgb, colour):
    """True when a pixel shows the colour, however brightly lit (not near black)."""
    if max(rgb) < 24:
        return False
    return all(abs(a - b) <= TOLERANCE for a, b in zip(shade(*rgb), colour))


def view_line(name, sys, eye_in, zoom=420.0):
    """One saved view of the project text: its name, then the port's fields."""
    v = [0, 0, 900, 600, 0, 900.0, 600.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0]
    v += list(eye_in) + [0.0, 0.0, -eye_in[2], 450.0, 300.0, -32767.0, 32767.0, zoom]
    v += list(sys) + [0.0] + list(eye_in)
    fields = [str(x) if isinstance(x, int) else "%f" % x for x in v]
    return name + "\t" + "\t".join(fields)


def project_with_views(d):
    """The room-window sample with the six standard views and a seventh, "Inside", in the room."""
    with open(os.path.join(SOURCE_DIR, "resources", "samples", "room-window.txt"), "rb") as f:
        text = f.read().decode("latin-1")
    head = "NView\t0\r"
    check(head in text, "the sample holds no saved views")
    at = text.index(head) + len(head)
    names_end = text.index("\r", at) + 1  # the line of the view fields' names
    lines = [view_line(n, s, (0.0, 0.0, 1000.0)) for n, s in STANDARD]
    lines.append(view_line("Inside", INSIDE_VIEW["sys"], INSIDE_VIEW["eyeIN"]))
    text = text[:text.index(head)] + "NView\t7\r" + text[at:names_end] + "".join(l + "\r" for l in lines) + \
        text[names_end:]
    project = os.path.join(d.workdir, "room-window.txt")
    with open(project, "wb") as f:
        f.write(text.encode("latin-1"))
    return project


def glass_in_wall(image):
    """None when the picture shows a patch of glass with wall above and below its middle; else
    what it shows. The patch: the pixels of the glass colour (at least 400), their bounding box;
    the wall is looked for within 40 pixels above and below the box on its middle column."""
    w, h, d = image.width, image.height, image.data
    xs, ys, n = [], [], 0
    for y in range(0, h, 2):
        for x in range(0, w, 2):
            i = 3 * (y * w + x)
            if looks_like((d[i], d[i + 1], d[i + 2]), GLASS):
                n += 1
                xs.append(x)
                ys.append(y)
    if n * 4 < 400:
        return "%d pixels of glass" % (n * 4)
    left, right, top, bottom = min(xs), max(xs), min(ys), max(ys)
    mid = (left + right) // 2

    def wall_near(ys_):
        return any(0 <= y < h and looks_like(image.pixel(mid, y), WALL) for y in ys_)
    above = wall_near(range(top - 2, top - 40, -1))
    below = wall_near(range(bottom + 2, bottom + 40))
    if not (above and below):
        return "glass (%d pixels, box %d,%d-%d,%d) without wall %s" % (
            n * 4, left, top, right, bottom, "above" if not above else "below")
    return None


def check_view(d, main, what, shot):
    view = d.open_3d_view(main)
    d.move(5, d.height - 5)  # the pointer away from the view

    def picture():
        # The drawing below the window's menu bar.
        g = d.geometry(view)
        return d.screenshot(type(g)(g.x, g.y + 30, g.width, g.height - 30))

    last = [None]

    def probe():
        image = picture()
        last[0] = image
        return image if glass_in_wall(image) is None else None
    try:
        wait_for(probe, timeout=FIRST_PICTURE_TIMEOUT, interval=0.5, what="the glazed window " + what)
    except Exception:
        if last[0] is not None:
            last[0].save(os.path.join(d.workdir, shot))
            print("%s: %s" % (what, glass_in_wall(last[0])))
        raise
    d.save_screenshot(shot)
    d.activate(view)
    d.key("Escape")
    d.wait_no_window("^3D View$")


def saved_view(d, main, downs):
    """View > Saved Views (its letter S), then the item `downs` below the submenu's first (Saved
    Views…): 1 Top … 6 Right, 7 the project's first own view."""
    d.activate(main)
    menu_by_keys(d, main, "View", ["s"] + ["Down"] * downs + ["Return"])
    d.settle(main)


def test(d):
    project = project_with_views(d)
    main = start_project(d, project)
    # The project's own view: from a corner of the room.
    check_view(d, main, "from the corner of the room", "glviewwindow-corner.png")
    saved_view(d, main, 6)
    check_view(d, main, "from outside (Right)", "glviewwindow-outside.png")
    saved_view(d, main, 7)
    check_view(d, main, "from within, looking straight at it", "glviewwindow-inside.png")
    out = d.app_output()
    check("OpenGL error" not in out, "the view reported OpenGL errors:\n" + out[-2000:])


run_test(test)
