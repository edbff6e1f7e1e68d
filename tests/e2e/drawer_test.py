"""The coordinate drawer: open from the start, closed and opened again by the toolbar button; and
with the keyboard put in its fields by the program (they follow the 3D cursor), the menus'
shortcuts still work: Delete deletes the selected face and Ctrl+Z brings it back. (Once the user
works in a field, its editing keys are its own: drawerkeys_test.py.)"""

from desktop import Geometry, check, run_test, wait_for, SOURCE_DIR
import os


def drawer_box(g):
    """The drawer's part of the main window (its right edge, below the toolbar)."""
    return Geometry(g.x + g.width - 150, g.y + 70, 140, 200)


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
    g = d.geometry(main)  # measured once the window manager has placed and sized it
    opened = d.screenshot(drawer_box(g))
    # Open from the start: its fields and check boxes are there (not one plain colour).
    check(opened.count_colour(opened.pixel(0, 0)) < opened.width * opened.height * 0.95,
          "the drawer is not open at start-up")

    # The toolbar button (the first button of the bar under the menu bar) closes and opens it.
    d.click_in(main, 40, 36)
    closed = wait_for(changed(d, drawer_box(g), opened, 500), what="the drawer to close")
    d.settle(main)
    g = d.geometry(main)  # the window may have been placed anew with its new content
    closed = d.screenshot(drawer_box(g))
    d.click_in(main, 40, 36)
    wait_for(changed(d, drawer_box(g), closed, 500), what="the drawer to open again")
    d.settle(main)
    g = d.geometry(main)
    again = d.screenshot(drawer_box(g))
    check(again.count_colour(again.pixel(0, 0)) < again.width * again.height * 0.95, "the drawer did not open again")

    # Select the floor with a click in the view, move over the view (the drawer's fields follow
    # the cursor and hold the keyboard), then Delete and Ctrl+Z.
    box = view_box(g)
    start = d.screenshot(box)
    d.click(box.x + box.width // 2, box.y + box.height * 3 // 4)
    selected = wait_for(changed(d, box, start, 2000), what="the face's highlight")
    # Each move shows in the drawer's coordinates once the program has taken it.
    for dx, dy in ((40, -30), (0, 0)):
        fields = d.screenshot(drawer_box(g))
        d.move(box.x + box.width // 2 + dx, box.y + box.height * 3 // 4 + dy)
        wait_for(changed(d, drawer_box(g), fields, 20), what="the drawer to show the pointer's place")
    d.key("Delete")
    deleted = wait_for(lambda: (lambda s: s if s.differing_pixels(selected) > 2000 and
                                s.differing_pixels(start) > 200 else None)(d.screenshot(box)),
                       what="Delete to delete the face while a drawer field has the keyboard")
    d.key("ctrl+z")
    wait_for(changed(d, box, deleted, 200), what="Ctrl+Z to bring the face back")
    wait_for(lambda: d.screenshot(box).differing_pixels(start) < 200,
             what="the view as it was before the deletion")


run_test(test)
