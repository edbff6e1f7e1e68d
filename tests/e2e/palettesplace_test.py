"""The places of the main window and the palettes survive restarts exactly, on a busy machine too.
The program is started several times with the same application folder while two low-priority busy
processes keep every processor occupied (the window manager's answers then come late): in the first
run the main window and a palette are dragged by their title bars to new places; each run is ended
by the quit command, which stores the places, and every later run must show every window exactly
where the first one left it, frame and size alike (the window manager's frame round each window
included): no window grows or moves by its frame from one start to the next."""

import os
import signal
import subprocess

from desktop import check, run_test, wait_for, start_new_project, quit_app, palette_windows

RUNS = 6
# Six starts and ends of the program, each waited for with the machine kept busy: on a loaded
# machine one start alone may take minutes.
E2E_TIMEOUT = 1800


def places(d, wins):
    return {name: d.frame(win) for name, win in wins.items()}


def busy_processes(count=int(os.environ.get("QUORVEL_E2E_BUSY", str((os.cpu_count() or 2) + 2)))):
    """Low-priority processes that keep the processors busy until they are ended: two more than
    there are processors, so that the window manager's answers come late (two alone do
    not keep a machine of many processors busy)."""
    return [subprocess.Popen(["nice", "-n", "19", "sh", "-c", "while :; do :; done"],
                             start_new_session=True) for _ in range(count)]


def end_processes(procs):
    for p in procs:
        try:
            os.killpg(p.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        p.wait()


def test(d):
    busy = busy_processes()
    try:
        left = None
        for run in range(RUNS):
            main = start_new_project(d)
            wins = palette_windows(d)
            wins["main"] = main
            d.settle()
            now = places(d, wins)
            if left is not None:
                # The window manager may still be answering the program's placing: wait for it.
                wait_for(lambda: places(d, wins) == left,
                         what="run %d to show the windows as run 1 left them: %r, left %r" % (
                             run + 1, places(d, wins), left))
                # And they stay there once the window manager is done.
                d.settle()
                now = places(d, wins)
                check(now == left, "run %d: the windows moved after showing as left: %r, left %r" % (
                    run + 1, now, left))
            else:
                # Somewhere else than where a first start places them: the Space palette first
                # (the palettes then stand where the start put them), then the main window (the
                # palettes follow it).
                # Raised first: on a busy machine the first start may stack the palettes before
                # their frames are known, and another palette's foot can then cover its title.
                d.activate(wins["Space"])
                space = d.frame(wins["Space"])
                d.drag_by_title(wins["Space"], -250, 20)
                wait_for(lambda: d.frame(wins["Space"]) != space,
                         what="the Space palette to move")
                d.settle()
                d.drag_by_title(main, 40, 30)
                wait_for(lambda: d.frame(main) != now["main"], what="the main window to move")
                d.settle()
                left = places(d, wins)
                check(all(g.width > 0 and g.height > 0 for g in left.values()),
                      "a window without size: %r" % left)
            quit_app(d, main)
    finally:
        end_processes(busy)


run_test(test)
