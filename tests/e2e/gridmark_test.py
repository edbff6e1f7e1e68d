"""Options > Fine Calculation Grid shows whether the fine grid is in force: chosen from the menu
and confirmed, its check mark is there when the menu is opened again; chosen and confirmed again,
the mark is gone and the menu looks as it did at first."""

import os

from desktop import check, run_test, SOURCE_DIR

OPTIONS = 5  # the Options menu's place on the menu bar, from 0
FINE_GRID = 3  # Fine Calculation Grid's place in the Options menu, from 0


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
    box = box or closed.changed_box(shown)
    check(box is not None, "the Options menu did not open")
    close_menu(d, main)
    return shown.crop(box), box


def choose_fine_grid(d, main):
    """Options > Fine Calculation Grid from the keyboard, then every question it asks (the results
    to discard, the objects to rebuild) answered with its default button, OK."""
    area = d.menu_area(main)
    d.open_bar_menu(main, OPTIONS)
    for _ in range(FINE_GRID):
        d.key_changing("Down", area, "the next item to be highlighted")
    d.key("Return")
    d.answer_questions(main)


def test(d):
    d.start_app(os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"))
    main = d.main_window()
    d.settle(main)
    coarse, box = options_menu(d, main)

    choose_fine_grid(d, main)
    fine, _ = options_menu(d, main, box)
    marked = fine.differing_pixels(coarse, 40)
    check(marked >= 10, "the Options menu looks the same with the fine grid in force (%d pixels differ)"
          % marked)

    choose_fine_grid(d, main)
    back, _ = options_menu(d, main, box)
    left = back.differing_pixels(coarse, 40)
    check(left < 5, "with the coarse grid back, the Options menu differs from the first look in %d pixels"
          % left)
    print("check mark: %d pixels" % marked)


run_test(test)
