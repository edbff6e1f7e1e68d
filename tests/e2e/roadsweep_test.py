"""The road sweep's result list keeps the chosen record through a sort, and OK builds it: the road
wizard opened from the Projects menu and accepted with Return sweeps six spacings (25 to 35 m by
2 m, from the preferences the test starts with, with the shipped demonstration catalogue
current); in the list that follows, a click chooses the fourth row (record 4, 31 m), and two
clicks on the header of the record-number column sort it by record number, descending (the first
click sorts ascending, which the list already is), so that record 4 comes to the third row. The
highlight must be on the third row then, and Return (OK) must build record 4: the project saved
with Ctrl+S has a road of 31 m, as the command line's report of it says.

The rows are found from the text of the list's first two columns (the header, then one band of
text per record), the highlight by the selection colour."""

import os
import re
import subprocess

from desktop import check, road_result_list, run_test, wait_for, SOURCE_DIR, seed_preferences

PROJECTS_ROAD = 2  # the Road item's place in the Projects menu, from 0
RECORDS = 6
CHOSEN = 4  # record and row chosen
SPACING_M = 31.0  # record 4: 2500 + 3 x 200 cm
PREFERENCES = {
    "F_sgnam": "Demonstration.srg",  # the shipped catalogue, its first luminaire chosen
    "G_wizar": "0",  # no start wizard
    "R_layou": "0",  # one row
    "R_dpmin": "2500", "R_dpmax": "3500", "R_dpstp": "200",
    "R_hpmin": "800", "R_hpmax": "800", "R_hpstp": "0",
    "R_shmin": "0", "R_shmax": "0", "R_shstp": "0",
    "R_tlmin": "0", "R_tlmax": "0", "R_tlstp": "0",
}
DARK = 110


def dark(p):
    return max(p) < DARK


def highlighted(p):
    """The selection colour of a list: a clear blue."""
    return p[2] > 150 and p[2] - p[0] > 80


def bands(shot, x0, x1, y0, y1, test):
    """The bands of consecutive pixel rows in y0..y1 holding a pixel that passes test between x0
    and x1, as (top, bottom)."""
    out, start = [], None
    for y in range(y0, y1 + 1):
        hit = y < y1 and any(test(shot.pixel(x, y)) for x in range(x0, x1))
        if hit and start is None:
            start = y
        elif not hit and start is not None:
            out.append((start, y - 1))
            start = None
    return out


def list_rows(shot):
    """The header and the record rows of the list: the text bands of its first two columns in
    the window's upper part, the first of them the header."""
    rows = bands(shot, 14, 60, 0, shot.height * 3 // 4, lambda p: dark(p) or highlighted(p))
    check(len(rows) >= RECORDS + 1, "the list shows %d text rows, not a header and %d records: %s"
          % (len(rows), RECORDS, rows))
    return rows[0], rows[1:RECORDS + 1]


def highlighted_row(shot, rows):
    """The record row (from 1) the highlight lies on, or None."""
    lit = bands(shot, 100, 400, rows[0][0] - 4, rows[-1][1] + 5, highlighted)
    if not lit:
        return None
    top, bottom = max(lit, key=lambda b: b[1] - b[0])
    centre = (top + bottom) // 2
    for i, (a, b) in enumerate(rows):
        if a - 4 <= centre <= b + 4:
            return i + 1
    return None


def test(d):
    d.start_app(seed=seed_preferences(d, PREFERENCES))
    main = d.main_window()
    d.activate(main)
    d.settle(main)
    road = d.open_projects_item(PROJECTS_ROAD, "^Road$")
    d.settle(road)
    d.activate(road)
    d.key("Return")  # OK: the sweep runs
    win = wait_for(lambda: road_result_list(d), timeout=240, what="the sweep's result list")
    d.activate(win)
    shot = d.settle(win)
    g = d.geometry(win)
    shot.save(os.path.join(os.environ.get("QUORVEL_E2E_SHOTS", d.workdir), "list.png"))
    header, rows = list_rows(shot)
    check(highlighted_row(shot, rows) is None, "a row is highlighted before any is chosen")

    top, bottom = rows[CHOSEN - 1]
    d.click(g.x + 200, g.y + (top + bottom) // 2)
    def chosen():
        s = d.screenshot(d.geometry(win))
        return s if highlighted_row(s, rows) else None
    shot = wait_for(chosen, what="the chosen row to be highlighted")
    check(highlighted_row(shot, rows) == CHOSEN, "the click highlighted row %s, not %d"
          % (highlighted_row(shot, rows), CHOSEN))

    # The record-number column's header: its caption is the header band's first text.
    header_y = g.y + (header[0] + header[1]) // 2
    caption_x = next(x for x in range(14, 60)
                     if any(dark(shot.pixel(x, y)) for y in range(header[0], header[1] + 1)))
    for _ in range(2):
        before = d.screenshot(d.geometry(win))
        d.click(g.x + caption_x + 3, header_y)
        wait_for(lambda: d.screenshot(d.geometry(win)).differing_pixels(before) > 0,
                 what="the list to show the header's click")
        d.settle(win)
    shot = d.settle(win)
    shot.save(os.path.join(os.environ.get("QUORVEL_E2E_SHOTS", d.workdir), "sorted.png"))
    _, sorted_rows = list_rows(shot)
    row = highlighted_row(shot, sorted_rows)
    check(row == RECORDS + 1 - CHOSEN, "after sorting by record number, descending, the highlight is on "
          "row %s, not on record %d's row %d" % (row, CHOSEN, RECORDS + 1 - CHOSEN))

    d.key("Return")  # OK
    d.wait_no_window("^Road optimisation$", timeout=120)
    d.activate(main)
    d.settle(main)
    d.key("ctrl+s")
    d.wait_window("^Quorvel$")
    saved = os.path.join(d.workdir, "built.qrv")
    d.type_text(saved)
    d.key("Return")
    wait_for(lambda: os.path.exists(saved), what="the project to be saved")
    d.wait_no_window("^Quorvel$")

    binary = os.environ.get("QUORVEL_BIN") or os.path.join(SOURCE_DIR, "build", "debug", "bin", "quorvel")
    cli = os.path.join(os.path.dirname(binary), "quorvel-cli")
    report = os.path.join(d.workdir, "built.txt")
    subprocess.run([cli, "report", saved, "--out", report], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=240)
    with open(report, "rb") as f:
        text = f.read().decode("utf-8", errors="replace")
    m = re.search(r"Model size \(X, Y, Z\): ([0-9.]+) x", text)
    check(m is not None, "the report of the built project gives no model size")
    check(abs(float(m.group(1)) - SPACING_M) < 0.01,
          "OK built a road of %s m, not record %d's %.2f m" % (m.group(1), CHOSEN, SPACING_M))


run_test(test)
