"""The result view of a calculated face, with isolines and values on, fills the main window: the
face is picked in the 3D view, Calculation > Result Probe shows the face's result view scaled to
the window's room; the window made large, then small, shows the whole face fitted to its new
room each time."""

from desktop import Geometry, check, run_test, wait_for, SOURCE_DIR, start_project
import os
import subprocess

# The display words of the sample with isolines and values switched on (word 1 and word 2 of
# horizontal illuminance, each with its on bit).
SAMPLE_WORDS = b"0\t3\t16384\t16\t0\t16\t"
WORDS_ON = b"0\t3\t16384\t17\t0\t17\t"


def coloured_box(image):
    """The bounding box (x0, y0, x1, y1) of the strongly coloured pixels of rows that are mostly
    coloured: the false-colour cells of the result view, not the greys of the window, the black
    of texts or the thin coloured lines of the 3D view."""
    d, w = image.data, image.width
    x0 = y0 = 1 << 30
    x1 = y1 = -1
    for y in range(0, image.height, 2):
        row = 3 * y * w
        xs = []
        for x in range(0, w, 2):
            i = row + 3 * x
            r, g, b = d[i], d[i + 1], d[i + 2]
            if max(r, g, b) - min(r, g, b) >= 80 and max(r, g, b) >= 160:
                xs.append(x)
        # A row of cells: most of its span between the first and the last coloured pixel.
        if len(xs) >= 20 and 2 * len(xs) >= 0.6 * (xs[-1] - xs[0]):
            x0, y0, x1, y1 = min(x0, xs[0]), min(y0, y), max(x1, xs[-1]), max(y1, y)
    return (x0, y0, x1, y1) if x1 >= 0 else None


# The coordinate drawer's part of the window (right), the tool bar (top) and the bars (bottom).
DRAWER, TOOLBAR, BARS = 180, 45, 45


def view_area(d, main):
    """The part of the main window left of the coordinate drawer, between the tool bar and the
    scroll bars."""
    g = d.geometry(main)
    return Geometry(g.x, g.y + TOOLBAR, g.width - DRAWER, g.height - TOOLBAR - BARS)


def fills(d, main, share):
    """The screenshot of the view when its coloured drawing spans at least `share` of the view's
    width or height and half of the other, whole and in the middle of the view (a drawing framed
    for another size is cut off at one side); else None."""
    area = view_area(d, main)
    shot = d.screenshot(area)
    box = coloured_box(shot)
    if box is None:
        return None
    x0, y0, x1, y1 = box
    w, h = (x1 - x0) / area.width, (y1 - y0) / area.height
    # The view ends about this far left of the drawer (its vertical scroll bar and margin).
    right = area.width - 20
    centred = abs(x0 - (right - x1)) <= 0.1 * right
    if max(w, h) >= share and min(w, h) >= 0.5 and centred:
        return shot
    return None


def resize(d, main, width, height):
    d.run(["xdotool", "windowsize", str(main), str(width), str(height)], check_rc=True)
    wait_for(lambda: abs(d.geometry(main).width - width) <= 2 and abs(d.geometry(main).height - height) <= 40,
             what="the window at %dx%d" % (width, height))
    d.settle(main)


def test(d):
    binary = os.environ.get("QUORVEL_BIN") or os.path.join(SOURCE_DIR, "build", "debug", "bin", "quorvel")
    cli = os.path.join(os.path.dirname(binary), "quorvel-cli")
    check(os.access(cli, os.X_OK), "no quorvel-cli beside %s" % binary)
    with open(os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"), "rb") as f:
        sample = f.read()
    check(SAMPLE_WORDS in sample, "the sample's display words are not where the test expects them")
    source = os.path.join(d.workdir, "office-labels.txt")
    with open(source, "wb") as f:
        f.write(sample.replace(SAMPLE_WORDS, WORDS_ON, 1))
    project = os.path.join(d.workdir, "office.qrv")
    subprocess.run([cli, "calc", source, "--save", project], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=240)

    main = start_project(d, project)

    # The working plane lies under the middle of the lower half of the 3D view: a click picks it.
    before = d.screenshot(view_area(d, main))
    d.click_in(main, 350, 420)
    wait_for(lambda: d.screenshot(view_area(d, main)).differing_pixels(before) > 2000,
             what="the picked face's highlight")

    # Calculation > Result Probe (the "Calculation" title of the menu bar, then the item's key).
    d.activate(main)
    menu = d.screenshot(view_area(d, main))
    d.click_in(main, 355, 8)
    wait_for(lambda: d.screenshot(view_area(d, main)).differing_pixels(menu) > 2000,
             what="the Calculation menu")
    d.settle_area(view_area(d, main))
    d.key("r")
    wait_for(lambda: fills(d, main, 0.7), interval=0.5, what="the result view to fill the window")

    # A large window: the face fills its new room.
    resize(d, main, 1500, 900)
    shot = wait_for(lambda: fills(d, main, 0.7), interval=0.5,
                    what="the result view to fill the large window")
    # Isolines (red lines) and values (dark text) lie over the cells.
    red = shot.count_colour((255, 0, 0), tolerance=60)
    dark = shot.count_colour((0, 0, 0), tolerance=60)
    check(red > 500, "no isolines in the result view (%d red pixels)" % red)
    check(dark > 500, "no values in the result view (%d dark pixels)" % dark)

    # Made smaller, the window shows the whole face again, fitted to its room.
    resize(d, main, 1000, 700)
    wait_for(lambda: fills(d, main, 0.7), interval=0.5,
             what="the result view to fill the smaller window")


run_test(test)
