"""A calculated road saved from the question that the tunnel dialog's OK asks stays a project the
program opens, with the road's results.

A two-lane road is built by `quorvel-cli wizard road` with the shipped catalogue's row 6 and
calculated by `quorvel-cli calc … --save` into road.qrv. The program starts on road.qrv (its
preferences make Demonstration.srg current and give the tunnel's five sections row 6, as for the
command line). Projects > Tunnel…, the last tab (Ctrl+Shift+Tab from the first), Optimise on
section 0: the search calculates trial roads in the project's place and must give the road its
own results back. OK asks about the changed project; Return answers Save, which writes road.qrv in
place (the project has a file). Then no message stays open, road.qrv has been written again,
`quorvel-cli info` opens it, and `quorvel-cli calc` of it (nothing left to calculate) prints the
same cells, pass count and road figures as the road had before the dialog.

The Optimise button is found as in the tunnel dialog's own test: under the photometric diagram, the
tall white run below the column of the sections' fields."""

import os
import subprocess

from desktop import Failure, Geometry, check, run_test, seed_preferences, wait_for, SOURCE_DIR
from tunneldialog import SPACING, optimise_button, right_column

PROJECTS_TUNNEL = 4  # the Tunnel item's place in the Projects menu, from 0
CATALOGUE = "Demonstration.srg"
ROW = 6
BOX = "^Quorvel$"  # the message boxes carry the program's name as their title
# The lines of `quorvel-cli calc` that describe the results a project holds.
RESULT_KEYS = ("faces", "cells", "passes", "road", "observer 1", "observer 2")


def cli():
    binary = os.environ.get("QUORVEL_BIN") or os.path.join(SOURCE_DIR, "build", "debug", "bin", "quorvel")
    path = os.path.join(os.path.dirname(binary), "quorvel-cli")
    check(os.access(path, os.X_OK), "no quorvel-cli beside %s" % binary)
    return path


def run_cli(d, args, appdir):
    env = dict(os.environ, QUORVEL_APP_DIR=appdir)
    env.pop("DISPLAY", None)
    p = subprocess.run([cli()] + args, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
    return p.returncode, p.stdout.decode(errors="replace") + p.stderr.decode(errors="replace")


def results_of(d, project, appdir):
    """The result lines `quorvel-cli calc` prints for a project that has nothing left to calculate."""
    rc, out = run_cli(d, ["calc", project], appdir)
    check(rc == 0, "quorvel-cli calc %s failed:\n%s" % (project, out[-3000:]))
    found = {}
    for line in out.splitlines():
        key, _, value = line.partition(": ")
        if key in RESULT_KEYS:
            found[key] = value
    check(sorted(found) == sorted(RESULT_KEYS), "quorvel-cli calc printed no results for %s:\n%s" % (project, out))
    return found


def read(path):
    with open(path, "rb") as f:
        return f.read()


def test(d):
    rows = {"TUrnf%d" % s: "\t%d\t12\t0\t0\t110000000" % ROW for s in range(5)}
    seed = seed_preferences(d, dict(rows, F_sgnam=CATALOGUE))
    # The command line works in the application folder the program will use, seeded alike.
    appdir = os.path.join(d.workdir, "cli-app")
    os.makedirs(appdir)
    with open(os.path.join(seed, "QRVLpref.txt"), "rb") as f:
        prefs = f.read()
    with open(os.path.join(appdir, "QRVLpref.txt"), "wb") as f:
        f.write(prefs)

    params = os.path.join(d.workdir, "road.par")
    with open(params, "w") as f:
        f.write("layout = 0\nlanes = 2\nlane_width = 350\nspacing = 2500\nheight = 1000\n"
                "luminaire = %s\nluminaire_row = %d\n"
                % (os.path.join(SOURCE_DIR, "resources", "data", "catalogues", CATALOGUE), ROW))
    road = os.path.join(d.workdir, "road.qrv")
    for args in (["wizard", "road", params, "--save", road], ["calc", road, "--save", road]):
        rc, out = run_cli(d, args, appdir)
        check(rc == 0, "quorvel-cli %s failed:\n%s" % (" ".join(args), out[-3000:]))
    before = results_of(d, road, appdir)
    check(before["passes"] != "0", "the road was not calculated: %r" % before)
    written = read(road)

    d.start_app(road, seed=seed)
    main = d.main_window()
    d.activate(main)
    d.settle(main)

    win = d.open_projects_item(PROJECTS_TUNNEL, "^Tunnel$")
    first = d.settle(win)
    d.key("ctrl+shift+Tab")  # round to the last tab
    wait_for(lambda: d.screenshot(d.geometry(win)).differing_pixels(first) > 200,
             what="the Luminaires and sections tab")
    sections = d.settle(win)
    fields, pane = right_column(sections)
    field = fields[SPACING]
    g = d.geometry(win)
    others = set(d.windows())

    # Optimise section 0: trial roads are calculated in the project's place.
    top, bottom, x = field
    region = Geometry(g.x + x - 4, g.y + top + 3, 80, bottom - top - 6)
    shown = d.screenshot(region)
    bx, by, _ = optimise_button(sections, field, pane)
    d.click(g.x + bx, g.y + by)
    wait_for(lambda: d.screenshot(region).differing_pixels(shown) > 5, interval=0.3,
             what="the optimised spacing in the field")
    wait_for(lambda: not [w for w in d.windows() if w not in others],
             what="the progress window to close")
    d.check_app_alive()
    d.settle(win)

    # OK: the question about the changed project; Return is its default button, Save.
    d.activate(win)
    d.click(g.x + x, g.y + (top + bottom) // 2)  # the keyboard in a field, so Return is the dialog's
    d.key("Return")
    question = wait_for(lambda: [w for w in d.windows() if w not in others],
                        what="the question about the changes")[0]
    d.activate(question)
    d.settle(question)
    d.save_screenshot("question.png")
    d.key("Return")
    try:
        d.wait_no_window("^Tunnel$")
    except Failure:
        d.save_screenshot("ok-refused.png")
        raise Failure("the tunnel was not built after Save (a message or the dialog stayed): see ok-refused.png")
    d.check_app_alive()
    d.settle(main)
    messages = d.windows(BOX)
    if messages:
        d.save_screenshot("message.png")
        raise Failure("a message stayed open after Save (see message.png):\n%s" % d.message_text(messages[0]))

    # The file was written again and opens with the road's results.
    check(read(road) != written, "road.qrv was not written by Save")
    rc, out = run_cli(d, ["info", road], appdir)
    check(rc == 0, "quorvel-cli info refuses the saved road.qrv:\n%s" % out[-3000:])
    check("results: yes" in out.splitlines(), "the saved road.qrv holds no results:\n%s" % out)
    after = results_of(d, road, appdir)
    for key in RESULT_KEYS:
        check(after[key] == before[key], "the saved road's %s is %r; before the tunnel dialog it was %r"
              % (key, after[key], before[key]))


run_test(test)
