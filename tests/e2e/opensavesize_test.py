"""Opening and saving a project again and again leaves the main window as it is: a project stores
the window's place and size when it is saved and puts the window there when it is opened, and the
two must agree, or the window creeps or grows a little at every cycle. The sample is saved as a
project file (Ctrl+S, its name typed), then opened (Ctrl+O) and saved (Ctrl+S) five times; after
each the window's frame on the screen is where and as large as it was after the first save. An
unchanged project has no Save: each cycle saves with Save As (Ctrl+Shift+S) under a new name,
which the next cycle opens (a copy of it under a name of its own, so that the window's title shows
when the project is read; the program reads with its menus off, and a key pressed meanwhile is
not a command).

Then the same across starts of the program, as a person reopens the project of the day before:
the program ends (Ctrl+Q) and is started on the project saved last, which is saved again under a
new name, three times. At start-up the toolbar is laid out late and stands 10 pixels taller
until the window is next laid out: the window sized for the stored content while it did came out
10 pixels taller at every start, and its new height was what the next save stored. So the window
on the screen, and the content's size stored in each file (its height and width in the project's
settings), stay as they were after the first save."""

import os
import shutil
import struct

from desktop import Geometry, check, quit_app, run_test, wait_for

BOX = "^Quorvel$"  # the file dialogs carry the program's name as their title
CYCLES = 5
STARTS = 3
# Four starts of the program in all, under the sanitizers on a busy machine.
E2E_TIMEOUT = 900
# Where a project file keeps the main window's content height and width (32-bit integers).
STORED_SIZE_AT = 91948
# The height of the strip of the menu bar's titles, from the top of the window's content.
MENU_BAR = 20


def stored_size(path):
    """The content's height and width stored in a binary project file. The file is in the
    machine's byte order; a size is far below 65536, so the order that reads one is the file's."""
    with open(path, "rb") as f:
        f.seek(STORED_SIZE_AT)
        raw = f.read(8)
    check(len(raw) == 8, "%s is too short to hold the window's size" % path)
    little, big = struct.unpack("<ii", raw), struct.unpack(">ii", raw)
    return little if 0 < little[0] < 65536 else big


def menu_bar(d, main):
    g = d.geometry(main)
    return d.screenshot(Geometry(g.x, g.y, min(g.width, 700), MENU_BAR))


def wait_read(d, main, path, bar):
    """Waits until the program has read the project at path: its name in the window's title, the
    menus on again (the bar's titles as `bar`, a picture of them on), and the window still."""
    name = os.path.splitext(os.path.basename(path))[0]
    wait_for(lambda: d.window_name(main).startswith(name + "."), what="%s read" % name)
    wait_for(lambda: menu_bar(d, main).differing_pixels(bar, tolerance=8) == 0, what="the menus on again")
    d.settle(main)


def save_as(d, main, path):
    d.activate(main)
    d.key("ctrl+shift+s")
    d.settle(d.wait_window(BOX))
    d.type_text(path)
    d.key("Return")
    wait_for(lambda: os.path.exists(path), what="the project saved as %s" % path)
    d.wait_no_window(BOX)
    d.settle(main)


def test(d):
    _, main = d.start_with_sample_copy()
    # The window is first given a size and a place of the user's, unlike the sample's.
    d.run(["xdotool", "windowsize", str(main), "900", "650"], check_rc=True)
    d.settle(main)
    d.run(["xdotool", "windowmove", str(main), "60", "80"], check_rc=True)
    d.settle(main)
    saved = os.path.join(d.workdir, "room.txt")
    d.key("ctrl+s")
    d.settle(d.wait_window(BOX))
    d.type_text(saved)
    d.key("Return")
    wait_for(lambda: os.path.exists(saved), what="the project to be saved")
    d.wait_no_window(BOX)
    d.settle(main)
    first = d.frame(main)
    first_stored = stored_size(saved)
    check(0 < first_stored[0] < first.height and 0 < first_stored[1] < first.width,
          "the stored size %r is no content of the window %r" % (first_stored, first))

    bar = menu_bar(d, main)

    for cycle in range(1, CYCLES + 1):
        opened = os.path.join(d.workdir, "opened%d.txt" % cycle)
        shutil.copyfile(saved, opened)
        d.activate(main)
        d.key("ctrl+o")
        d.settle(d.wait_window(BOX))
        d.type_text(opened)
        d.key("Return")
        d.wait_no_window(BOX)
        wait_read(d, main, opened, bar)
        saved = os.path.join(d.workdir, "room%d.txt" % cycle)
        save_as(d, main, saved)
        now = d.frame(main)
        check(now == first, "after %d open and save cycles the window's frame is %r, was %r" % (cycle, now, first))
        check(stored_size(saved) == first_stored, "after %d open and save cycles the stored size is %r, was %r"
              % (cycle, stored_size(saved), first_stored))
    d.check_app_alive()

    for start in range(1, STARTS + 1):
        quit_app(d, main)
        d.start_app(saved)
        main = d.main_window()
        d.activate(main)
        wait_read(d, main, saved, bar)
        now = d.frame(main)
        check(now == first, "started %d times on the saved project the window's frame is %r, was %r"
              % (start, now, first))
        saved = os.path.join(d.workdir, "start%d.txt" % start)
        save_as(d, main, saved)
        check(stored_size(saved) == first_stored, "started %d times on the saved project the stored size is %r, "
              "was %r" % (start, stored_size(saved), first_stored))
    d.check_app_alive()


run_test(test)
