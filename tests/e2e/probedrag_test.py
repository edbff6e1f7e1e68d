"""The result probe takes a dragged rectangle. The office sample, calculated, its working plane
chosen (Edit > Selection Filter…, face 7) and Calculation > Result Probe chosen: the result view of
the plane, with a prompt in the strip at the foot of the view saying how to pick. A press in the
middle of a cell near the plane's corner, the mouse moved with the button held to the middle of the
cell diagonally next to it: a rubber band is drawn over the view while the button is down; let go,
the table of the four cells reaches the clipboard. Its mean is the mean of the four cells' own
values, its least and greatest value the least and greatest of theirs, each cell read alone as a
user reads it too: a click on the cell (the first corner of a pick of two clicks) and Return (the
cell alone)."""

import re

from desktop import check, menu_by_keys, run_test, start_project, view_area, wait_for

# The sample's working plane: face 7, 500 x 400 cm in result cells of 50 cm.
PLANE, COLUMNS, ROWS = "7", 10, 8
# The table's figures on the clipboard: mean, least and greatest horizontal illuminance.
FIGURES = re.compile(r"Em=([0-9.]+) lux\t([0-9.]+) lux\t([0-9.]+) lux")


def coloured(data, i):
    return max(data[i], data[i + 1], data[i + 2]) - min(data[i], data[i + 1], data[i + 2]) >= 80


def plane_box(shot):
    """The plane's cells on the screen (left, top, right, bottom, ends included): the rows that are
    coloured over most of the widest coloured row (the false-colour legend under the plane is
    narrower), and the coloured columns in the middle one of them."""
    d, w = shot.data, shot.width
    counts = [sum(1 for x in range(w) if coloured(d, 3 * (y * w + x))) for y in range(shot.height)]
    widest = max(counts)
    check(widest > 100, "the result view shows no coloured cells")
    rows = [y for y, n in enumerate(counts) if n >= 0.8 * widest]
    middle = rows[len(rows) // 2]
    cols = [x for x in range(w) if coloured(d, 3 * (middle * w + x))]
    return min(cols), min(rows), max(cols), max(rows)


def figures(text):
    m = FIGURES.search(text or "")
    return tuple(float(v) for v in m.groups()) if m else None


def test(d):
    project = d.calculated_sample("office")
    main = start_project(d, project)
    area = view_area(d, main)

    # The working plane by its number, then its result view.
    menu_by_keys(d, main, "Edit", ("f",))
    selfilter = d.wait_window("^Selection Filter$")
    wait_for(lambda: d.active_window() == selfilter, what="the selection filter to be active")
    d.type_text(PLANE)
    d.key("Return")
    d.wait_no_window("^Selection Filter$")
    d.settle(main)
    before = d.screenshot(area)
    menu_by_keys(d, main, "Calculation", ("r",))
    wait_for(lambda: d.screenshot(area).differing_pixels(before) > 5000, what="the result view")
    d.move(area.x + area.width - 5, area.y + area.height + 20)  # off the view
    view = d.settle_area(area)

    # The prompt: a framed band with its text along the foot of the view.
    foot = view.crop((0, view.height - 14, view.width, view.height))
    dark = sum(1 for i in range(0, len(foot.data), 3) if max(foot.data[i:i + 3]) < 100)
    check(dark > view.width, "no prompt at the foot of the result view (%d dark pixels)" % dark)

    left, top, right, bottom = plane_box(view)
    cw, ch = (right - left + 1) / COLUMNS, (bottom - top + 1) / ROWS
    check(abs(cw - ch) <= 2, "the plane's cells are not square on the screen: %.1f x %.1f" % (cw, ch))

    def centre(column, row):
        return int(area.x + left + (column - 0.5) * cw), int(area.y + top + (row - 0.5) * ch)

    cells = [(1, 1), (2, 1), (1, 2), (2, 2)]
    x0, y0 = centre(*cells[0])
    x1, y1 = centre(*cells[-1])

    # The drag, the band seen while the button is held.
    d.move(x0, y0)
    held = d.screenshot(area)
    d.button(True)
    try:
        d.move((x0 + x1) // 2, (y0 + y1) // 2)
        d.move(x1, y1)

        def band_shown():
            now = d.screenshot(area)
            edge = [(x, y0 - area.y) for x in range(x0 - area.x + 2, x1 - area.x - 1)]
            changed = sum(1 for p in edge if now.pixel(*p) != held.pixel(*p))
            return changed >= 0.8 * len(edge)
        wait_for(band_shown, what="the rubber band while the button is held")
    finally:
        d.button(False)
    dragged = wait_for(lambda: figures(d.clipboard()), what="the table of the dragged cells on the clipboard")
    d.settle(main)
    dragged = figures(d.clipboard())

    # Each cell alone: a click on it and Return.
    alone = []
    for cell in cells:
        d.click(*centre(*cell))
        d.settle(main)
        d.key("Return")
        d.settle(main)
        alone.append(figures(d.clipboard()))
        check(alone[-1] is not None, "no table of cell %r alone: %r" % (cell, d.clipboard()))
    means = [a[0] for a in alone]
    print("dragged: mean %g, least %g, greatest %g; the cells: %s" % (dragged + (means,)))
    check(len(set(means)) > 1, "the four cells read alike (%s): the test cannot tell them apart" % means)
    # The tables round each figure to a whole lux (they are all above 10 lx here).
    check(abs(dragged[0] - sum(means) / 4) <= 1.0,
          "the drag's mean %g is not the mean of its four cells %s" % (dragged[0], means))
    check(dragged[1] == min(a[1] for a in alone) and dragged[2] == max(a[2] for a in alone),
          "the drag's least and greatest %g, %g are not those of its four cells %s" % (dragged[1], dragged[2], alone))


run_test(test)
