"""The program reads the display's bounds again when they change while it runs. The part of the
display left to windows shrinks (the window manager's work area, as when a panel appears or a
smaller display takes the place of the larger one; this virtual screen cannot change its size) so
that the palettes, which stand right of the main window, would lie beyond it: the program takes
the new bounds and brings every palette back inside them, and with the palettes following the main
window, a palette that the main window's drag would take beyond the new bounds stays.

Xvfb cannot change the screen's size through RandR here, so the change comes as the work area of
the root window (_NET_WORKAREA), which the toolkit reports as a change of the display's available
bounds."""

import os
import re

from desktop import Geometry, check, moved_by, run_test, wait_for, palette_windows, SOURCE_DIR


def set_work_area(d, width, height):
    """Sets the work area of every desktop to (0, 0, width, height)."""
    values = re.findall(r"-?\d+", d.run(["xprop", "-root", "_NET_WORKAREA"]).split("=", 1)[-1])
    desktops = max(1, len(values) // 4)
    text = ", ".join(["0, 0, %d, %d" % (width, height)] * desktops)
    d.run(["xprop", "-root", "-f", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA", text], check_rc=True)


def test(d):
    d.start_app(os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"))
    main = d.main_window()
    wins = palette_windows(d)
    d.activate(main)
    d.settle()
    before = {name: d.frame(win) for name, win in wins.items()}
    left = min(g.x for g in before.values())
    check(left > 400, "the palettes do not stand right of the main window: %r" % before)
    # The display ends 10 pixels left of the palettes.
    width = left - 10
    set_work_area(d, width, d.height)

    def inside():
        now = {name: d.frame(win) for name, win in wins.items()}
        return now if all(0 <= g.x and g.x + g.width <= width for g in now.values()) else None
    now = wait_for(inside, what="the palettes to come inside a display %d pixels wide (%r)" % (
        width, {name: d.frame(win) for name, win in wins.items()}))
    for name, g in now.items():
        check((g.y, g.width, g.height) == (before[name].y, before[name].width, before[name].height),
              "the %s palette was moved more than onto the display: %r, was %r" % (name, g, before[name]))

    # Dragged right by more than a palette's width, the main window would take the palettes'
    # corners beyond the new bounds: they stay (with the bounds read at start-up they would go).
    d.settle()
    start = d.geometry(main)
    step = max(g.width for g in now.values()) + 40
    d.drag_by_title(main, step, 0)
    offset = wait_for(lambda: moved_by(start, d.geometry(main)), what="the main window to move")
    d.settle()
    d.activate(main)
    d.settle()
    after = {name: d.frame(win) for name, win in wins.items()}
    for name, g in now.items():
        beyond = g.x + offset[0] >= width
        want = g if beyond else Geometry(g.x + offset[0], g.y + offset[1], g.width, g.height)
        check(after[name] == want, "the %s palette is at %r after the main window moved by %r, not at %r%s" % (
            name, after[name], offset, want, " (its corner would lie beyond the display)" if beyond else ""))
    check(any(g.x + offset[0] >= width for g in now.values()),
          "the drag by %r took no palette's corner beyond the display" % (offset,))
    d.check_app_alive()


run_test(test)
