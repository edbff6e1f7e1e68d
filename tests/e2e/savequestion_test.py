"""The question before unsaved changes would be lost: after an edit, Ctrl+Q asks whether to save
them (its buttons "Save", "Don't Save" and "Cancel", seen on the screenshot save_question.png;
their titles and roles are checked where the alert is made), and Esc is Cancel: the program stays
with its edit. The question's text is read as a user copies it (Tab to it, Ctrl+A, Ctrl+C)."""

from desktop import Geometry, check, run_test, select_floor, wait_for

BOX = "^Quorvel$"  # the message boxes carry the program's name as their title


def test(d):
    d.clipboard()  # skips the test when the clipboard cannot be read
    _, main = d.start_with_sample_copy()
    g = d.geometry(main)
    view = Geometry(g.x + 10, g.y + 70, g.width - 230, g.height - 130)
    start = d.screenshot(view)
    # An edit: the floor selected with a click and deleted.
    selected = select_floor(d, view, start)
    d.key("Delete")
    wait_for(lambda: d.screenshot(view).differing_pixels(selected) > 2000, what="the face to go")

    d.key("ctrl+q")
    box = d.wait_window(BOX)
    d.settle(box)
    d.save_screenshot("save_question.png")  # its buttons: Save, Don't Save, Cancel
    text = d.message_text(box)
    check("save the changes to this project before quitting" in text,
          "the question does not ask about saving the changes:\n%s" % text)
    d.activate(box)
    d.key("Escape")
    d.wait_no_window(BOX)
    # Esc is Cancel: the program stays, with its edit.
    d.settle(main)
    d.check_app_alive()
    check(not d.windows(BOX), "the question came back after Cancel")
    check(d.screenshot(view).differing_pixels(start) > 200, "the edit is gone after Cancel")


run_test(test)
