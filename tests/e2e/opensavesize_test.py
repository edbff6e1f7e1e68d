"""Opening and saving a project again and again leaves the main window as it is: a project stores
the window's place and size when it is saved and puts the window there when it is opened, and the
two must agree, or the window creeps or grows a little at every cycle. The sample is saved as a
project file (Ctrl+S, its name typed), then opened (Ctrl+O) and saved (Ctrl+S) five times; after
each the window's frame on the screen is where and as large as it was after the first save. An
unchanged project has no Save: each cycle saves with Save As (Ctrl+Shift+S) under a new name,
which the next cycle opens."""

import os

from desktop import check, run_test, wait_for

BOX = "^Quorvel$"  # the file dialogs carry the program's name as their title
CYCLES = 5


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

    for cycle in range(1, CYCLES + 1):
        d.activate(main)
        d.key("ctrl+o")
        d.settle(d.wait_window(BOX))
        d.type_text(saved)
        d.key("Return")
        d.wait_no_window(BOX)
        name = os.path.splitext(os.path.basename(saved))[0]
        wait_for(lambda: d.window_name(main).startswith(name + "."), what="%s opened" % name)
        d.settle(main)
        saved = os.path.join(d.workdir, "room%d.txt" % cycle)
        d.key("ctrl+shift+s")
        d.settle(d.wait_window(BOX))
        d.type_text(saved)
        d.key("Return")
        wait_for(lambda: os.path.exists(saved), what="the project saved as %s" % saved)
        d.wait_no_window(BOX)
        d.settle(main)
        now = d.frame(main)
        check(now == first, "after %d open and save cycles the window's frame is %r, was %r" % (cycle, now, first))
    d.check_app_alive()


run_test(test)
