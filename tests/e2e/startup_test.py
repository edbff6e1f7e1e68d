"""The program starts under a window manager with its main window and its three palettes shown,
and its File menu opens with a click."""

from desktop import check, run_test, wait_for, SOURCE_DIR
import os


def test(d):
    d.start_app(os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"))
    main = d.main_window()
    for name in ("Elements", "Options", "Space"):
        d.wait_window("^%s$" % name)
    g = d.geometry(main)
    check(g.width > 300 and g.height > 200, "main window too small: %r" % g)
    before = d.settle(main)
    d.activate(main)
    # "File" is the first entry of the menu bar, just below the top left corner of the client area.
    d.click_in(main, 18, 10)
    wait_for(lambda: d.screenshot(g).data != before.data, what="the File menu to open")
    d.key("Escape")


run_test(test)
