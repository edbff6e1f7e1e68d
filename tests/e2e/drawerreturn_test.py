"""The drawer's editing keys are its own only while the user works in a field: after Return ends
the entry, and whenever the mouse is over the view, Delete, Ctrl+C and Ctrl+Z are the menus'. The
floor is selected, a value typed into the x field and ended with Return: Delete (the mouse still
over the drawer) deletes the floor and Ctrl+Z brings it back (the model's undo, not the field's).
Then a value typed into the x field without Return and the mouse moved over the view: Delete
deletes the floor again and Ctrl+Z brings it back."""

from desktop import Geometry, check, run_test, wait_for, SOURCE_DIR
import os


def view_box(g):
    return Geometry(g.x + 10, g.y + 70, g.width - 230, g.height - 130)


def changed(d, geometry, reference, more_than):
    def probe():
        s = d.screenshot(geometry)
        return s if s.differing_pixels(reference) > more_than else None
    return probe


def test(d):
    d.start_app(os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"))
    main = d.main_window()
    d.activate(main)
    d.settle(main)
    g = d.geometry(main)
    box = view_box(g)
    start = d.screenshot(box)

    def select_floor():
        d.click(box.x + box.width // 2, box.y + box.height * 3 // 4)
        wait_for(changed(d, box, start, 2000), what="the floor's highlight")
        d.settle(main)

    def delete_and_undo(after):
        d.key("Delete")
        deleted = wait_for(lambda: (lambda s: s if s.differing_pixels(selected) > 2000 and
                                    s.differing_pixels(start) > 200 else None)(d.screenshot(box)),
                           what="Delete to delete the floor " + after)
        d.key("ctrl+z")
        wait_for(changed(d, box, deleted, 200), what="Ctrl+Z to bring the floor back " + after)
        wait_for(lambda: d.screenshot(box).differing_pixels(start) < 200,
                 what="the view as it was before the deletion " + after)

    # Into the x field (the user works in it), a value and Return: the entry is over.
    select_floor()
    selected = d.screenshot(box)
    d.click_in(main, g.width - 75, 109)
    d.key("ctrl+a")
    d.type_text("5")
    d.key("Return")
    delete_and_undo("after Return ended the drawer's entry")
    d.check_app_alive()

    # Into the x field again, a value without Return, then the mouse over the view.
    select_floor()
    selected = d.screenshot(box)
    d.click_in(main, g.width - 75, 109)
    d.key("ctrl+a")
    d.type_text("7")
    d.move(box.x + box.width // 2 + 40, box.y + box.height // 3)
    d.move(box.x + box.width // 2, box.y + box.height // 3)
    delete_and_undo("with the mouse over the view")
    check(d.app.poll() is None, "the program ended")


run_test(test)
