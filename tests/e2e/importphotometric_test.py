"""File > Import of a photometric file through the window system: the program reads no luminaire
into the model from File > Import, and says so instead of doing nothing: a message box names the
file's format and where luminaires are imported (a luminaire catalogue). The model is left as it
was (the project is not marked changed: its title keeps no mark)."""

import os
import shutil

from desktop import check, run_test, wait_for, SOURCE_DIR

BOX = "^Quorvel$"  # the file dialog and the message boxes carry the program's name as their title
FIXTURE = os.path.join(SOURCE_DIR, "tests", "data", "photometry", "lm63-2019.ies")


def test(d):
    d.clipboard()  # skips the test when the clipboard cannot be read
    photometric = os.path.join(d.workdir, "downlight.ies")
    shutil.copyfile(FIXTURE, photometric)
    _, main = d.start_with_sample_copy()
    title = d.window_name(main)

    others = set(d.windows())
    d.key_changing("alt+f", d.menu_area(main), "the File menu to open")
    d.key("i")
    chooser = wait_for(lambda: [w for w in d.windows(BOX) if w not in others],
                       what="the file dialog of File > Import")[0]
    d.settle(chooser)
    d.type_text(photometric)
    d.key("Return")

    # The chooser gives way to a message box (a new window of the program's name).
    def message():
        boxes = [w for w in d.windows(BOX) if w not in others and w != chooser]
        return boxes[0] if boxes else None
    box = wait_for(message, what="a message after choosing a photometric file in File > Import")
    d.settle(box)
    text = d.message_text(box)
    check("photometric file (IES)" in text, "the message does not say it is a photometric file:\n%s" % text)
    check("Luminaire Catalogues" in text and "Import Photometric File" in text,
          "the message does not say where luminaires are imported:\n%s" % text)
    d.activate(box)
    d.key("Return")
    wait_for(lambda: message() is None, what="the message to close")
    check(d.window_name(main) == title, "the project's title changed: %r, was %r" % (d.window_name(main), title))
    d.check_app_alive()


run_test(test)
