"""The catalogue manager's import of a photometric file, as a user does it: the manager opened from
the Options menu by keyboard, a luminaire of the demonstration catalogue clicked in the list, the
file chosen in the import dialog (Ctrl+I, its name typed), then stored (the Store button). Right after the
import no row of the list is highlighted (the luminaire clicked before is not the one shown); after
the store the new row is. The stored luminaire has the file's lamp (a compact TC-L of 3000 K, from
its designation and colour code "TC-L 36W/830") and its name and lamp as the file writes them."""

import os
import shutil
import struct

from desktop import check, run_test, wait_for, SOURCE_DIR, seed_preferences

FIXTURE = os.path.join(SOURCE_DIR, "tests", "data", "photometry", "compact-accented.ies")
NAME = "Lumière S.A. - LS-36 - Façade röhre - TC-L 36W/830"
# The catalogue list inside the manager's client area: a column right of the names, and the rows.
LIST_X, LIST_TOP, LIST_BOTTOM = 640, 76, 416
FIRST_ROW_Y = 85
STORE_BUTTON = (498, 21)  # the Store Luminaire button, in the manager's top row

# The stored luminaire record: its name, lamp family code and colour temperature, and lamp model.
RECORD = 1192 + 36 * 181 * 4
SPECTRUM_AT, MODEL_AT = 344, 428


def highlighted_band(shot):
    """The rows (first and last pixel row, client coordinates) of the list painted in the selection
    colour, or None."""
    def selected(rgb):  # the selection's blue, from its darker edges to its middle
        r, g, b = rgb
        return b > 150 and b - r > 90 and g > r
    ys = [y for y in range(LIST_TOP, LIST_BOTTOM) if selected(shot.pixel(LIST_X, y))]
    return (ys[0], ys[-1]) if ys else None


def catalogue_records(path, fields):
    """fields(record) of every luminaire record of a catalogue, in file order."""
    with open(path, "rb") as f:
        data = f.read()
    first = data.find(b"ACME")
    return [fields(data[start:start + RECORD]) for start in range(first, len(data) - RECORD + 1, RECORD)]


def record_name(r):
    """The luminaire name of a catalogue record."""
    return r[:64].split(b"\0")[0].decode("mac_roman")


def records(path):
    """(name, lamp family, colour temperature, lamp model) of every luminaire of a catalogue."""
    def fields(r):
        spectrum, kelvin = struct.unpack_from("<ii", r, SPECTRUM_AT)
        return (record_name(r), spectrum, kelvin, r[MODEL_AT:MODEL_AT + 64].split(b"\0")[0].decode("mac_roman"))
    return catalogue_records(path, fields)


def import_photometric(d, mgr, path):
    """Imports the photometric file at path into the catalogue manager mgr with Ctrl+I and its file
    chooser; returns the manager's picture once it is still."""
    d.key("ctrl+i")
    chooser = d.wait_window("photometric file")
    d.settle(chooser)
    d.type_text(path)
    d.key("Return")
    d.wait_no_window("photometric file")
    return d.settle(mgr)


def open_manager(d, main):
    d.open_bar_menu(main, 5)  # Options
    d.key("l")  # Luminaire Catalogues…
    return d.wait_window("^Luminaire Catalogues$")


def start_with_manager(d):
    """Starts the program on the office sample with the seeded catalogues, and a copy of the
    photometric fixture in the test's folder; opens the catalogue manager and waits for it to
    settle. Returns the copy's path, the manager's window and its geometry."""
    seed = seed_preferences(d, {"F_sgnam": "Demonstration.srg"})  # the demonstration catalogue current
    photometric = os.path.join(d.workdir, "compact-accented.ies")
    shutil.copyfile(FIXTURE, photometric)  # the test's own copy, beside its other files
    d.start_app(os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"), seed=seed)
    main = d.main_window()
    d.settle(main)
    mgr = open_manager(d, main)
    g = d.geometry(mgr)
    d.settle(mgr)
    return photometric, mgr, g


def test(d):
    photometric, mgr, g = start_with_manager(d)

    # Row 1 clicked gives the row height; then row 4, the luminaire shown before the import.
    d.click(g.x + 300, g.y + FIRST_ROW_Y)
    top1, bottom1 = wait_for(lambda: highlighted_band(d.screenshot(g)), what="row 1 highlighted")
    height = bottom1 - top1 + 1
    check(8 <= height <= 40, "a row of %d pixels" % height)
    d.click(g.x + 300, g.y + top1 + 3 * height + height // 2)
    wait_for(lambda: highlighted_band(d.screenshot(g)) == (top1 + 3 * height, bottom1 + 3 * height),
             what="row 4 highlighted")
    d.settle(mgr)

    catalogue = os.path.join(d.appdir, "data", "catalogues", "Demonstration.srg")
    before = records(catalogue)
    check(len(before) >= 8 and NAME not in [r[0] for r in before], "the catalogue holds %d luminaires" % len(before))

    shot = import_photometric(d, mgr, photometric)
    d.save_screenshot("imported.png")
    check(highlighted_band(d.screenshot(g)) is None,
          "a row of the list stays highlighted after the import: %r" % (highlighted_band(shot),))

    # Stored with the Store Luminaire button: the catalogue gains the luminaire, in name order, and
    # its row is highlighted.
    d.click(g.x + STORE_BUTTON[0], g.y + STORE_BUTTON[1])
    stored = wait_for(lambda: (lambda r: r if len(r) == len(before) + 1 else None)(records(catalogue)),
                      what="the luminaire stored in the catalogue")
    names = [r[0] for r in stored]
    check(NAME in names, "the stored names: %r" % names)
    row = names.index(NAME)
    check(names == sorted(names, key=lambda n: n.encode("mac_roman")), "the catalogue out of name order")
    wait_for(lambda: highlighted_band(d.screenshot(g)) == (top1 + row * height, bottom1 + row * height),
             what="the stored row %d highlighted" % (row + 1))
    d.save_screenshot("stored.png")
    name, spectrum, kelvin, model = stored[row]
    check((spectrum, kelvin, model) == (3, 3000, "TC-L 36W/830"),
          "the stored lamp: family %d, %d K, model %r (the file says TC-L 36W/830)" % (spectrum, kelvin, model))
    d.key("Escape")
    d.wait_no_window("^Luminaire Catalogues$")


if __name__ == "__main__":
    run_test(test)
