"""A palette the window manager drops comes back. The palettes are hidden while a dialog is open and
shown again as it closes; a busy window manager that comes to a palette's showing only when the
next hiding is already queued drops the showing, and the palette is left off the screen while the
program holds it for shown. Here the window manager is held stopped while the Calculation settings
dialog is closed with Esc, and behind each palette's showing the notice that the program hides it
is queued, as the next dialog would queue it; let go, the window manager drops the showings. Every
palette must come back on the screen, with its frame, at the place it had."""

import os
import signal

from desktop import Skip, check, palette_windows, run_test, start_project, wait_for, SOURCE_DIR


def test(d):
    if d.screen is None:
        raise Skip("libX11 cannot be loaded: the window manager cannot be sent the notices")
    start_project(d, os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"))
    palettes = palette_windows(d)
    places = {name: d.frame(win) for name, win in palettes.items()}

    d.key("ctrl+k")
    dialog = d.wait_window("^Calculation settings$")
    wait_for(lambda: d.active_window() == dialog, what="the dialog to be active")
    wait_for(lambda: not any(d.is_viewable(w) for w in palettes.values()), what="the palettes hidden")

    d.wm.send_signal(signal.SIGSTOP)
    try:
        # The dialog has the keyboard: Esc closes it without the window manager. The program shows
        # the palettes before it destroys the dialog, so once the dialog is gone their showings
        # are queued for the window manager.
        d.key("Escape")
        d.wait_no_window("^Calculation settings$")
        wait_for(lambda: not d.windows("^Calculation settings$", visible=False), what="the dialog destroyed")
        for win in palettes.values():
            d.screen.send_withdrawal(win)
    finally:
        d.wm.send_signal(signal.SIGCONT)

    wait_for(lambda: all(d.is_viewable(w) for w in palettes.values()),
             what="the palettes back on the screen")
    d.settle()
    for name, win in palettes.items():
        check(d.frame_extents(win) != (0, 0, 0, 0), "palette %s came back without its frame" % name)
        check(d.frame(win) == places[name], "palette %s came back at %r, not at %r" % (name, d.frame(win), places[name]))
    d.check_app_alive()


run_test(test)
