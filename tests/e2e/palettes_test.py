"""The palettes beside the main window under a window manager. On a first start (a fresh home, no
stored places) the three palettes stand beside the main window, apart from each other, on the
screen and off the main window, and stay above it when it is activated and resized. With the palettes following the main window (the preference's default),
dragging the main window by its title bar (also straight after a resize), or having the window
manager move it, takes the palettes along by the same offset."""

import os

from desktop import Geometry, check, moved_by, run_test, wait_for, SOURCE_DIR

NAMES = ("Elements", "Options", "Space")


def test(d):
    d.start_app(os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"))
    main = d.main_window()
    wins = {name: d.wait_window("^%s$" % name) for name in NAMES}
    d.settle()
    frames = {name: d.frame(win) for name, win in wins.items()}
    main_frame = d.frame(main)
    screen = Geometry(0, 0, d.width, d.height)
    names = list(NAMES)
    for i, a in enumerate(names):
        g = frames[a]
        check(g.x >= 0 and g.y >= 0 and g.x + g.width <= screen.width and g.y + g.height <= screen.height,
              "palette %s is not on the screen: %r" % (a, g))
        check(not g.overlaps(main_frame), "palette %s %r covers the main window %r" % (a, g, main_frame))
        # The screen has room right of the window: the palettes stand there, next to it.
        right = main_frame.x + main_frame.width
        check(right <= g.x <= right + 40, "palette %s %r does not stand beside the main window %r" % (a, g, main_frame))
        for b in names[i + 1:]:
            check(not g.overlaps(frames[b]), "palettes %s %r and %s %r overlap" % (a, g, b, frames[b]))

    # Above the main window when it is active, and after it was made larger.
    def above():
        order = d.stacking()
        return all(order.index(w) > order.index(main) for w in wins.values() if w in order) and main in order
    d.activate(main)
    wait_for(above, what="the palettes above the active main window")
    g = d.geometry(main)
    d.run(["xdotool", "windowsize", str(main), str(g.width + 40), str(g.height + 30)], check_rc=True)
    wait_for(lambda: d.geometry(main).width == g.width + 40, what="the main window to grow")
    d.activate(main)
    wait_for(above, what="the palettes above the resized main window")

    # Dragged by its title bar as soon as the screen is still, with no pause after the program's
    # own placing: the palettes go along by the window's own offset. Only a place the program
    # asked for is taken for the window manager's answer, however soon or late it comes.
    d.settle()
    # The project placed the window high up: its title bar, by which it is dragged, stays on the
    # screen.
    check(d.frame(main).y >= 0, "the main window's title bar is above the screen: %r" % d.frame(main))
    before = {name: d.geometry(win) for name, win in wins.items()}
    start = d.geometry(main)
    d.drag_by_title(main, -60, 45)
    offset = wait_for(lambda: moved_by(start, d.geometry(main)), what="the main window to move")
    wait_for(lambda: all(moved_by(before[n], d.geometry(w)) == offset for n, w in wins.items()),
             what="the palettes to follow the main window by %r (now %r)" % (
                 offset, {n: d.geometry(w) for n, w in wins.items()}))

    # Moved by the window manager on request (xdotool windowmove): the same.
    d.settle()
    before = {name: d.geometry(win) for name, win in wins.items()}
    start = d.geometry(main)
    f = d.frame(main)
    d.run(["xdotool", "windowmove", str(main), str(f.x + 35), str(f.y + 25)], check_rc=True)
    offset = wait_for(lambda: moved_by(start, d.geometry(main)), what="the main window to move")
    wait_for(lambda: all(moved_by(before[n], d.geometry(w)) == offset for n, w in wins.items()),
             what="the palettes to follow the window manager's move by %r" % (offset,))

    # Resized and dragged at once: the program answers the resize by placing the window's content
    # again, and the drag that follows straight after is still the person's. The palettes go along
    # by the drag's offset however soon after the program's placing it comes.
    d.settle()
    before = {name: d.geometry(win) for name, win in wins.items()}
    g = d.geometry(main)
    d.run(["xdotool", "windowsize", str(main), str(g.width - 40), str(g.height - 30)], check_rc=True)
    wait_for(lambda: d.geometry(main).width == g.width - 40, what="the main window to shrink")
    start = d.geometry(main)
    d.drag_by_title(main, 50, 30)
    offset = wait_for(lambda: moved_by(start, d.geometry(main)), what="the main window to move")
    wait_for(lambda: all(moved_by(before[n], d.geometry(w)) == offset for n, w in wins.items()),
             what="the palettes to follow a drag right after a resize by %r (now %r)" % (
                 offset, {n: d.geometry(w) for n, w in wins.items()}))


run_test(test)
