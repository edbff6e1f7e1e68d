"""The menus are reached from the keyboard: F10, Alt alone and Alt+F open the File menu, and Alt
with another menu's letter opens that menu, not the File menu."""

import os

from desktop import check, run_test, wait_for, Geometry, SOURCE_DIR


def test(d):
    d.start_app(os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"))
    main = d.main_window()
    d.activate(main)
    d.settle(main)
    g = d.geometry(main)  # measured once the window manager has placed and sized it
    # Below the menu bar's first titles, where the File menu drops down.
    area = Geometry(g.x, g.y + 24, 260, 320)
    closed = d.settle(main)
    closed_area = d.screenshot(area)
    wide = Geometry(g.x, g.y + 24, g.width, 320)
    closed_wide = d.screenshot(wide)

    shots = {}
    for keys in ("F10", "alt+f", "Alt_L"):
        d.activate(main)
        d.key(keys)
        wait_for(lambda: d.screenshot(area).data != closed_area.data, what="a menu to open with %s" % keys)
        shots[keys] = d.settle_area(area)
        d.key("Escape")
        if keys == "Alt_L":
            d.key("Escape")
        wait_for(lambda: d.screenshot(area).data == closed_area.data, what="the menu to close")
    # Whatever opened it, it is the same menu, the File menu, with its first item chosen.
    for keys in ("F10", "Alt_L"):
        same = shots[keys].differing_pixels(shots["alt+f"], 8)
        check(same < 50, "%s and Alt+F open different menus (%d pixels differ)" % (keys, same))

    # Alt+P opens the Projects menu, far right of the File menu: the screen changes, but not below
    # the File title.
    d.activate(main)
    d.key("alt+p")
    wait_for(lambda: d.screenshot(wide).differing_pixels(closed_wide, 8) > 500,
             what="the Projects menu to open with Alt+P")
    d.settle(main)
    check(d.screenshot(area).differing_pixels(closed_area, 8) < 50, "Alt+P opened the File menu")
    d.key("Escape")


run_test(test)
