"""The places of the main window and the palettes survive a restart exactly. The program is started
three times with the same application folder: in the first run the main window and a palette are
dragged by their title bars to new places; each run is ended by the quit command, which stores the
places, and the next run must show every window exactly where the last one left it, frame and size
alike (the window manager's frame round each window included)."""

from desktop import check, run_test, wait_for, start_new_project, quit_app, palette_windows


def places(d, wins):
    return {name: d.frame(win) for name, win in wins.items()}


def test(d):
    stored = None
    for run in range(3):
        main = start_new_project(d)
        wins = palette_windows(d)
        wins["main"] = main
        d.settle()
        now = places(d, wins)
        if stored is not None:
            # The window manager may still be answering the program's placing: wait for it.
            wait_for(lambda: places(d, wins) == stored, timeout=20,
                     what="run %d to show the windows as run %d left them: %r, left %r" % (
                         run + 1, run, places(d, wins), stored))
        else:
            # Somewhere else than where a first start places them.
            d.drag_by_title(main, 40, 30)
            wait_for(lambda: d.frame(main) != now["main"], timeout=30, what="the main window to move")
            d.settle()
            space = d.frame(wins["Space"])
            d.drag_by_title(wins["Space"], -250, 20)
            wait_for(lambda: d.frame(wins["Space"]) != space, timeout=30, what="the Space palette to move")
            d.settle()
        stored = places(d, wins)
        check(all(g.width > 0 and g.height > 0 for g in stored.values()), "a window without size: %r" % stored)
        quit_app(d, main)


run_test(test)
