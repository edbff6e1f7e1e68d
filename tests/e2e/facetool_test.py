"""A face drawn with the Face tool by mouse clicks shows in the view as soon as it is finished,
without a regeneration (Ctrl+R)."""

import os

from desktop import Geometry, check, past_double_click, run_test, SOURCE_DIR

# Corners of the new face, relative to the main window's client area: on the floor of the sample
# office as its start view shows it (so that each click lands on the drawing plane near the room).
CORNERS = ((330, 400), (480, 400), (480, 470))


def test(d):
    d.start_app(os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"))
    main = d.main_window()
    elements = d.wait_window("^Elements$")
    d.activate(main)
    d.settle(main)
    g = d.geometry(main)  # measured once the window manager has placed and sized it
    box = Geometry(g.x + 320, g.y + 390, 170, 90)
    d.settle(main)
    before_box = d.screenshot(box)
    d.click_in(elements, 22, 30)  # the Face tool
    # The three corners, then the first one again, which closes the outline and makes the face.
    for x, y in CORNERS + CORNERS[:1]:
        d.click(g.x + x, g.y + y)
        past_double_click()
    d.key("Escape")  # ends the tool
    after_box = d.settle(main) and d.screenshot(box)
    changed = after_box.differing_pixels(before_box, 40)
    check(changed > 100, "the new face does not show in the view (%d pixels changed)" % changed)


run_test(test)
