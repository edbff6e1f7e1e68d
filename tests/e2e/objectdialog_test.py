"""The object dialog opened from the elements palette on the object template: every label shown
stands beside its own control (the type's fields in rows of their own, no label without a field
and no empty rows between them), for the box the template starts as, and for a table and a
sphere chosen in the type pop-up with the mouse and the keyboard. The screenshots are read for
label text left of the controls and for the white inside of an edit field on the same row."""

import os

from desktop import check, run_test, wait_for

# Grey levels: label text is dark; an edit field is white inside a grey frame.
DARK = 110
WHITE = 250


def row_bands(img, x0, x1, test):
    """Runs of consecutive pixel rows in which some pixel between x0 and x1 passes test."""
    bands, start = [], None
    for y in range(img.height):
        hit = any(test(img.pixel(x, y)) for x in range(x0, x1))
        if hit and start is None:
            start = y
        elif not hit and start is not None:
            bands.append((start, y - 1))
            start = None
    if start is not None:
        bands.append((start, img.height - 1))
    return bands


def dark(p):
    return max(p) < DARK


def white(p):
    return min(p) >= WHITE


def layout(d, win):
    """The label rows of the dialog (text bands left of the controls) and, for each, whether a
    white edit field lies beside it."""
    img = d.settle(win)
    # The controls start where the first white field (the object number) starts.
    left = None
    for y in range(img.height // 3):
        for x in range(img.width // 2):
            if all(white(img.pixel(x + k, y)) for k in range(40)):
                left = x if left is None else min(left, x)
                break
    check(left is not None and left > 30, "no edit field found in the dialog")
    labels = [b for b in row_bands(img, 4, left - 6, dark) if b[1] - b[0] >= 5]
    rows = []
    for top, bottom in labels:
        mid = (top + bottom) // 2
        # A field: a white run of at least 60 pixels right of the label column on the label's row.
        run = best = 0
        for x in range(left, min(img.width, left + 260)):
            run = run + 1 if white(img.pixel(x, mid)) else 0
            best = max(best, run)
        # A control of any kind (field, pop-up, swatch): something other than the dialog's plain
        # grey background right of the label.
        control = any(not (200 <= min(img.pixel(x, mid)) and max(img.pixel(x, mid)) <= 245)
                      or white(img.pixel(x, mid)) for x in range(left, left + 60))
        rows.append({"top": top, "bottom": bottom, "field": best >= 60, "control": control})
    return img, rows


def check_rows(d, win, what, fields):
    img, rows = layout(d, win)
    img.save(os.path.join(os.environ.get("QUORVEL_E2E_SHOTS", d.workdir), "object-%s.png" % what))
    check(all(r["control"] for r in rows), "%s: a label without a control beside it: %s" % (what, rows))
    with_field = [r for r in rows if r["field"]]
    # The number field of the template, then the type's own fields.
    check(len(with_field) >= fields + 1, "%s: %d label rows with an edit field, %d wanted: %s"
          % (what, len(with_field), fields + 1, rows))
    # The fields' rows follow one another without empty rows between them.
    tops = [r["top"] for r in with_field[-fields:]]
    steps = [b - a for a, b in zip(tops, tops[1:])]
    if steps:
        check(max(steps) <= 1.5 * min(steps), "%s: empty rows between the fields: steps %s" % (what, steps))
    print("%s: %d label rows, %d with an edit field" % (what, len(rows), len(with_field)))
    return img, rows


def open_object_dialog(d, main):
    elements = d.wait_window("^Elements$")
    d.activate(main)
    d.click_in(elements, 78, 30 + 5 * 32)  # the object's property button
    return d.wait_window("^Object$")


def changed(d, win, before):
    """A probe: the dialog's picture once it differs from before (in size, or in more than 50
    pixels)."""
    def probe():
        shot = d.screenshot(d.geometry(win))
        if (shot.width, shot.height) != (before.width, before.height):
            return shot
        return shot if shot.differing_pixels(before) > 50 else None
    return probe


def choose_type(d, win, rows, downs):
    """Chooses a type with the keyboard in the type pop-up, opened by a click: the first item
    (Home), then Down `downs` times, then Return. Waits for the pop-up to show, and after Return
    for it to go, so that the dialog read next shows the type chosen."""
    g = d.geometry(win)
    type_row = rows[1]  # under the object number
    before = d.settle(win)
    d.click(g.x + g.width // 3, g.y + (type_row["top"] + type_row["bottom"]) // 2)
    wait_for(changed(d, win, before), what="the type pop-up to open")
    opened = d.settle(win)
    d.key("Home")
    for _ in range(downs):
        d.key("Down")
    d.key("Return")
    wait_for(changed(d, win, opened), what="the type pop-up to close")


def test(d):
    d.start_app()
    welcome = d.wait_window("^Welcome")
    d.activate(welcome)
    d.key("Return")  # a new empty project
    d.wait_no_window("^Welcome")
    main = d.main_window()

    win = open_object_dialog(d, main)
    _, rows = layout(d, win)
    check_rows(d, win, "box", 3)
    choose_type(d, win, rows, 0)
    check_rows(d, win, "table", 4)
    choose_type(d, win, rows, 5)
    check_rows(d, win, "sphere", 9)
    choose_type(d, win, rows, 0)
    check_rows(d, win, "table again", 4)
    d.key("Escape")
    d.wait_no_window("^Object$")


run_test(test)
