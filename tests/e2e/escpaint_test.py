"""Esc stops a long drawing of the painted result patches: the program handles no events while it
paints, so the Esc a person presses meanwhile must still be seen. The office sample with result
cells of 4 cm (tens of thousands of patches: a drawing that takes a while) is shown as painted
patches and drawn whole once; View > Redraw (Ctrl+R) draws it again, and once the program is seen
busy drawing, Esc is pressed (a real key press and release, as a person types it). The drawing
stops early: the view left differs from the whole one. The Esc held while a drawing begins is
another matter (probeesc: it does not cut the drawing short)."""

import os

from desktop import Geometry, check, menu_by_keys, run_test, wait_for, start_project, SOURCE_DIR

# The result cells' size of every face, cm: the sample's 50 cm cells made 156 times as many.
CELL = 1
# The processor time (ns) the program has run since Ctrl+R when it is taken to be drawing.
DRAWING = 300 * 1000 * 1000


def view_area(d, main):
    """The view: the window without the coordinate drawer (right), the tool bar (top) and the bars
    (bottom)."""
    g = d.geometry(main)
    return Geometry(g.x, g.y + 45, g.width - 180, g.height - 90)


def fine_sample(d):
    """The office sample with result cells of CELL cm on every face, in the test's folder."""
    with open(os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"), "rb") as f:
        lines = f.read().split(b"\r")
    start = lines.index(b"FACE") + 2
    for k in range(start, len(lines)):
        fields = lines[k].split(b"\t")
        if len(fields) < 20:
            break
        fields[4] = fields[5] = str(CELL).encode()
        lines[k] = b"\t".join(fields)
    path = os.path.join(d.workdir, "office-fine.txt")
    with open(path, "wb") as f:
        f.write(b"\r".join(lines))
    return path


def test(d):
    main = start_project(d, fine_sample(d))
    area = view_area(d, main)
    menu_by_keys(d, main, "View", ("a",))  # Painted Result Patches
    d.move(area.x + area.width - 5, area.y + area.height + 20)  # off the view: no cursor feedback
    d.settle(main, timeout=4 * 120)
    whole = d.screenshot(area)
    d.save_screenshot("whole.png")

    before = d._program_runs()
    check(before is not None, "the program's processor time cannot be read")
    d.key("ctrl+r")
    wait_for(lambda: (lambda now: now is not None and now[0] - before[0] > DRAWING and now[1] == "R")(d._program_runs()),
             interval=0.01, what="the program drawing the view again")
    d.key("Escape")
    d.settle(main, timeout=4 * 120)
    stopped = d.screenshot(area)
    changed = stopped.differing_pixels(whole, tolerance=8)
    d.save_screenshot("stopped.png")
    check(changed > area.width * area.height // 50,
          "Esc did not stop the drawing: the view drawn with Esc pressed differs by %d pixels from the whole one"
          % changed)
    d.check_app_alive()


if __name__ == "__main__":
    run_test(test)
