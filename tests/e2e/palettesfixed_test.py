"""With the palettes-follow preference off, dragging the main window by its title bar moves the
main window only: the palettes stay where they are."""

import os

from desktop import check, moved_by, run_test, wait_for, SOURCE_DIR, seed_preferences

NAMES = ("Elements", "Options", "Space")


def test(d):
    # The application folder is seeded with the shipped preferences, the palettes-follow switch
    # ("3_flsnp") off.
    seed = seed_preferences(d, {"3_flsnp": "0"})
    d.start_app(os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"), seed=seed)
    main = d.main_window()
    wins = {name: d.wait_window("^%s$" % name) for name in NAMES}
    d.settle()
    # The project placed the window high up: its title bar, by which it is dragged, stays on the
    # screen.
    check(d.frame(main).y >= 0, "the main window's title bar is above the screen: %r" % d.frame(main))
    before = {name: d.geometry(win) for name, win in wins.items()}
    start = d.geometry(main)
    d.drag_by_title(main, -60, 45)
    wait_for(lambda: moved_by(start, d.geometry(main)), what="the main window to move")
    # The program has served the move once it has drawn what the move asked for and the screen
    # is still; the palettes must not have gone along by then.
    d.settle()
    d.activate(main)
    d.settle()
    after = {name: d.geometry(win) for name, win in wins.items()}
    check(after == before, "the palettes moved with the main window: %r, were %r" % (after, before))


run_test(test)
