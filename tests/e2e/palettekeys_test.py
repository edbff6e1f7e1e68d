"""The menus' keys work while a palette has the keys, as they do in the main window: with the floor
selected in the view, a click on the Options palette's title bar makes the palette the active
window; Delete then deletes the floor, Ctrl+Z brings it back and Ctrl+S asks where to save the
project (a text project has no project file yet). The coordinate drawer's field keeps its own
editing keys: Ctrl+A and Backspace empty it, and Delete deletes one of its characters, not the
floor."""

from desktop import Geometry, activate_palette, check, run_test, select_floor, wait_for

BOX = "^Quorvel$"  # the file dialogs carry the program's name as their title


def field_text(d, expected):
    """The text of the field that has the keyboard, as Ctrl+A and Ctrl+C copy it, once the
    clipboard holds the expected text (or what it holds when the wait ends)."""
    d.key("ctrl+a", "ctrl+c")
    try:
        wait_for(lambda: (d.clipboard() or "").strip() == expected, what="the copied text %r" % expected)
    except Exception:  # the check below tells what was copied instead
        pass
    return (d.clipboard() or "").strip()


def test(d):
    d.clipboard()  # skips the test when the clipboard cannot be read
    _, main = d.start_with_sample_copy()
    g = d.geometry(main)
    view = Geometry(g.x + 10, g.y + 70, g.width - 230, g.height - 130)
    start = d.screenshot(view)
    select_floor(d, view, start)
    selected = d.settle_area(view)

    # The palette has the keys: Delete, Ctrl+Z and Ctrl+S are the menus' all the same.
    palette = activate_palette(d, "Options")
    d.key("Delete")
    wait_for(lambda: d.screenshot(view).differing_pixels(selected) > 2000,
             what="the floor to go with Delete typed while the palette has the keys")
    d.settle_area(view)
    check(d.active_window() == palette, "the palette lost the keys")
    d.key("ctrl+z")
    wait_for(lambda: d.screenshot(view).differing_pixels(start) < 200,
             what="the floor to come back (the view as before the selection) with Ctrl+Z typed while "
                  "the palette has the keys")
    back = d.settle_area(view)
    check(d.active_window() == palette, "the palette lost the keys")
    d.key("ctrl+s")
    dialog = d.wait_window(BOX)
    d.settle(dialog)
    d.activate(dialog)
    d.key("Escape")
    d.wait_no_window(BOX)
    d.settle(main)

    # The drawer's x field: its editing keys are its own.
    d.click_in(main, g.width - 75, 109)
    d.key("ctrl+a", "BackSpace")
    d.type_text("75")
    check(field_text(d, "75") == "75", "Ctrl+A and Backspace did not empty the x field before 75 was typed "
          "(clipboard %r)" % d.clipboard())
    d.key("Home", "Delete")
    check(field_text(d, "5") == "5", "Delete did not delete a character of the x field (clipboard %r)" % d.clipboard())
    check(d.settle_area(view).differing_pixels(back) < 200, "a key typed in the drawer's field changed the view")


run_test(test)
