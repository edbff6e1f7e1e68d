"""A new site, date or hour is a change of the project: File > Save is offered for it and the file
saved holds it. The office sample, calculated with its luminaires alone (no daylight, so its results
stay) and saved by the command line, is opened unchanged; Options > Settings > Site, Date and Sun…,
the hour field (found by its text 12.00, going round the dialog with Tab) typed over with 9, the
keyboard taken on to the albedo field (20) and OK pressed with Return there. Ctrl+S then writes the
project, and the command line reads the solar hour 9.00 in the file, its results kept."""

import os
import subprocess

from desktop import SOURCE_DIR, check, menu_by_keys, run_test, start_project, tab_to_text, wait_for

TITLE = "^Site, date and sun$"


def info(project):
    """The command line's key figures of a project (key to text)."""
    binary = os.environ.get("QUORVEL_BIN") or os.path.join(SOURCE_DIR, "build", "debug", "bin", "quorvel")
    out = subprocess.run([os.path.join(os.path.dirname(binary), "quorvel-cli"), "info", project], check=True,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=240).stdout.decode()
    return dict(line.split(": ", 1) for line in out.splitlines() if ": " in line)


def test(d):
    d.clipboard()  # skips the test when the clipboard cannot be read
    project = d.calculated_sample("office")
    before = info(project)
    check(before.get("solar_hour") == "12.00" and before.get("results") == "yes",
          "the calculated sample is not as the test expects: %r" % before)
    stamp = os.path.getmtime(project)
    main = start_project(d, project)

    menu_by_keys(d, main, "Options", ("s", "s"))  # Settings, then Site, Date and Sun…
    win = d.wait_window(TITLE)
    wait_for(lambda: d.active_window() == win, what="the dialog to be active")
    d.settle(win)
    tab_to_text(d, win, "12.00")
    d.type_text("9")
    tab_to_text(d, win, "20")
    d.key("Return")
    d.wait_no_window(TITLE)
    d.settle(main)

    d.activate(main)
    d.key("ctrl+s")
    wait_for(lambda: os.path.getmtime(project) != stamp, what="Ctrl+S to write the project with its new hour")
    d.settle(main)
    after = info(project)
    print("after the save: %r" % {k: after.get(k) for k in ("site", "month", "day", "solar_hour", "results")})
    check(after.get("solar_hour") == "9.00", "the saved project holds the hour %r, not 9.00" % after.get("solar_hour"))
    check(after.get("results") == "yes", "the results of the luminaires alone went with the new hour")


run_test(test)
