"""A picture sequence exported as a user makes it, into a folder where one frame cannot be written:
File > Export, a name ending in ".pcs" typed in the file dialog (the picture sequence's format),
the sequence dialog given 3 steps and confirmed. The second frame's name is taken by a folder, so
that frame cannot be written: the first and the third are written, and one message box says how
many pictures were not written, of how many, and why (before, the frame was passed over in
silence). After OK the program goes on."""

import os

from desktop import check, menu_by_keys, run_test, wait_for

BOX = "^Quorvel$"  # the file dialog and the message boxes carry the program's name as their title
SEQUENCE = "^Picture sequence$"


def test(d):
    d.clipboard()  # skips the test when the clipboard cannot be read
    _, main = d.start_with_sample_copy()
    out = os.path.join(d.workdir, "frames")
    # Frame k is written beside the chosen name as "seq.pcsK.jpg", K in three digits.
    os.makedirs(os.path.join(out, "seq.pcs001.jpg"))

    menu_by_keys(d, main, "File", ("e",))
    dialog = d.wait_window(BOX)
    d.settle(dialog)
    d.key("ctrl+a")
    d.type_text(os.path.join(out, "seq.pcs"))
    d.key("Return")
    d.wait_no_window(BOX)

    # The angle step has the keys; the number of steps is the next field.
    sequence = d.wait_window(SEQUENCE)
    d.settle(sequence)
    d.key("Tab", "ctrl+a")
    d.type_text("3")
    d.key("Return")
    d.wait_no_window(SEQUENCE)

    box = d.wait_window(BOX)
    d.settle(box)
    check(len(d.windows(BOX)) == 1, "more than one message box at once")
    text = d.message_text(box)
    check("Pictures not written: 1 of 3." in text, "the box does not count the picture not written:\n%s" % text)
    check("folder" in text, "the box does not say why (a folder holds the name):\n%s" % text)
    for k in (0, 2):
        frame = os.path.join(out, "seq.pcs%03d.jpg" % k)
        check(os.path.isfile(frame) and os.path.getsize(frame) > 0, "frame %d was not written" % k)
    check(not os.path.exists(os.path.join(out, "seq.pcs003.jpg")), "a fourth frame was written")
    d.key("Return")
    d.wait_no_window(BOX)
    d.settle(main)
    d.check_app_alive()


run_test(test)
