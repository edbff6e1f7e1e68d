"""The catalogue manager keeps a round luminous opening, as a user stores one: the sample downlight
whose IES file gives a round opening 15 cm across (width and length -0.15 m) imported into the
manager (Ctrl+I, its name typed in the import dialog) and stored with Ctrl+S. The stored record
keeps the opening round (-15, 15 cm), not a strip 1 cm wide."""

import os
import shutil
import struct

from desktop import check, run_test, wait_for, SOURCE_DIR, seed_preferences
from catimport_test import catalogue_records, import_photometric, open_manager, record_name

FIXTURE = os.path.join(SOURCE_DIR, "resources", "samples", "downlight-lambertian.ies")
NAME_START = "Quorvel sample luminaires - QS-DL-2000"
LUMINOUS_AT = 848  # lsizeX, lsizeY, lsizeZ: three floats


def luminaires(path):
    """(name, luminous size) of every luminaire of a catalogue."""
    return catalogue_records(path, lambda r: (record_name(r), struct.unpack_from("<fff", r, LUMINOUS_AT)))


def test(d):
    seed = seed_preferences(d, {"F_sgnam": "Demonstration.srg"})
    photometric = os.path.join(d.workdir, "downlight-lambertian.ies")
    shutil.copyfile(FIXTURE, photometric)
    d.start_app(os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"), seed=seed)
    main = d.main_window()
    d.settle(main)
    mgr = open_manager(d, main)
    d.settle(mgr)
    catalogue = os.path.join(d.appdir, "data", "catalogues", "Demonstration.srg")
    before = luminaires(catalogue)
    check(len(before) >= 8 and not any(n.startswith(NAME_START) for n, _ in before),
          "the catalogue holds %d luminaires" % len(before))

    import_photometric(d, mgr, photometric)
    d.key("ctrl+s")
    stored = wait_for(lambda: (lambda r: r if len(r) == len(before) + 1 else None)(luminaires(catalogue)),
                      what="the imported downlight stored by Ctrl+S")
    sizes = [s for n, s in stored if n.startswith(NAME_START)]
    check(len(sizes) == 1, "the stored names: %r" % [n for n, _ in stored])
    check(sizes[0] == (-15.0, 15.0, 0.0),
          "the stored luminous size %r (the file gives a round opening 15 cm across: -15, 15, 0)" % (sizes[0],))
    d.key("Escape")
    d.wait_no_window("^Luminaire Catalogues$")


if __name__ == "__main__":
    run_test(test)
