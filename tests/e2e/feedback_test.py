"""What the program draws over the view while the user works is seen on the screen: the highlight
of a face selected by a click, the rubber band while the button is held, and the Face tool's
rubber line with the drawer's relative fields (dx, dy, distance, angle) filled as the mouse moves."""

from desktop import Geometry, check, past_double_click, run_test, SOURCE_DIR, wait_for
import os
import time


def view_box(g):
    """A part of the view well inside it (below the menu bar and toolbar, left of the drawer and
    the scroll bar, above the prompt strip), in root coordinates."""
    return Geometry(g.x + 10, g.y + 70, g.width - 230, g.height - 130)


def relative_fields(g):
    """The drawer's fields 4 to 7 (at the window's right edge, below the x, y and z fields)."""
    return Geometry(g.x + g.width - 110, g.y + 180, 90, 105)


def column_changes(a, b, x, y0, y1):
    return sum(1 for y in range(y0, y1) if a.pixel(x, y) != b.pixel(x, y))


def test(d):
    # The sample office as seen from outside, so that the view has empty space around the model.
    d.start_app(os.path.join(SOURCE_DIR, "tests", "data", "ui", "office-seen-from-outside.txt"))
    main = d.main_window()
    d.activate(main)
    # The window manager may still be placing and sizing the window: measure it once it is still.
    before = d.settle(main)
    g = d.geometry(main)
    box = view_box(g)
    before_view = d.screenshot(box)

    # A click on the floor in the middle of the view selects it: its area is inverted.
    cx, cy = box.x + box.width // 2, box.y + box.height * 3 // 4
    d.click(cx, cy)
    shown = wait_for(lambda: (lambda s: s if s.differing_pixels(before_view) > 2000 else None)(d.screenshot(box)),
                     what="the highlight of the clicked face")
    check(shown.differing_pixels(before_view) > 2000, "no highlight")

    # A click on empty space far from the model takes the highlight away again.
    d.click(box.x + 5, box.y + 5)
    wait_for(lambda: d.screenshot(box).differing_pixels(before_view) < 50, what="the highlight to go")
    past_double_click()

    # The rubber band is seen while the button is held, and gone after.
    x0, y0, x1, y1 = box.x + 40, box.y + 40, box.x + 260, box.y + 200
    idle = d.screenshot(box)
    d.move(x0, y0)
    d.button(True)
    # The band starts where the program finds the pointer when it takes the press: the hand moves
    # once the program holds the press (it waits for the moves, hardly running).
    d.settle_area(box)
    for i in range(1, 9):
        d.move(x0 + (x1 - x0) * i // 8, y0 + (y1 - y0) * i // 8)
        time.sleep(0.03)
    def band_shown():
        s = d.screenshot(box)
        both = column_changes(s, idle, 40, 45, 195) > 100 and column_changes(s, idle, 259, 45, 195) > 100
        return s if both else None
    wait_for(band_shown, what="the rubber band (both sides) while the button is held")
    d.button(False)
    # The band may have selected faces whose highlight crosses its edge: a click on empty space
    # takes the selection away, and then nothing of the band may be left.
    past_double_click()
    d.click(box.x + 5, box.y + 5)
    wait_for(lambda: column_changes(d.screenshot(box), idle, 40, 45, 195) < 5, what="the band to be erased")
    past_double_click()

    # The Face tool: after the first point a rubber line follows the mouse, and the drawer's
    # relative fields show the mouse against the first point.
    elements = d.wait_window("^Elements$")
    d.click_in(elements, 28, 20)  # the Face button
    past_double_click()
    d.activate(main)
    g = d.geometry(main)
    fields_before = d.screenshot(relative_fields(g))
    px, py = box.x + 150, box.y + 150
    d.click(px, py)
    start = d.settle_area(box)
    d.move(px + 120, py + 60)
    line = wait_for(lambda: (lambda s: s if s.differing_pixels(start) > 60 else None)(d.screenshot(box)),
                    what="the Face tool's rubber line")
    check(line.differing_pixels(start) > 60, "no rubber line")
    wait_for(lambda: d.screenshot(relative_fields(g)).differing_pixels(fields_before) > 20,
             what="the relative fields to show values")
    d.key("Escape")
    d.key("Escape")


run_test(test)
