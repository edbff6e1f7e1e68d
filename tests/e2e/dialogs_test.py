"""Modal dialogs opened again and again under a window manager: each opening shows the dialog, at
the same size as the first time, owned by the main window (WM_TRANSIENT_FOR), and the palettes are
owned by the main window too."""

import os
import sys

from desktop import Geometry, check, run_test, wait_for, SOURCE_DIR

OPENINGS = 4


def menu_item(d, main, menu_keys, letter):
    """Opens a menu of the main window with its keys (Alt and its letter), waits until it is on the
    screen, and chooses the item with the letter."""
    g = d.geometry(main)
    below_bar = Geometry(g.x, g.y + 24, min(g.width, 500), 300)
    closed = d.screenshot(below_bar)
    d.key(menu_keys)
    wait_for(lambda: d.screenshot(below_bar).data != closed.data, what="the menu to open")
    d.key(letter)


def open_and_close(d, main, open_dialog, title, stands_in=False):
    """Opens and closes a window several times. A dialog is owned by the main window; a window that
    stands in for the main window while it is open (the 3D view) is owned by no window, the main
    window being hidden meanwhile, and shown again once it is closed."""
    sizes = []
    places = []
    for i in range(OPENINGS):
        wait_for(lambda: d.is_viewable(main), what="the main window to be shown")
        d.activate(main)
        open_dialog()
        win = d.wait_window(title)
        wait_for(lambda: d.is_viewable(win), what="%s to be shown" % title)
        g = d.geometry(win)
        owner = d.transient_for(win)
        if stands_in:
            check(owner is None, "%s opening %d: transient for %s, a hidden window" % (title, i + 1, owner))
            wait_for(lambda: not d.is_viewable(main), what="the main window to be hidden")
            d.activate(win)
        else:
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
    # The program fits its main window to the screen and the palettes beside it once shown.
    d.settle()
    places = {name: d.geometry(win) for name, win in palettes.items()}

    open_and_close(d, main, lambda: d.key("ctrl+k"), "^Calculation settings$")
    # Edit > Selection Filter… opens its window "Selection Filter"; View > 3D View the 3D view, which hides
    # the main window while it is open: each menu and item by its underlined letter.
    open_and_close(d, main, lambda: menu_item(d, main, "alt+e", "f"), "^Selection Filter$")
    open_and_close(d, main, lambda: menu_item(d, main, "alt+v", "3"), "^3D View$", stands_in=True)
    # The property buttons ("i") of the elements palette open the element dialogs.
    elements = palettes["Elements"]
    def click_button(y):
        # The palettes come back when a dialog closes, framed anew by the window manager: the
        # click waits until the palette stands at its place again.
        wait_for(lambda: d.geometry(elements) == places["Elements"], what="the elements palette at its place")
        d.click_in(elements, 78, y)
    for row, title in ((0, "^Face$"), (3, "^Hole$"), (4, "^Luminaire$"), (5, "^Object$"), (6, "^Line$")):
        y = 30 + row * 32
        open_and_close(d, main, lambda: click_button(y), title)

    d.settle()
    for name, win in palettes.items():
        check(d.is_viewable(win), "palette %s is not shown after the dialogs" % name)
        check(d.geometry(win) == places[name], "palette %s moved from %r to %r" % (name, places[name], d.geometry(win)))


run_test(test)
