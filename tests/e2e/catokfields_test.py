"""OK in the catalogue manager takes what was typed in its fields, without a store. The manager is
opened from the Options menu on the office sample, a photometric file imported (Ctrl+I), 80 typed
in its Maintenance % field (a click in it, its text replaced) and the manager closed with OK: the
catalogue is not written. Opened again, the field shows 80, and Cancel closes it. A luminaire
placed afterwards with the luminaire tool (a double click in the plan seen from the top) carries
the maintenance factor 0.8: the project saved (Ctrl+S names a file for the text sample) and its
report written by `quorvel-cli report` lists the new luminaire with MF % 80, the sample's own four
with 100."""

import os
import subprocess

from catimport_test import import_photometric, open_manager, records, start_with_manager
from desktop import SOURCE_DIR, check, menu_by_keys, palette_windows, run_test, view_area, wait_for

MANAGER = "^Luminaire Catalogues$"
BOX = "^Quorvel$"  # the file dialogs carry the program's name as their title
# The Maintenance % field and the OK button, from the manager's right edge (and its top, or its
# bottom for OK).
MAINTENANCE = (50, 245)
OK_BUTTON = (137, 24)
ELEMENTS_ROWS = 10  # the Elements palette: one row of buttons per kind of element
LUMINAIRE_ROW = 4  # from 0: Face, Free, Wall, Hole, Lum
IMPORTED = "Lumière"  # how the imported luminaire's name starts


def maintenance_field(d, mgr):
    """Clicks in the Maintenance % field and returns its text, all of it selected."""
    g = d.geometry(mgr)
    d.click(g.x + g.width - MAINTENANCE[0], g.y + MAINTENANCE[1])
    d.key("ctrl+a", "ctrl+c")
    return wait_for(lambda: d.clipboard() or None, what="the Maintenance % field's text on the clipboard")


def cli():
    binary = os.environ.get("QUORVEL_BIN") or os.path.join(SOURCE_DIR, "build", "debug", "bin", "quorvel")
    return os.path.join(os.path.dirname(binary), "quorvel-cli")


def maintenance_of_luminaires(project, report):
    """(name, MF %) of every luminaire row of the project's plain-text report."""
    subprocess.run([cli(), "report", project, "--out", report], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=240)
    with open(report, encoding="utf-8") as f:
        lines = f.read().splitlines()
    head = lines.index("Luminaires")
    columns = lines[head + 1].split("\t")
    check("MF %" in columns, "the report's luminaire table has no MF %% column: %r" % columns)
    rows = []
    for line in lines[head + 2:]:
        fields = line.split("\t")
        if len(fields) != len(columns):
            break
        rows.append((fields[columns.index("Name")], fields[columns.index("MF %")]))
    return rows


def test(d):
    d.clipboard()  # skips the test when the clipboard cannot be read
    photometric, mgr, g = start_with_manager(d)
    catalogue = os.path.join(d.appdir, "data", "catalogues", "Demonstration.srg")
    before = records(catalogue)
    import_photometric(d, mgr, photometric)
    check(maintenance_field(d, mgr) == "100", "the imported luminaire's Maintenance % is not 100")
    d.type_text("80")
    d.key("ctrl+a", "ctrl+c")
    wait_for(lambda: d.clipboard() == "80", what="80 typed in the Maintenance % field")
    d.click(g.x + g.width - OK_BUTTON[0], g.y + g.height - OK_BUTTON[1])
    d.wait_no_window(MANAGER)
    check(records(catalogue) == before, "OK wrote the catalogue")

    main = d.main_window()
    d.activate(main)
    d.settle(main)
    mgr = open_manager(d, main)
    d.settle(mgr)
    shown = maintenance_field(d, mgr)
    check(shown == "80", "the manager opened again shows Maintenance %% %s, not the 80 typed before OK" % shown)
    d.key("Escape")
    d.wait_no_window(MANAGER)

    # A luminaire placed in the plan seen from the top, by a double click in its middle.
    d.activate(main)
    d.settle(main)
    area = view_area(d, main)
    plan = d.screenshot(area)
    menu_by_keys(d, main, "View", ("s", "t"))
    wait_for(lambda: d.screenshot(area).differing_pixels(plan) > 200, what="the top view")
    d.settle(main)
    e = d.geometry(palette_windows(d)["Elements"])
    d.click(e.x + e.width // 4, e.y + e.height * (2 * LUMINAIRE_ROW + 1) // (2 * ELEMENTS_ROWS))  # "Lum"
    d.activate(main)
    empty = d.settle(main)
    d.double_click(area.x + area.width // 2, area.y + area.height // 2)
    wait_for(lambda: d.screenshot(d.geometry(main)).differing_pixels(empty) > 20, what="the luminaire placed")
    d.settle(main)
    d.key("Escape")  # the tool ends

    saved = os.path.join(d.workdir, "placed.qrv")
    d.key("ctrl+s")
    chooser = d.wait_window(BOX)
    d.settle(chooser)
    d.type_text(saved)
    d.key("Return")
    wait_for(lambda: os.path.exists(saved), what="the project to be saved")
    d.wait_no_window(BOX)
    d.settle(main)
    rows = maintenance_of_luminaires(saved, os.path.join(d.workdir, "report.txt"))
    placed = [mf for name, mf in rows if name.startswith(IMPORTED)]
    check(placed == ["80"], "the luminaire placed after OK has MF %% %r, not 80 (the report's rows: %r)" % (placed, rows))
    check(sorted(mf for name, mf in rows if not name.startswith(IMPORTED)) == ["100"] * 4,
          "the sample's own luminaires changed: %r" % rows)
    d.check_app_alive()


run_test(test)
