"""A power below 0 W typed in the catalogue manager, as a user does it: a photometric file imported
into the manager (Ctrl+I), -20 typed in its W/lamp field and Ctrl+S pressed. The store is refused
on the field, which keeps the focus with its text selected, so that the 0 typed next replaces it;
Ctrl+S then stores the luminaire with 0 W per lamp. The same for the W total field: -56 refused,
0 stored in its place."""

import os
import struct

from desktop import Geometry, check, run_test, wait_for
from catimport_test import NAME, catalogue_records, import_photometric, record_name, records, start_with_manager

LAMP_WATTS_FIELD = (900, 245)  # the W/lamp field, in the manager's client area
TOTAL_WATTS_FIELD = (1077, 245)  # the W total field beside it
WATTS_AT = 584  # the total power and the power of one lamp: two floats of the luminaire record


def powers(catalogue):
    """(total, lamp) power of the imported luminaire in the catalogue, or None while it is not there."""
    fields = lambda r: (record_name(r), struct.unpack_from("<ff", r, WATTS_AT))
    found = [p for name, p in catalogue_records(catalogue, fields) if name == NAME]
    return found[0] if found else None


def type_negative(d, mgr, g, field, digits):
    """Types minus digits over the whole of a field of the manager."""
    d.activate(mgr)
    d.click(g.x + field[0], g.y + field[1])
    d.key("ctrl+a")
    d.key("minus")  # xdotool would take a text starting with '-' for an option
    d.type_text(digits)


def refused(d, g, field):
    """Whether the field shows its text selected (in the selection's blue), as a refused field does."""
    shot = d.screenshot(Geometry(g.x + field[0] - 40, g.y + field[1] - 6, 80, 12))
    def selected(rgb):
        r, gr, b = rgb
        return b > 150 and b - r > 90 and gr > r
    return sum(selected(shot.pixel(x, y)) for x in range(shot.width) for y in range(shot.height)) > 40


def store_refused_then_zero(d, mgr, g, field, digits):
    """A negative power typed in the field and Ctrl+S: once the field shows its text selected (the
    store refused), 0 typed over it and Ctrl+S again."""
    type_negative(d, mgr, g, field, digits)
    d.key("ctrl+s")
    wait_for(lambda: refused(d, g, field), what="the field refused with its text selected")
    d.type_text("0")
    d.key("ctrl+s")


def test(d):
    photometric, mgr, g = start_with_manager(d)
    catalogue = os.path.join(d.appdir, "data", "catalogues", "Demonstration.srg")
    before = records(catalogue)
    check(NAME not in [r[0] for r in before], "the catalogue holds the luminaire already")
    import_photometric(d, mgr, photometric)

    # -20 W a lamp: Ctrl+S is refused on the field, whose text is selected; 0 typed over it stores.
    store_refused_then_zero(d, mgr, g, LAMP_WATTS_FIELD, "20")
    stored = wait_for(lambda: powers(catalogue), what="the luminaire stored")
    check(stored == (40.0, 0.0), "stored with %r W (total, lamp), not 40 W and 0 W a lamp" % (stored,))
    check(len(records(catalogue)) == len(before) + 1, "the catalogue holds %d luminaires" % len(records(catalogue)))

    # -56 W in all: refused the same way; 0 stored over the record of the same name.
    store_refused_then_zero(d, mgr, g, TOTAL_WATTS_FIELD, "56")
    wait_for(lambda: powers(catalogue) == (0.0, 0.0), what="the luminaire stored again with 0 W in all")
    check(len(records(catalogue)) == len(before) + 1, "the catalogue holds %d luminaires" % len(records(catalogue)))
    d.key("Escape")
    d.wait_no_window("^Luminaire Catalogues$")


if __name__ == "__main__":
    run_test(test)
