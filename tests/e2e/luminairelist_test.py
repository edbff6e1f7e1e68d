"""The luminaire dialog on a fresh start: its list holds the shipped catalogue's luminaires (the
catalogue is current without the user choosing it), and one click on a row takes that luminaire:
the highlight moves to the row, and the dialog shows the luminaire's photometry (its polar diagram
and fields change). OK then applies the row highlighted."""

import os

from desktop import check, run_test, wait_for

ELEMENTS_LUMINAIRE_ROW = 4  # the luminaire's row in the elements palette, from 0


def is_highlight(p):
    # The selected row of a list: a saturated blue.
    r, g, b = p
    return b > 150 and b - r > 80


def highlight_rows(img):
    """The pixel rows of the screenshot that hold a run of 60 highlight pixels, and the run's
    left end on the first of them."""
    rows, left = [], None
    for y in range(img.height):
        run = 0
        for x in range(img.width // 2):
            run = run + 1 if is_highlight(img.pixel(x, y)) else 0
            if run >= 60:
                rows.append(y)
                if left is None:
                    left = x - run + 1
                break
    return rows, left


def test(d):
    d.start_app()
    main = d.main_window()
    welcome = d.wait_window("^Welcome to Quorvel$")
    d.activate(welcome)
    d.key("Return")  # New empty project
    d.wait_no_window("^Welcome to Quorvel$")
    elements = d.wait_window("^Elements$")
    d.activate(main)
    d.settle(main)
    d.click_in(elements, 78, 30 + ELEMENTS_LUMINAIRE_ROW * 32)
    win = d.wait_window("^Luminaire$")
    before = d.settle(win)
    before.save(os.path.join(d.workdir, "before.png"))
    rows, left = highlight_rows(before)
    check(rows, "the catalogue list shows no highlighted luminaire on a fresh start")
    top, bottom = rows[0], rows[-1]
    row_height = bottom - top + 1
    check(8 <= row_height <= 40, "the highlighted row is %d pixels high" % row_height)
    # One click four rows further down.
    g = d.geometry(win)
    target = top + 4 * row_height + row_height // 2
    d.click(g.x + left + 30, g.y + target)

    def moved():
        shot = d.screenshot(d.geometry(win))
        now, _ = highlight_rows(shot)
        return shot if now and abs(now[0] - (top + 4 * row_height)) <= 2 else None
    wait_for(moved, what="the highlight to move to the clicked row")
    after = d.settle(win)
    after.save(os.path.join(d.workdir, "after.png"))
    # Outside the list (below its rows and right of it), the dialog now shows another luminaire.
    changed = 0
    for y in range(after.height):
        for x in range(after.width):
            inside_list = x < after.width // 2 and y < bottom + 12 * row_height
            if not inside_list and after.pixel(x, y) != before.pixel(x, y):
                changed += 1
    check(changed > 200, "one click on a row changed only %d pixels outside the list: the luminaire "
          "was not taken" % changed)
    d.key("Escape")
    d.wait_no_window("^Luminaire$")
    d.check_app_alive()


run_test(test)
