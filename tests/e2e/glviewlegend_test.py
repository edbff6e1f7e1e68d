"""The 3D view draws the false-colour scale only over results: View > 3D View on the calculated
office shows the scale's framed boxes (black and white among them) along the top of the picture;
on the same office without results the strip along the top shows the room only, with no box of
the scale (it showed the scale above unlit surfaces)."""

from desktop import FIRST_PICTURE_TIMEOUT, Geometry, SOURCE_DIR, check, quit_app, run_test, start_project, wait_for
import os
import shutil

# The strip along the top of the 3D view's picture where the scale stands: below the window's
# menu bar, in client coordinates.
STRIP_TOP, STRIP_HEIGHT = 20, 24


def scale_pixels(image):
    """The pixels of the scale's boxes: black frames and texts and the white of the boxes (the
    room is lit in neither, with results or without)."""
    count = 0
    d = image.data
    for i in range(0, len(d), 3):
        r, g, b = d[i], d[i + 1], d[i + 2]
        if (r < 12 and g < 12 and b < 12) or (r > 243 and g > 243 and b > 243):
            count += 1
    return count


def strip_of(d, view):
    g = d.geometry(view)
    return d.screenshot(Geometry(g.x, g.y + STRIP_TOP, g.width, STRIP_HEIGHT))


def drawn_strip(d, view):
    """The strip once the picture is drawn: most of it is the room, neither black nor white (a
    window not yet drawn is black)."""
    def probe():
        strip = strip_of(d, view)
        return strip if scale_pixels(strip) < strip.width * strip.height // 2 else None
    return wait_for(probe, timeout=FIRST_PICTURE_TIMEOUT, interval=0.5, what="the 3D view's picture")


def opened_view(d, main):
    """View > 3D View, the picture settled; returns the view's window."""
    view = d.open_3d_view(main)
    d.move(5, d.height - 5)  # the pointer away from the view
    d.settle(view)
    return view


def test(d):
    # With results: the scale stands along the top.
    main = start_project(d, d.calculated_sample("office"))
    view = opened_view(d, main)
    with_results = wait_for(lambda: (lambda n: n if n > 400 else None)(scale_pixels(drawn_strip(d, view))),
                            timeout=FIRST_PICTURE_TIMEOUT, interval=0.5,
                            what="the colour scale over the calculated office")
    print("with results: %d pixels of the scale's black and white" % with_results)
    d.key("Escape")
    d.wait_no_window("^3D View$")
    quit_app(d, main)

    # Without results: nothing of it.
    project = os.path.join(d.workdir, "office.txt")
    shutil.copy(os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"), project)
    main = start_project(d, project)
    view = opened_view(d, main)
    strip = drawn_strip(d, view)
    without = scale_pixels(strip)
    print("without results: %d pixels of black and white" % without)
    if without >= 40:
        strip.save(os.path.join(d.workdir, "strip.png"))
    check(without < 40, "the 3D view of a project without results shows a colour scale along its top "
          "(%d black and white pixels, %d with results)" % (without, with_results))
    d.key("Escape")
    d.wait_no_window("^3D View$")


run_test(test)
