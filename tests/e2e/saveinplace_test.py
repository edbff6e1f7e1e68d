""""Save" in the question about unsaved changes saves a project that has a file into that file, as
Ctrl+S does: no save dialog, no question about replacing the file. The sample is saved once with
Ctrl+S (a text project has no project file yet: the save dialog asks for one), then an edit (the
floor clicked and deleted) and Ctrl+N: Return (Save) in the question writes the edit into the file
and the new project follows. A second start on a copy of the saved project: an edit, Ctrl+Q and
Return in the question save in place and the program ends."""

import os
import shutil

from desktop import Geometry, check, quit_app, run_test, wait_for

BOX = "^Quorvel$"  # the message boxes and the file dialogs carry the program's name as their title


def read(path):
    with open(path, "rb") as f:
        return f.read()


def view_of(d, main):
    g = d.geometry(main)
    return Geometry(g.x + 10, g.y + 70, g.width - 230, g.height - 130)


def delete_floor(d, main):
    """The floor clicked in the view and deleted; waits until the view shows it gone."""
    view = view_of(d, main)
    start = d.screenshot(view)
    d.click(view.x + view.width // 2, view.y + view.height * 3 // 4)
    selected = wait_for(lambda: (lambda s: s if s.differing_pixels(start) > 2000 else None)(d.screenshot(view)),
                        what="the face's highlight")
    d.key("Delete")
    wait_for(lambda: d.screenshot(view).differing_pixels(selected) > 2000, what="the face to go")


def answer_save(d):
    """The question about the changes comes; Return answers Save. Then no other window of the
    program's title (a save dialog or a question about replacing) may follow."""
    box = d.wait_window(BOX)
    d.settle(box)
    d.activate(box)
    d.key("Return")  # Save, the question's default button
    d.wait_no_window(BOX)


def test(d):
    _, main = d.start_with_sample_copy()
    saved = os.path.join(d.workdir, "room1.qrv")
    d.key("ctrl+s")
    d.wait_window(BOX)
    d.type_text(saved)
    d.key("Return")
    wait_for(lambda: os.path.exists(saved), what="the project to be saved")
    d.wait_no_window(BOX)
    d.settle(main)
    copy = os.path.join(d.workdir, "room2.qrv")
    shutil.copy(saved, copy)
    before = read(saved)

    # File > New after an edit: Save writes into room1.qrv.
    delete_floor(d, main)
    d.key("ctrl+n")
    answer_save(d)
    wait_for(lambda: read(saved) != before, what="the edit to be saved into room1.qrv")
    wait_for(lambda: "room1" not in d.window_name(main), what="the new project")
    d.check_app_alive()
    check(not d.windows(BOX), "a save dialog or a question followed Save")
    quit_app(d, main)  # the new project has nothing to save

    # Quit after an edit: Save writes into room2.qrv and the program ends.
    before = read(copy)
    d.start_app(copy)
    main = d.main_window()
    d.activate(main)
    d.settle(main)
    delete_floor(d, main)
    d.key("ctrl+q")
    answer_save(d)
    wait_for(lambda: d.app.poll() is not None, what="the program to end after saving")
    check(d.app.returncode == 0, "the program ended with status %s" % d.app.returncode)
    check(read(copy) != before, "the edit was not saved into room2.qrv")
    out = d.app_output()
    for marker in ("ERROR: AddressSanitizer", "runtime error:"):
        check(marker not in out, "the sanitizer reported an error:\n" + out[-6000:])
    d.app = None


run_test(test)
