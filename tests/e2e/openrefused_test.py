"""A damaged project given on the command line, as the desktop gives a file it opens, is refused
with exactly one message box: it names the file and the reason with the place in the file (the
words the command line gives), and says nothing of an open project left unchanged, since nothing
was open. After OK no second box follows and the program goes on with its empty model.

Two damages: a text project cut in the middle, and a project file cut short (made by quorvel-cli
from a DXF drawing of the tests). The box's text is read as a user copies it: Ctrl+C in the box
puts its title, texts and buttons on the clipboard, read here as another program on the display
reads it."""

import os
import subprocess

from desktop import check, run_test, wait_for, SOURCE_DIR

BOX = "^Quorvel$"  # the message boxes carry the program's name as their title


def damaged_text(d):
    with open(os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"), "rb") as f:
        data = f.read()
    path = os.path.join(d.workdir, "office-cut.txt")
    with open(path, "wb") as f:
        f.write(data[:len(data) // 2])
    return path


def damaged_project(d):
    binary = os.environ.get("QUORVEL_BIN") or os.path.join(SOURCE_DIR, "build", "debug", "bin", "quorvel")
    cli = os.path.join(os.path.dirname(binary), "quorvel-cli")
    check(os.access(cli, os.X_OK), "no quorvel-cli beside %s" % binary)
    whole = os.path.join(d.workdir, "room.qrv")
    subprocess.run([cli, "import", "-", os.path.join(SOURCE_DIR, "tests", "data", "exchange", "room-mm.dxf"),
                    "--save", whole], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=120)
    with open(whole, "rb") as f:
        data = f.read()
    path = os.path.join(d.workdir, "room-cut.qrv")
    with open(path, "wb") as f:
        f.write(data[:-20])
    return path


def refused_once(d, path, kind, place):
    d.start_app(path)
    box = d.wait_window(BOX)
    d.settle(box)
    check(len(d.windows(BOX)) == 1, "more than one message box at once")
    text = d.message_text(box)
    name = os.path.basename(path)
    check(kind in text, "the box does not say %r:\n%s" % (kind, text))
    check(name + ", " + place in text, "the box does not name %s and the place in it (%r):\n%s"
          % (name, place, text))
    check("open project" not in text, "the box speaks of an open project, none being open:\n%s" % text)
    d.key("Return")
    d.wait_no_window(BOX)
    # No second box: the main window comes and settles with none, and the program takes Ctrl+Q
    # (a second box, being modal, would keep it from quitting).
    main = d.main_window()
    d.settle(main)
    d.check_app_alive()
    title = d.window_name(main)
    check(name not in title, "the window is named after the refused file: %r" % title)
    d.activate(main)
    d.key("ctrl+q")
    wait_for(lambda: d.app.poll() is not None or d.windows(BOX), what="the program to end on Ctrl+Q")
    check(d.app.poll() is not None, "a second message box followed the first")
    check(d.app.returncode == 0, "the program ended with status %s" % d.app.returncode)
    for marker in ("ERROR: AddressSanitizer", "runtime error:"):
        check(marker not in d.app_output(), "the sanitizer reported an error:\n" + d.app_output()[-6000:])
    d.app = None


def test(d):
    d.clipboard()  # skips the test when the clipboard cannot be read
    refused_once(d, damaged_text(d), "The text project cannot be imported.", "line ")
    refused_once(d, damaged_project(d), "The project file is damaged and cannot be opened.", "byte ")


run_test(test)
