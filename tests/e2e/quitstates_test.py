"""A request to quit is answered whatever the program is doing. Each row of the table starts the
program on a calculated project (nothing to save), brings it into a state with real input and then
asks it to end: Ctrl+Q, File > Quit from the menu bar, the main window's close box clicked in the
window manager's frame, or the window manager's close key (Alt+F4). The program must end.

The states are those where a request used to be lost: a palette holding the keys (the main
window's Ctrl+Q was deaf while another window of the program was active); a tool waiting for its
first point in the view that did not look whether the program was quitting (Zoom to Window, from
the View menu or the Space palette, and Move Model Origin: the quit went by unanswered until the
tool got its click); the result probe waiting with nothing selected when the palette's zoom
button was pressed (one of the reported cases); and the 3D view, which hides the main window and
its menus.

Run with row numbers as arguments (from 1) to run only those rows."""

import sys

from desktop import (Failure, STATE_TIMEOUT, activate_palette, check, menu_by_keys, palette_windows,
                     run_test, start_project, wait_for)


# The Space palette's zoom-to-rectangle button, in the palette's client area (its interface file
# places it at 54, 6, 44 x 28).
ZOOM_BUTTON = (76, 20)


def palette_has_keys(d, main):
    """The Options palette made the active window by a click on its title bar."""
    activate_palette(d, "Options")


def palette_zoom(d, main):
    """The Space palette's zoom-to-rectangle button pressed: the tool waits for a corner, and the
    palette (clicked) holds the keys."""
    space = palette_windows(d)["Space"]
    g = d.geometry(space)
    d.click(g.x + ZOOM_BUTTON[0], g.y + ZOOM_BUTTON[1])
    d.settle(main)


def menu_zoom(d, main):
    """View > Zoom to Window: the tool waits for the first corner of its rectangle."""
    menu_by_keys(d, main, "View", ("t",))
    d.settle(main)


def move_origin(d, main):
    """Coordinates > Move Model Origin: the tool waits for the new origin."""
    menu_by_keys(d, main, "Coordinates", ("m",))
    d.settle(main)


def probe_then_palette_zoom(d, main):
    """Calculation > Result Probe with nothing selected (an empty result view waits for a pick),
    then the Space palette's zoom button."""
    menu_by_keys(d, main, "Calculation", ("r",))
    d.settle(main)
    palette_zoom(d, main)


def view_3d(d, main):
    """View > 3D View: the view stands in for the main window, which is hidden."""
    d.open_3d_view(main)
    d.settle()


def ctrl_q(d, main):
    """Ctrl+Q typed in whichever window has the keys."""
    d.key("ctrl+q")


def file_quit(d, main):
    """File > Quit: a click on the menu's title, then Up (round to its last item, Quit) and Return."""
    menu_by_keys(d, main, "File", ("Up", "Return"))


def close_box(d, main):
    """A click on the close button at the right end of the main window's title bar."""
    f = d.frame(main)
    left, right, top, bottom = d.frame_extents(main)
    check(top > 0, "the main window has no title bar")
    d.click(f.x + f.width - right - 10, f.y + top // 2)


def close_key(d, main):
    """The window manager's close key on the main window."""
    d.activate(main)
    d.key("alt+F4")


ROWS = (
    (palette_has_keys, ctrl_q),
    (palette_zoom, ctrl_q),
    (menu_zoom, file_quit),
    (menu_zoom, close_box),
    (move_origin, ctrl_q),
    (move_origin, close_key),
    (probe_then_palette_zoom, close_box),
    (probe_then_palette_zoom, file_quit),
    (view_3d, ctrl_q),
)


def test(d):
    chosen = [int(a) for a in sys.argv[1:]] or range(1, len(ROWS) + 1)
    project = d.calculated_sample("office")
    for number in chosen:
        state, request = ROWS[number - 1]
        what = "row %d: %s, then %s" % (number, state.__name__, request.__name__)
        main = start_project(d, project)
        state(d, main)
        d.check_app_alive()
        request(d, main)
        try:
            wait_for(lambda: d.app.poll() is not None, timeout=STATE_TIMEOUT, what="the program to end")
        except Failure:
            raise Failure("%s: the program did not end" % what)
        out = d.app_output()
        check(d.app.returncode == 0, "%s: the program ended with status %s:\n%s" % (what, d.app.returncode, out[-4000:]))
        for marker in ("ERROR: AddressSanitizer", "runtime error:"):
            check(marker not in out, "%s: the sanitizer reported an error:\n%s" % (what, out[-6000:]))
        d.app = None


run_test(test)
