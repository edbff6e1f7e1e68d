"""The catalogue manager's import of a folder of photometric files, as a user does it: the manager
opened from the Options menu by keyboard, Ctrl+Shift+I, the folder's name typed in the folder
chooser, the Import Options confirmed with Return. The folder holds a good IES file beside a stray
text file and a EULUMDAT file its reader refuses (symmetry indicator 5): the import goes through to
its end without a message box on the way (the good luminaire is already stored in the catalogue
when the first box shows), and then one message box follows, the list of the files passed over
(its text is checked by the catalogue manager's unit tests), and no other."""

import os
import shutil

from desktop import check, run_test, wait_for, SOURCE_DIR, seed_preferences
from catimport_test import open_manager, records

PHOTOMETRY = os.path.join(SOURCE_DIR, "tests", "data", "photometry")
STRAY = "notes.txt"
REFUSED = "bad-isym5.ldt"
GOOD = "lm63-2019.ies"
PROGRESS_SIZE = (440, 150)

# The demonstration catalogue current, and the progress window closing by itself (no
# confirmation to wait for).
PREFERENCES = {"F_sgnam": "Demonstration.srg", "G_cnfrm": "0"}


def message_boxes(d, others):
    """The message boxes shown since others were listed: new windows bearing the program's name
    that are not the progress window (of its fixed size)."""
    boxes = []
    for w in d.windows("^Quorvel$"):
        g = d.geometry(w)
        if w not in others and (g.width, g.height) != PROGRESS_SIZE:
            boxes.append(w)
    return boxes


def import_folder(d, folder):
    """Ctrl+Shift+I in the catalogue manager: the folder chooser, the folder's name typed, then the
    import's options taken with Return. Returns the program's windows just before that Return."""
    others = set(d.windows())
    d.key("ctrl+shift+i")
    chooser = wait_for(lambda: [w for w in d.windows() if w not in others],
                       what="the folder chooser")[0]
    d.settle(chooser)
    d.type_text(folder)
    d.key("Return")
    options = d.wait_window("^Import Options$")
    d.settle(options)
    d.activate(options)
    others = set(d.windows())
    d.key("Return")
    d.wait_no_window("^Import Options$")
    return others


def test(d):
    folder = os.path.join(d.workdir, "photometry")
    os.makedirs(folder)
    shutil.copyfile(os.path.join(PHOTOMETRY, GOOD), os.path.join(folder, GOOD))
    shutil.copyfile(os.path.join(PHOTOMETRY, REFUSED), os.path.join(folder, REFUSED))
    with open(os.path.join(folder, STRAY), "w") as f:
        f.write("Shopping list\nmilk\nbread\n")

    d.start_app(os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"), seed=seed_preferences(d, PREFERENCES))
    main = d.main_window()
    d.settle(main)
    mgr = open_manager(d, main)
    d.settle(mgr)
    catalogue = os.path.join(d.appdir, "data", "catalogues", "Demonstration.srg")
    before = records(catalogue)

    others = import_folder(d, folder)

    # The first message box comes when the import has ended: the catalogue already holds the good
    # luminaire. A box for the stray or the refused file would have stopped the import before.
    box = wait_for(lambda: message_boxes(d, others), timeout=120, what="a message after the import's options")[0]
    stored = records(catalogue)
    check(len(stored) == len(before) + 1,
          "a message box showed while the import was going on (the catalogue holds %d luminaires, not %d)"
          % (len(stored), len(before) + 1))
    d.settle(box)
    d.save_screenshot("passed_over.png")
    d.activate(box)
    d.key("Return")
    wait_for(lambda: not message_boxes(d, others), what="the message to close")

    # No other message follows: a second box would come as the first closes, before the program
    # takes the Esc that closes the manager (and would keep the manager open, being modal).
    d.activate(mgr)
    d.key("Escape")
    wait_for(lambda: message_boxes(d, others) or not d.windows("^Luminaire Catalogues$"),
             what="the manager to close")
    check(not message_boxes(d, others), "a second message box after the import's list")
    d.check_app_alive()


if __name__ == "__main__":
    run_test(test)
