"""A save that runs out of memory says so. The program runs with the test builds' fault that makes
every save run out of memory once its temporary file is made (a sanitised program cannot start
under an address-space limit). Ctrl+S on a copy of the sample asks for a file name (a text project
has no project file yet); once the name is typed, the message box says that memory ran out, not
that the disk refused the write; OK closes it, and neither the file nor a temporary file is left in
the folder. The program goes on."""

import os

from desktop import check, run_test, wait_for

BOX = "^Quorvel$"  # the message boxes and the file dialogs carry the program's name as their title


def test(d):
    d.clipboard()  # skips the test when the clipboard cannot be read
    d.env["QUORVEL_TEST_FAULT"] = "save"
    _, main = d.start_with_sample_copy()
    before = sorted(os.listdir(d.workdir))
    saved = os.path.join(d.workdir, "room.qrv")
    d.key("ctrl+s")
    dialog = d.wait_window(BOX)
    d.settle(dialog)
    d.type_text(saved)
    d.key("Return")
    # The save dialog goes and the message box comes, under the same title.
    box = wait_for(lambda: next((w for w in d.windows(BOX) if w != dialog), None), what="the message box")
    d.settle(box)
    text = d.message_text(box)
    check("not enough memory" in text, "the box does not say that memory ran out:\n%s" % text)
    check("disk refused" not in text, "the box blames the disk:\n%s" % text)
    d.key("Return")
    d.wait_no_window(BOX)
    d.check_app_alive()
    left = [n for n in os.listdir(d.workdir) if n not in before and n != "quorvel.log"]
    check(not os.path.exists(saved), "the failed save left %s" % saved)
    check(not [n for n in left if ".saving-" in n], "a temporary file was left: %s" % left)
    d.activate(main)
    d.settle(main)
    d.check_app_alive()


run_test(test)
