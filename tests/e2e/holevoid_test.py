"""The hole dialog keeps an untick of Void: a calculated room whose window is a void hole; the hole
is selected by number (Edit > Selection Filter…, 1 in the holes' field) and its dialog opened
from the elements palette's hole button. Void is unticked from the keyboard (Tab to it, Space)
without choosing a colour; the dialog then proposes a glass colour (151 in its list and swatch).
OK (Return) and the question about discarding the results answered with its default button.
Opened again, the dialog shows what it showed when OK was pressed: Void unticked and the proposed
glass in the colour list and swatch, not Void ticked as before. Ctrl+S writes the project into
its file, and its report lists the window glazed in the colour of the room-window sample's glass
(the sample's window has colour 151), not "Open"."""

import os
import subprocess

from desktop import SOURCE_DIR, Geometry, check, menu_by_keys, run_test, wait_for

BOX = "^Quorvel$"  # the message boxes carry the program's name as their title
HOLE_ROW = 3  # the elements palette's rows from 0: Face, Free, Wall, Hole


def cli():
    binary = os.environ.get("QUORVEL_BIN") or os.path.join(SOURCE_DIR, "build", "debug", "bin", "quorvel")
    return os.path.join(os.path.dirname(binary), "quorvel-cli")


def void_window_project(d):
    """The room-window sample with its glazed window made a void hole (colour 0, nothing in the
    way of the light), calculated and saved as a binary project; returns its path."""
    with open(os.path.join(SOURCE_DIR, "resources", "samples", "room-window.txt"), "rb") as f:
        text = f.read()
    glazed = b"\r0\t0\t151\t1\t4\t1.000000\t0.000000\t0.800000\t"
    check(text.count(glazed) == 1, "the sample's window is not the one glazed hole this test knows")
    source = os.path.join(d.workdir, "room-void.txt")
    with open(source, "wb") as f:
        f.write(text.replace(glazed, b"\r0\t0\t0\t1\t4\t1.000000\t4.000000\t1.000000\t"))
    project = os.path.join(d.workdir, "room-void.qrv")
    subprocess.run([cli(), "calc", source, "--save", project], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=240)
    return project


def openings(d, project):
    """The rows of the report's table of openings (tab-separated fields)."""
    out = os.path.join(d.workdir, "report.txt")
    subprocess.run([cli(), "report", project, "--out", out], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=240)
    with open(out, encoding="utf-8", errors="replace") as f:
        lines = f.read().splitlines()
    start = lines.index("Openings") + 2
    rows = []
    for line in lines[start:]:
        fields = line.split("\t")
        if not fields[0].isdigit():
            break
        rows.append(fields)
    return rows


def open_hole_dialog(d, main, elements):
    d.activate(main)
    d.click_in(elements, 78, 30 + HOLE_ROW * 32)
    win = d.wait_window("^Hole$")
    wait_for(lambda: d.active_window() == win, what="the hole dialog to be active")
    return win


def on_void(d, win):
    """Moves the keyboard from the thickness field (where the dialog opens) to the Void box, past
    the extinction field, and returns the dialog's picture once it is still. Each Tab is waited
    for: the field left loses its selected text or caret, the one reached selects its text or
    shows its focus frame (more pixels than the caret's blink)."""
    d.settle(win)
    area = d.geometry(win)
    d.key_changing("Tab", area, "the keyboard to reach the extinction field", tolerance=30)
    d.key_changing("Tab", area, "the keyboard to reach the Void box", tolerance=30)
    return d.settle(win)


def test(d):
    project = void_window_project(d)
    check([r[3] for r in openings(d, project)] == ["Open"], "the void window is not reported open")
    d.start_app(project)
    main = d.main_window()
    elements = d.wait_window("^Elements$")
    d.activate(main)
    d.settle(main)

    # Hole 1 selected by number.
    menu_by_keys(d, main, "Edit", ("f",))
    selfilter = d.wait_window("^Selection Filter$")
    wait_for(lambda: d.active_window() == selfilter, what="the selection filter to be active")
    d.key("Tab")  # from the faces' field to the holes'
    d.type_text("1")
    d.key("Return")
    d.wait_no_window("^Selection Filter$")

    win = open_hole_dialog(d, main, elements)
    ticked = on_void(d, win)
    d.key("space")
    unticked = wait_for(lambda: (lambda s: s if s.differing_pixels(ticked) > 100 else None)(d.screenshot(d.geometry(win))), what="the dialog to show Void unticked and a colour")
    unticked = d.settle(win)
    shots = os.environ.get("QUORVEL_E2E_SHOTS", d.workdir)
    ticked.save(os.path.join(shots, "hole-void-ticked.png"))
    unticked.save(os.path.join(shots, "hole-void-unticked.png"))
    d.key("Return")  # OK

    # The results go with the change: the project is calculated, so the program asks, and the
    # question's default button goes on. (The dialog may close before the question opens: the
    # question is waited for, not only the dialog's closing.)
    box = d.wait_window(BOX)
    d.settle(box)
    d.activate(box)
    d.key("Return")
    d.wait_no_window(BOX)
    d.wait_no_window("^Hole$")
    d.settle(main)

    # Opened again: as it was when OK was pressed.
    win = open_hole_dialog(d, main, elements)
    again = on_void(d, win)
    again.save(os.path.join(shots, "hole-void-again.png"))
    check((again.width, again.height) == (unticked.width, unticked.height),
          "the dialog opened again at another size: %dx%d, %dx%d"
          % (again.width, again.height, unticked.width, unticked.height))
    changed = again.differing_pixels(unticked)
    check(changed <= 20, "opened again, the dialog differs from what OK took in %d pixels (Void ticked "
          "again: %d pixels from the first opening's picture); pictures in %s"
          % (changed, again.differing_pixels(ticked), shots))
    d.key("Escape")
    d.wait_no_window("^Hole$")

    # Saved in place: the report lists the window glazed in the proposed glass.
    before = os.path.getmtime(project)
    d.activate(main)
    d.key("ctrl+s")
    wait_for(lambda: os.path.getmtime(project) != before, what="the project to be saved")
    d.settle(main)
    rows = openings(d, project)
    check(len(rows) == 1, "the report lists %d openings: %s" % (len(rows), rows))
    check(rows[0][3] != "Open", "the window is reported open after Void was unticked: %s" % rows[0])
    # The report names the colour and gives the glass's transmittance, which the dialog takes from
    # the palette entry: the name is the sample's glass colour's.
    glass = openings(d, os.path.join(SOURCE_DIR, "resources", "samples", "room-window.txt"))[0][4].split()[0]
    check(rows[0][4].split()[0] == glass, "the window's colour in the report is %r, not the glass colour %r "
          "of the sample's window (colour 151): %s" % (rows[0][4], glass, rows[0]))
    print("report's opening: %s" % rows[0])


run_test(test)
