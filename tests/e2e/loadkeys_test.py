"""The keys reach the main window after a project has opened: the loading window comes and goes
without taking them. The program is started several times on a project file (its loading window
shows while it is read) while two low-priority processes keep the processors busy, and each time,
with no click anywhere, Ctrl+K opens the calculation settings at once and Esc closes them."""

import os
import subprocess
import sys

from desktop import check, quit_app, run_test, start_project, SOURCE_DIR

STARTS = 6
TITLE = "^Calculation settings$"


def project(d):
    binary = os.environ.get("QUORVEL_BIN") or os.path.join(SOURCE_DIR, "build", "debug", "bin", "quorvel")
    cli = os.path.join(os.path.dirname(binary), "quorvel-cli")
    check(os.access(cli, os.X_OK), "no quorvel-cli beside %s" % binary)
    path = os.path.join(d.workdir, "office.qrv")
    # The sample office (its luminaires make the calculation settings open) saved as a project file,
    # with a DXF drawing imported into it.
    subprocess.run([cli, "import", os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"),
                    os.path.join(SOURCE_DIR, "tests", "data", "exchange", "room-mm.dxf"),
                    "--save", path], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=120)
    return path


def test(d):
    path = project(d)
    busy = [subprocess.Popen(["nice", "-n", "19", sys.executable, "-c", "while True: pass"])
            for _ in range(2)]
    try:
        for start in range(1, STARTS + 1):
            main = start_project(d, path)
            d.key("ctrl+k")
            try:
                d.wait_window(TITLE)
            except Exception:
                raise AssertionError("start %d of %d: Ctrl+K reached nothing after the project opened"
                                     % (start, STARTS))
            d.key("Escape")
            d.wait_no_window(TITLE)
            d.check_app_alive()
            quit_app(d, main)  # a normal end: the next start offers no recovery
    finally:
        for p in busy:
            p.kill()
            p.wait()
    print("%d starts: the keys reached the main window every time" % STARTS)


run_test(test)
