"""A text project named on the command line names the main window, as File > Open does: its file
name, "-" and the active layer's name."""

import os

from desktop import Failure, run_test, wait_for, SOURCE_DIR


def test(d):
    d.start_app(os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"))
    main = d.main_window()
    # The window shows before the project is read: its title follows once it is.
    expected = "office.txt-Layer 0"
    try:
        wait_for(lambda: d.window_name(main) == expected, what="the title %r" % expected)
    except Exception:
        raise Failure("the main window is titled %r, not %r" % (d.window_name(main), expected))


run_test(test)
