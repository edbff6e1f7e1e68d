"""Palettes the person never moves come back exactly where they were, start after start, when the
program opens a project. The calculated office sample is opened four times in turn with the same
application folder; each run is ended by the quit command, which stores the windows' places, and
no window is ever moved by the person. Every run must show the main window and each palette where
the run before left it, frame and size alike: none creeps by its frame's widths from one start to
the next (opening a project places the window as the project was saved and takes the palettes
along by as far as the window went: by nothing, when it stays, whatever the window manager is
still doing with the palettes' frames)."""

from desktop import check, palette_windows, quit_app, run_test, start_project, wait_for

RUNS = 4
# Four starts and ends of the program under the sanitizers, each on a busy machine.
E2E_TIMEOUT = 1200


def places(d, wins):
    return {name: d.frame(win) for name, win in wins.items()}


def test(d):
    project = d.calculated_sample("office")
    left = None
    for run in range(RUNS):
        main = start_project(d, project)
        wins = palette_windows(d)
        wins["main"] = main
        d.settle()
        if left is not None:
            # The window manager may still be answering the program's placing: wait for it.
            wait_for(lambda: places(d, wins) == left,
                     what="run %d to show the windows as run %d left them: %r, left %r" % (
                         run + 1, run, places(d, wins), left))
            d.settle()
            now = places(d, wins)
            check(now == left, "run %d: the windows moved after showing as left: %r, left %r" % (
                run + 1, now, left))
        left = places(d, wins)
        print("run %d left %r" % (run + 1, left))
        check(all(g.width > 0 and g.height > 0 for g in left.values()), "a window without size: %r" % left)
        quit_app(d, main)


run_test(test)
