"""The catalogue manager's import of a folder of five photometric files with confirmations on (the
shipped setting), as a user does it: the manager opened from the Options menu by keyboard,
Ctrl+Shift+I, the folder's name typed in the folder chooser, the Import Options confirmed with
Return. The import ends with its report ("5 luminaires stored in the catalogue") in front of the
manager, which is modal: the report stands above the manager and has the keys, so that Return
answers it. The manager's list then shows the five new luminaires, and the manager still answers
(Esc closes it)."""

import os
import shutil

from desktop import check, run_test, wait_for, SOURCE_DIR, seed_preferences
from catfolder_test import import_folder
from catimport_test import open_manager, records

PHOTOMETRY = os.path.join(SOURCE_DIR, "tests", "data", "photometry")
FILES = ("lm63-2019.ies", "compact-accented.ies", "typeA.ies", "isym1.ldt", "uplight.ies")
REPORT = "^Importing photometric files$"  # the progress window's title, kept by its report
# The catalogue list inside the manager's client area: a column right of the names.
LIST_X, LIST_TOP, LIST_BOTTOM = 300, 76, 416


def text_rows(shot):
    """The number of runs of list rows that hold dark (text) pixels along a band of the names'
    column."""
    rows, inside = 0, False
    for y in range(LIST_TOP, LIST_BOTTOM):
        dark = any(sum(shot.pixel(x, y)) < 300 for x in range(20, LIST_X, 2))
        if dark and not inside:
            rows += 1
        inside = dark
    return rows


def test(d):
    folder = os.path.join(d.workdir, "photometry")
    os.makedirs(folder)
    for name in FILES:
        shutil.copyfile(os.path.join(PHOTOMETRY, name), os.path.join(folder, name))

    d.start_app(os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"),
                seed=seed_preferences(d, {"F_sgnam": "Demonstration.srg"}))
    main = d.main_window()
    d.settle(main)
    mgr = open_manager(d, main)
    g = d.geometry(mgr)
    d.settle(mgr)
    shown_before = text_rows(d.screenshot(g))
    catalogue = os.path.join(d.appdir, "data", "catalogues", "Demonstration.srg")
    before = records(catalogue)

    import_folder(d, folder)

    # The report waits for the user once the five are stored; it stands above the manager and
    # has the keys (nobody brings it forward).
    wait_for(lambda: len(records(catalogue)) == len(before) + len(FILES),
             what="the five luminaires stored in the catalogue")
    report = d.wait_window(REPORT)
    wait_for(lambda: d.active_window() == report, what="the report to have the keys")
    stack = d.stacking()
    check(report in stack and mgr in stack and stack.index(report) > stack.index(mgr),
          "the report stands behind the catalogue manager (stacking %r)" % (stack,))
    d.settle(report)
    d.save_screenshot("report.png")
    d.key("Return")
    d.wait_no_window(REPORT)

    # The list shows the luminaires stored, and the manager answers its keys again.
    wait_for(lambda: text_rows(d.screenshot(g)) >= min(shown_before + len(FILES), 18),
             what="the list to show the stored luminaires (%d rows before)" % shown_before)
    d.save_screenshot("listed.png")
    wait_for(lambda: d.active_window() == mgr, what="the manager to have the keys again")
    d.key("Escape")
    d.wait_no_window("^Luminaire Catalogues$")
    d.check_app_alive()


if __name__ == "__main__":
    run_test(test)
