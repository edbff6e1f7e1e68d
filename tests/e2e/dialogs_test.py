"""Modal dialogs opened again and again under a window manager: each opening shows the dialog, at
the same size as the first time, owned by the main window (WM_TRANSIENT_FOR), and the palettes are
owned by the main window too."""

import os
import sys

from desktop import check, run_test, SOURCE_DIR

OPENINGS = 4


def open_and_close(d, main, open_dialog, title):
    sizes = []
    places = []
    for i in range(OPENINGS):
        d.activate(main)
        open_dialog()
        win = d.wait_window(title, timeout=30)
        g = d.geometry(win)
        owner = d.transient_for(win)
        check(owner == main, "%s opening %d: transient for %s, not the main window %d" % (title, i + 1, owner, main))
        sizes.append((g.width, g.height))
        places.append((g.x, g.y))
        d.key("Escape")
        d.wait_no_window(title)
    check(len(set(sizes)) == 1, "%s changes size from one opening to the next: %s" % (title, sizes))
    # Opened again where it was closed (its place is remembered from the second opening on).
    check(len(set(places[1:])) == 1, "%s moves from one opening to the next: %s" % (title, places))
    print("%s: %dx%d, %d openings" % (title, sizes[0][0], sizes[0][1], OPENINGS))


def test(d):
    d.start_app(os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"))
    main = d.main_window()
    palettes = {name: d.wait_window("^%s$" % name) for name in ("Elements", "Options", "Space")}
    for name, win in palettes.items():
        check(d.transient_for(win) == main, "palette %s is not owned by the main window" % name)
    places = {name: d.geometry(win) for name, win in palettes.items()}

    open_and_close(d, main, lambda: d.key("ctrl+k"), "^Calculation settings$")
    # The property buttons ("i") of the elements palette open the element dialogs.
    elements = palettes["Elements"]
    for row, title in ((0, "^Face$"), (3, "^Hole$"), (4, "^Luminaire$"), (5, "^Object$"), (6, "^Line$")):
        y = 30 + row * 32
        open_and_close(d, main, lambda: d.click_in(elements, 78, y), title)

    for name, win in palettes.items():
        check(d.is_viewable(win), "palette %s is not shown after the dialogs" % name)
        check(d.geometry(win) == places[name], "palette %s moved from %r to %r" % (name, places[name], d.geometry(win)))


run_test(test)
