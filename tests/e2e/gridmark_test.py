"""Options > Fine Calculation Grid shows whether the fine grid is in force: chosen from the menu
and confirmed, its check mark is there when the menu is opened again; chosen and confirmed again,
the mark is gone and the menu looks as it did at first."""

import os

from desktop import Geometry, Image, check, run_test, SOURCE_DIR

BOX = "^Quorvel$"  # the message boxes carry the program's name as their title
OPTIONS = 5  # the Options menu's place on the menu bar, from 0
FINE_GRID = 3  # Fine Calculation Grid's place in the Options menu, from 0


def changed_box(before, after):
    """The smallest rectangle (x0, y0, x1, y1, ends excluded) holding every pixel that differs
    between two pictures of the same part of the screen; None when none does."""
    width, a, b = before.width, before.data, after.data
    rows = [y for y in range(before.height)
            if a[3 * y * width:3 * (y + 1) * width] != b[3 * y * width:3 * (y + 1) * width]]
    if not rows:
        return None
    xs = [x for y in rows for x in range(width)
          if a[3 * (y * width + x):3 * (y * width + x) + 3] != b[3 * (y * width + x):3 * (y * width + x) + 3]]
    return min(xs), rows[0], max(xs) + 1, rows[-1] + 1


def crop(shot, box):
    x0, y0, x1, y1 = box
    w = x1 - x0
    data = b"".join(shot.data[3 * (y * shot.width + x0):3 * (y * shot.width + x0 + w)] for y in range(y0, y1))
    return Image(w, y1 - y0, data)


def close_menu(d, main):
    d.key("Escape")  # the menu closes, the bar stays active
    d.key("Escape")
    d.settle(main)


def options_menu(d, main, box=None):
    """The Options menu as it drops down, within box (in the menu area); without a box, within
    the part of the menu area that its opening changes, which is returned too."""
    area = d.menu_area(main)
    closed = d.settle_area(area)
    shown = d.open_bar_menu(main, OPTIONS)
    box = box or changed_box(closed, shown)
    check(box is not None, "the Options menu did not open")
    close_menu(d, main)
    return crop(shown, box), box


def choose_fine_grid(d, main):
    """Options > Fine Calculation Grid from the keyboard, then every question it asks (the results
    to discard, the objects to rebuild) answered with its default button, OK."""
    area = d.menu_area(main)
    d.open_bar_menu(main, OPTIONS)
    for _ in range(FINE_GRID):
        d.key_changing("Down", area, "the next item to be highlighted")
    d.key("Return")
    box = d.wait_window(BOX)
    while box is not None:
        d.settle(box)
        d.activate(box)
        d.key("Return")
        d.wait_no_window(BOX)
        d.settle(main)
        box = d.windows(BOX)[0] if d.windows(BOX) else None


def test(d):
    d.start_app(os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"))
    main = d.main_window()
    d.settle(main)
    coarse, box = options_menu(d, main)

    choose_fine_grid(d, main)
    fine, _ = options_menu(d, main, box)
    marked = fine.differing_pixels(coarse, 40)
    check(marked >= 10, "the Options menu looks the same with the fine grid in force (%d pixels differ)" % marked)

    choose_fine_grid(d, main)
    back, _ = options_menu(d, main, box)
    left = back.differing_pixels(coarse, 40)
    check(left < 5, "with the coarse grid back, the Options menu differs from the first look in %d pixels" % left)
    print("check mark: %d pixels" % marked)


run_test(test)
