"""Options > Group Selection switched on with elements selected enables Group at once: the office
sample's faces 1 and 2 are selected by number (Edit > Selection Filter…, "1-2" in the faces'
field). The Modify submenu (Model > Modify) shows Group greyed while group mode is off; once Group
Selection is chosen in the Options menu, the same submenu shows Group enabled, without any change
of the selection. Ctrl+G then groups the two faces: the document is changed, so File > Save, greyed
as the sample opened, is enabled."""

import os

from desktop import Geometry, check, menu_by_keys, run_test, start_project, wait_for, SOURCE_DIR

# The main window's part where the Model menu and its Modify submenu drop down, left of the
# coordinate drawer.
MENUS = (720, 620)


def menus_area(d, main):
    g = d.geometry(main)
    return Geometry(g.x, g.y, min(g.width - 180, MENUS[0]), min(g.height, MENUS[1]))


def modify_submenu(d, main):
    """Model > Modify opened from the keyboard (its third item, Right opens it); the picture of the
    menus once still, then both closed with Esc."""
    menu_by_keys(d, main, "Model", ("Down", "Down", "Down", "Right"))
    shot = d.settle_area(menus_area(d, main))
    d.key("Escape")
    d.key("Escape")
    d.settle(main)
    return shot


def file_menu(d, main):
    """The File menu as it drops down (Save's state in it); closed with Esc."""
    menu_by_keys(d, main, "File", ())
    shot = d.screenshot(d.menu_area(main))
    d.key("Escape")
    d.settle(main)
    return shot


def test(d):
    main = start_project(d, os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"))
    shots = os.environ.get("QUORVEL_E2E_SHOTS", d.workdir)

    # Faces 1 and 2 selected by number.
    menu_by_keys(d, main, "Edit", ("f",))
    selfilter = d.wait_window("^Selection Filter$")
    wait_for(lambda: d.active_window() == selfilter, what="the selection filter to be active")
    d.type_text("1-2")
    d.key("Return")
    d.wait_no_window("^Selection Filter$")
    d.settle(main)

    saved = file_menu(d, main)
    off = modify_submenu(d, main)
    # Options > Group Selection (its third item).
    menu_by_keys(d, main, "Options", ("Down", "Down", "Down", "Return"))
    d.settle(main)
    on = modify_submenu(d, main)
    off.save(os.path.join(shots, "modify-group-mode-off.png"))
    on.save(os.path.join(shots, "modify-group-mode-on.png"))
    check(on.differing_pixels(off) > 20, "Group Selection switched on with two faces selected left the Modify "
          "submenu as it was (Group greyed); pictures in %s" % shots)

    # Ctrl+G groups the selection: the project is changed.
    d.activate(main)
    d.key("ctrl+g")
    d.settle(main)
    changed = file_menu(d, main)
    check(changed.differing_pixels(saved) > 20, "Ctrl+G with group mode on and two faces selected did not group "
          "them: File > Save is still greyed")
    d.check_app_alive()


run_test(test)
