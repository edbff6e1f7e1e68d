"""The grid standard pop-up of the tunnel dialog lists the four calculation-grid standards and shows
the tunnel's own, also for the standard 0 (the square grid of no standard) that a fresh start
holds: on the Parameters tab the closed pop-up shows a text; opened with a click, its list holds
four items with the current one highlighted, the first; the third chosen with the keyboard, the
pop-up shows another text and, opened again, highlights its third item.

The dialog is opened from the Projects menu with the keyboard and the Parameters tab reached with
Ctrl+Tab; the pop-up is found between the last two text fields of the tab's left column (the
required Ul and the smallest spacing)."""

import os

from desktop import changed_from, check, left_column_fields, run_test, wait_for, Geometry

PROJECTS_TUNNEL = 4  # the Tunnel item's place in the Projects menu, from 0
REQUIRED_UL = 8  # its place among the left column's text fields, from 0; the pop-up comes next
WHITE = (255, 255, 255)
ITEMS = 4
DARK = 110


def shots_dir(d):
    return os.environ.get("QUORVEL_E2E_SHOTS", d.workdir)


def dark(p):
    return max(p) < DARK


def highlighted(p):
    """The selection colour of a list: a clear blue."""
    return p[2] > 150 and p[2] - p[0] > 80


def list_box(shot, popup):
    """The box (x0, y0, x1, y1) of the opened list, found from its highlighted item near the
    pop-up: the highlight's width, and up and down from it, along a column just inside its left
    edge, the list's white inside; None when no item is highlighted."""
    lit_rows = []
    x_range = range(max(0, popup.x - 40), min(shot.width, popup.x + popup.width + 300))
    for y in range(max(0, popup.y - 400), min(shot.height, popup.y + 400)):
        xs = [x for x in x_range if highlighted(shot.pixel(x, y))]
        if len(xs) > 100:
            lit_rows.append((y, xs[0], xs[-1]))
    # The bands of consecutive highlighted rows; the list's is the one nearest the pop-up (the
    # window manager's title bars are blue too).
    bands = []
    for row in lit_rows:
        if bands and row[0] == bands[-1][-1][0] + 1:
            bands[-1].append(row)
        else:
            bands.append([row])
    if not bands:
        return None
    centre = popup.y + popup.height // 2
    band = min(bands, key=lambda b: min(abs(r[0] - centre) for r in b))
    x0 = min(r[1] for r in band)
    x1 = max(r[2] for r in band)
    inside = lambda p: highlighted(p) or min(p) >= 235
    y0 = band[0][0]
    while y0 > 0 and inside(shot.pixel(x0 + 1, y0 - 1)):
        y0 -= 1
    y1 = band[-1][0]
    while y1 + 1 < shot.height and inside(shot.pixel(x0 + 1, y1 + 1)):
        y1 += 1
    return x0, y0, x1, y1


def list_rows(shot, box):
    """The item rows of an opened list in box: bands of pixel rows holding text or the highlight,
    each as (top, bottom, is_highlighted)."""
    x0, y0, x1, y1 = box
    rows, start, lit = [], None, False
    for y in range(y0, y1 + 1):
        pixels = [shot.pixel(x, y) for x in range(x0, x1 + 1)]
        row_lit = sum(1 for p in pixels if highlighted(p)) > len(pixels) // 2
        hit = row_lit or any(dark(p) for p in pixels)
        if hit and start is None:
            start, lit = y, row_lit
        elif hit and row_lit != lit and start is not None:
            rows.append((start, y - 1, lit))  # a text row ends where the highlight begins
            start, lit = y, row_lit
        elif not hit and start is not None:
            if y - start >= 5:
                rows.append((start, y - 1, lit))
            start = None
    if start is not None and y1 - start >= 5:
        rows.append((start, y1, lit))
    return rows


def shown_text(d, popup):
    """The dark pixels of the text the closed pop-up shows."""
    shot = d.screenshot(popup)
    return sum(1 for y in range(shot.height) for x in range(shot.width - 24) if dark(shot.pixel(x, y)))


def open_list(d, popup, name):
    """Opens the pop-up with a click and returns its list's rows."""
    d.settle()
    d.click(popup.x + popup.width // 2, popup.y + popup.height // 2)
    opened = wait_for(lambda: (lambda s: s if list_box(s, popup) else None)(d.settle()),
                      what="the grid standard list to open with an item highlighted")
    opened.save(os.path.join(shots_dir(d), name))
    box = list_box(opened, popup)
    rows = list_rows(opened, box)
    print("%s: list at %s, rows %s" % (name, box, rows))
    return rows


def test(d):
    d.start_app()
    welcome = d.wait_window("^Welcome")
    d.activate(welcome)
    d.key("Return")  # a new empty project: the standard of the shipped preferences, 0
    d.wait_no_window("^Welcome")
    main = d.main_window()
    d.activate(main)

    win = d.open_projects_item(PROJECTS_TUNNEL, "^Tunnel$")
    geometry_tab = d.settle(win)
    d.key("ctrl+Tab")
    wait_for(changed_from(d, win, geometry_tab), what="the Veiling luminance tab")
    veil_tab = d.settle(win)
    d.key("ctrl+Tab")
    wait_for(changed_from(d, win, veil_tab), what="the Parameters tab")
    parameters = d.settle(win)
    parameters.save(os.path.join(shots_dir(d), "parameters.png"))
    fields = left_column_fields(parameters)
    check(len(fields) >= REQUIRED_UL + 2, "the Parameters tab shows %d text fields on its left: %r"
          % (len(fields), fields))
    above, below = fields[REQUIRED_UL], fields[REQUIRED_UL + 1]
    g = d.geometry(win)
    # The pop-up's face: from the fields' left edge, as wide as 200 pixels, between the two fields.
    left = above[2]
    while left > 0 and parameters.pixel(left - 1, (above[0] + above[1]) // 2) == WHITE:
        left -= 1
    popup = Geometry(g.x + left + 2, g.y + above[1] + 6, 200, below[0] - above[1] - 12)

    text = shown_text(d, popup)
    check(text > 20, "the grid standard pop-up shows no standard (%d dark pixels)" % text)

    rows = open_list(d, popup, "list-first.png")
    check(len(rows) == ITEMS, "the grid standard list holds %d items, not %d: %s" % (len(rows), ITEMS, rows))
    check([r[2] for r in rows] == [True, False, False, False],
          "the first item (no standard) is not the one highlighted: %s" % rows)

    # The third item chosen with the keyboard.
    d.key("Down", "Down", "Return")
    wait_for(lambda: d.settle(win) and shown_text(d, popup) != text,
             what="the pop-up to show the standard chosen")
    rows = open_list(d, popup, "list-third.png")
    check(len(rows) == ITEMS, "the grid standard list holds %d items, not %d: %s" % (len(rows), ITEMS, rows))
    check([r[2] for r in rows] == [False, False, True, False],
          "the third item chosen is not the one highlighted: %s" % rows)
    d.key("Escape")  # closes the list
    d.settle(win)
    d.activate(win)
    d.key("Escape")  # cancels the dialog
    d.wait_no_window("^Tunnel$")


run_test(test)
