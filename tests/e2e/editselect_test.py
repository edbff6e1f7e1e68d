"""Edit > Select ends the tool that is running and gives the selection back: with the face tool
waiting for its second point, Select from the menu ends it, and the next click in the view selects
the floor instead of taking a point. And View > Saved Views > Top works in the plan drawing: it
shows the 3D view seen from the top, the same picture as Top chosen in the 3D view."""

from desktop import Geometry, check, menu_by_keys, past_double_click, run_test, SOURCE_DIR, wait_for
import os


def view_box(g):
    return Geometry(g.x + 10, g.y + 70, g.width - 230, g.height - 130)


def view_after(d, box, reference, more_than, what):
    d.settle(None)
    return wait_for(lambda: (lambda s: s if s.differing_pixels(reference) > more_than else None)(d.screenshot(box)),
                    what=what)


def test(d):
    d.start_app(os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"))
    main = d.main_window()
    elements = d.wait_window("^Elements$")
    d.activate(main)
    d.settle(main)
    g = d.geometry(main)
    box = view_box(g)
    floor = (box.x + box.width // 2, box.y + box.height * 3 // 4)

    # Saved Views > Top in the 3D view: the reference picture.
    start = d.screenshot(box)
    menu_by_keys(d, main, "View", ("s", "t"))
    view_after(d, box, start, 2000, "the 3D view seen from the top")
    top = d.settle_area(box)
    # The plan drawing, then Top again: the 3D view from the top comes back.
    menu_by_keys(d, main, "View", ("p",))
    view_after(d, box, top, 2000, "the plan drawing")
    menu_by_keys(d, main, "View", ("s", "t"))
    wait_for(lambda: d.screenshot(box).differing_pixels(top) < 300,
             what="Saved Views > Top to show the 3D view from the top in place of the plan drawing")

    # The face tool (the elements palette's first button), its first point taken in the view.
    d.activate(main)
    d.settle(main)
    before = d.screenshot(box)
    d.click_in(elements, 30, 30)
    past_double_click()
    d.click(box.x + 60, box.y + 60)
    # The pointer moves once the program waits for the second point, as a hand moves after its
    # click: the line follows the moves the tool sees while it waits.
    d.settle(main)
    d.move(box.x + 200, box.y + 100)
    wait_for(lambda: d.screenshot(box).differing_pixels(before) > 20,
             what="the face tool's rubber band")
    # Edit > Select ends it: the click on the floor then selects the floor (its highlight).
    d.activate(main)
    menu_by_keys(d, main, "Edit", ("s",))
    d.settle(main)
    ended = d.screenshot(box)
    d.click(*floor)
    view_after(d, box, ended, 2000, "the click after Edit > Select to select the floor")


run_test(test)
