"""A double click with the mouse on the selected face opens its Face window: the window system's
double click reaches the program as the second click of a double click."""

import os

from desktop import check, past_double_click, run_test, SOURCE_DIR, wait_for

# A point inside the floor of the sample office in its start view, relative to the main window's
# client area.
FLOOR = (440, 470)


def test(d):
    d.start_app(os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"))
    main = d.main_window()
    d.activate(main)
    d.settle(main)
    g = d.geometry(main)
    x, y = g.x + FLOOR[0], g.y + FLOOR[1]
    d.click(x, y)  # selects the floor
    past_double_click()  # the next press starts a new pair
    check(not d.windows("^Face$"), "a single click opened the Face window")
    d.double_click(x, y)
    face = d.wait_window("^Face$")
    check(d.transient_for(face) == main, "the Face window does not belong to the main window")
    d.key("Escape")
    d.wait_no_window("^Face$")


run_test(test)
