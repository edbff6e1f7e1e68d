"""After a dialog is closed with Esc the keys go to the main window at once, without a click: the
main window is the active window again, and Delete, Ctrl+Z and Ctrl+S act on the project. Each
dialog is opened the way a user does: Edit > Selection Filter… ("Selection Filter"),
Ctrl+K (calculation settings) and the face palette's "i" button."""

from desktop import Geometry, check, menu_by_keys, run_test, wait_for


def view_box(g):
    return Geometry(g.x + 10, g.y + 70, g.width - 230, g.height - 130)


def test(d):
    _, main = d.start_with_sample_copy("office.txt")
    elements = d.wait_window("^Elements$")
    g = d.geometry(main)
    box = view_box(g)
    start = d.screenshot(box)
    d.click(box.x + box.width // 2, box.y + box.height * 3 // 4)
    wait_for(lambda: d.screenshot(box).differing_pixels(start) > 2000, what="the floor's highlight")
    selected = d.settle_area(box)

    def deleted():
        s = d.screenshot(box)
        return s.differing_pixels(selected) > 2000 and s.differing_pixels(start) > 200

    def restored():  # the floor back (not selected any more)
        s = d.screenshot(box)
        return s.differing_pixels(start) < 200 or s.differing_pixels(selected) < 200

    def saving():  # the project came from a text file: Ctrl+S asks where to save it
        return bool(d.windows("^Quorvel$"))

    # (how the dialog is opened, its title, the key pressed after Esc closed it, what it does)
    cases = (
        (lambda: menu_by_keys(d, main, "Edit", ("f",)), "^Selection Filter$", "Delete", deleted,
         "Delete to delete the selected floor"),
        (lambda: d.key("ctrl+k"), "^Calculation settings$", "ctrl+z", restored, "Ctrl+Z to bring the floor back"),
        (lambda: d.click_in(elements, 78, 30), "^Face$", "ctrl+s", saving, "Ctrl+S to ask where to save the project"),
    )
    for open_dialog, title, key, effect, what in cases:
        d.activate(main)
        open_dialog()
        win = d.wait_window(title)
        wait_for(lambda: d.active_window() == win, what="%s to be active" % title)
        d.key("Escape")
        d.wait_no_window(title)
        try:
            wait_for(lambda: d.active_window() == main, what="the main window to be active")
        except Exception:
            active = d.active_window()
            raise AssertionError("after %s was closed the active window is %s (%r), not the main window"
                                 % (title, active, d.window_name(active) if active else None))
        d.key(key)
        wait_for(effect, what="%s after %s was closed, without a click" % (what, title))
    d.key("Escape")
    d.wait_no_window("^Quorvel$")


run_test(test)
