"""Projects > Merge Model through the window system. The models folder is made at the first start.
The submenu's first item, "Other Project…" (the one the keyboard lands on when the submenu opens),
opens a file dialog; the project named there is merged into the model. A project copied into the
models folder while the program runs is listed when the submenu opens next, and choosing it (Down
from Other Project…, past the line, then Return) merges it too. The first merge is seen in the
view (it shows more); each is a change that Ctrl+S saves: `quorvel-cli info` of the saved project
counts the faces and luminaires of the office sample, then those of the room merged, then those of
a small room more."""

import os
import re
import shutil
import subprocess

from desktop import SOURCE_DIR, Failure, Geometry, check, menu_by_keys, run_test, wait_for

BOX = "^Quorvel$"  # the file dialogs carry the program's name as their title


def cli():
    binary = os.environ.get("QUORVEL_BIN") or os.path.join(SOURCE_DIR, "build", "debug", "bin", "quorvel")
    return os.path.join(os.path.dirname(binary), "quorvel-cli")


def counts(path):
    """The faces and luminaires `quorvel-cli info` counts in a project."""
    out = subprocess.run([cli(), "info", path], check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         timeout=240).stdout.decode(errors="replace")
    found = dict(re.findall(r"^(faces|luminaires): (\d+)$", out, re.M))
    check(len(found) == 2, "quorvel-cli info printed no counts for %s:\n%s" % (path, out))
    return int(found["faces"]), int(found["luminaires"])


def view_of(d, main):
    g = d.geometry(main)
    return Geometry(g.x + 10, g.y + 70, g.width - 230, g.height - 130)


def wait_merged(d, main, before, what):
    """Waits until the view shows more than it did (the merged model drawn, the file dialog gone)."""
    box = view_of(d, main)
    wait_for(lambda: not d.windows(BOX) and d.screenshot(box).differing_pixels(before) > 300, what="the view to show the model merged by %s" % what)
    d.settle(main)


def merge_menu(d, main):
    """Opens Projects > Merge Model from the menu bar: the submenu opens with the keyboard on its
    first item."""
    d.activate(main)
    menu_by_keys(d, main, "Projects", ("m",))  # waits until the submenu shows


def saved_after(d, main, path, before, no_dialog=None):
    """Ctrl+S (the project has its file, and a merge is a change to save) until the file has
    changed, then its counts. Ctrl+S is pressed again every few seconds: the menus and their keys
    are off while a merge runs. With no_dialog, a file dialog coming is a failure that no_dialog
    explains."""
    def saved():
        check(not (no_dialog and d.windows(BOX)), no_dialog)
        if os.path.getmtime(path) != before:
            return True
        d.activate(main)
        d.key("ctrl+s")
        return wait_for_or_none(lambda: os.path.getmtime(path) != before, 3.0)
    wait_for(saved, interval=0.1,
             what="Ctrl+S to save the project (Save does nothing when nothing was merged or the merge "
                  "was not taken as a change)")
    d.settle(main)
    return counts(path)


def wait_for_or_none(predicate, timeout):
    try:
        return wait_for(predicate, timeout=timeout)
    except Failure:
        return None


def test(d):
    # The room to merge, a calculated project beside the test (not in the models folder).
    room = os.path.join(d.workdir, "room.qrv")
    subprocess.run([cli(), "calc", os.path.join(SOURCE_DIR, "resources", "samples", "room-window.txt"),
                    "--save", room], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=240)
    # Another project for the models folder, with counts of its own: a small room of the room
    # wizard.
    params = os.path.join(d.workdir, "box.par")
    with open(params, "w") as f:
        f.write("length=200\nwidth=150\nheight=100\n")
    box = os.path.join(d.workdir, "box.qrv")
    subprocess.run([cli(), "wizard", "room", params, "--save", box], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=240)
    office = counts(os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"))
    one = counts(room)
    small = counts(box)

    _, main = d.start_with_sample_copy()
    models = os.path.join(d.appdir, "models")
    check(os.path.isdir(models), "no models folder was made at the first start: %s" % models)
    check(not os.listdir(models), "the new models folder is not empty: %s" % os.listdir(models))

    # The project saved once into a file of its own (a text sample has none: Ctrl+S asks).
    merged = os.path.join(d.workdir, "merged.qrv")
    d.key("ctrl+s")
    chooser = d.wait_window(BOX)
    d.settle(chooser)
    d.type_text(merged)
    d.key("Return")
    wait_for(lambda: os.path.exists(merged), what="the project to be saved")
    d.wait_no_window(BOX)
    d.settle(main)
    check(counts(merged) == office, "the saved office counts %s, not %s" % (counts(merged), office))

    # Other Project…, the submenu's first item: a file dialog, the room named in it.
    before = d.screenshot(view_of(d, main))
    merge_menu(d, main)
    d.key("Return")
    chooser = wait_for(lambda: d.windows(BOX),
                       what="a file dialog from the first item of Merge Model")[0]
    d.settle(chooser)
    d.type_text(room)
    d.key("Return")
    d.wait_no_window(BOX)
    wait_merged(d, main, before, "Other Project…")
    got = saved_after(d, main, merged, os.path.getmtime(merged))
    want = (office[0] + one[0], office[1] + one[1])
    check(got == want, "after Other Project… the model counts %s faces and luminaires, not %s" % (got, want))

    # A project copied into the models folder while the program runs: listed when the submenu
    # opens, "annex.qrv" (the small room) chosen.
    shutil.copy(box, os.path.join(models, "annex.qrv"))
    merge_menu(d, main)
    # From Other Project… past the line to the first file listed.
    d.key_changing("Down", d.menu_area(main), "the first file listed to be highlighted")
    d.key("Return")
    got = saved_after(d, main, merged, os.path.getmtime(merged),
                      no_dialog="annex.qrv was not listed: Down stayed on Other Project…, which opened its file dialog")
    want = (office[0] + one[0] + small[0], office[1] + one[1] + small[1])
    check(got == want, "after annex.qrv from the models folder the model counts %s faces and luminaires, "
          "not %s" % (got, want))
    d.check_app_alive()


run_test(test)
