"""A face drawn with the Face tool by mouse clicks shows in the view as soon as it is finished,
without a regeneration (Ctrl+R)."""

import os
import time

from desktop import check, run_test, wait_for, Geometry, SOURCE_DIR

# Corners of the new face, relative to the main window's client area: a part of the start view of
# the sample office.
CORNERS = ((470, 90), (620, 90), (620, 200))


def test(d):
    d.start_app(os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"))
    main = d.main_window()
    elements = d.wait_window("^Elements$")
    d.activate(main)
    d.settle(main)
    g = d.geometry(main)  # measured once the window manager has placed and sized it
    box = Geometry(g.x + 460, g.y + 80, 170, 130)
    before = d.settle(main)
    before_box = d.screenshot(box)
    d.click_in(elements, 22, 30)  # the Face tool
    for i, (x, y) in enumerate(CORNERS):
        d.click(g.x + x, g.y + y)
        time.sleep(0.6)  # no double click
    d.key("Return")  # finishes the outline
    time.sleep(0.5)
    d.key("Escape")  # ends the tool
    after_box = d.settle(main) and d.screenshot(box)
    changed = after_box.differing_pixels(before_box, 40)
    check(changed > 100, "the new face does not show in the view (%d pixels changed)" % changed)


run_test(test)
