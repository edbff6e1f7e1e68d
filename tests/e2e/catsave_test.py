"""The catalogue manager's store key, as a user does it: a photometric file imported into the
manager (Ctrl+I, its name typed in the import dialog), then stored with Ctrl+S, never touching the
Store button; then the luminaire renamed in its name field and Ctrl+S pressed with the focus still
in that field, which stores it again under the new name; then a third name ended with Return,
which leaves the manager open with the name typed, and Ctrl+S. Every store adds its row to the
catalogue file, in name order."""

import os

from desktop import check, run_test, wait_for
from catimport_test import NAME, import_photometric, records, start_with_manager

NAME_FIELD = (1000, 21)  # the luminaire's name field, right of the Store button's row
RENAMED = "Quorvel test luminaire stored by Ctrl+S"
RETURNED = "Quorvel test luminaire named with Return"


def grown_by(catalogue, before, count):
    """The catalogue's records once it holds count more than before, else None."""
    now = records(catalogue)
    return now if len(now) == len(before) + count else None


def test(d):
    photometric, mgr, g = start_with_manager(d)
    catalogue = os.path.join(d.appdir, "data", "catalogues", "Demonstration.srg")
    before = records(catalogue)
    names = [r[0] for r in before]
    check(len(before) >= 8 and NAME not in names and RENAMED not in names,
          "the catalogue holds %d luminaires" % len(before))

    import_photometric(d, mgr, photometric)

    # Ctrl+S stores the imported luminaire, as the Store button does.
    d.key("ctrl+s")
    stored = wait_for(lambda: grown_by(catalogue, before, 1),
                      what="the imported luminaire stored by Ctrl+S")
    names = [r[0] for r in stored]
    check(NAME in names, "the stored names: %r" % names)
    d.settle(mgr)
    d.save_screenshot("stored.png")

    # A new name typed in the name field, and Ctrl+S with the focus still in it: the fields are
    # read back and the luminaire is stored under the new name beside the first. The manager is
    # made the active window first: a click that has the window manager focus it goes ahead of
    # the keys only once the window manager has taken it, and on a busy machine the first keys
    # went to the window that had the focus before.
    d.activate(mgr)
    d.click(g.x + NAME_FIELD[0], g.y + NAME_FIELD[1])
    d.key("ctrl+a")
    d.type_text(RENAMED)
    d.key("ctrl+s")
    again = wait_for(lambda: grown_by(catalogue, before, 2),
                     what="the renamed luminaire stored by Ctrl+S")
    names = [r[0] for r in again]
    check(NAME in names and RENAMED in names, "the stored names: %r" % names)
    check(names == sorted(names, key=lambda n: n.encode("mac_roman")), "the catalogue out of name order")

    # Another name typed and ended with Return: the manager stays open with the name in the field
    # (the OK button would close it and drop what was typed), and Ctrl+S stores it.
    d.activate(mgr)
    d.click(g.x + NAME_FIELD[0], g.y + NAME_FIELD[1])
    d.key("ctrl+a")
    d.type_text(RETURNED)
    d.key("Return")
    d.key("ctrl+s")
    # The program takes the keys in order: once Ctrl+S has stored, Return has been taken.
    third = wait_for(lambda: grown_by(catalogue, before, 3) or not d.windows("^Luminaire Catalogues$"),
                     what="the name ended with Return stored by Ctrl+S")
    check(d.windows("^Luminaire Catalogues$"), "Return in the name field closed the manager")
    check(RETURNED in [r[0] for r in third], "the stored names: %r" % [r[0] for r in third])
    d.key("Escape")
    d.wait_no_window("^Luminaire Catalogues$")


run_test(test)
