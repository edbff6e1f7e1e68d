"""The site dialog (Options > Settings > Site, Date and Sun…) says which way north lies in the
model, and says it again when the latitude crosses the equator. The dialog's texts are read as a
user copies them: Tab goes from one field or text to the next, Ctrl+A and Ctrl+C copy the one
that has the keyboard. For the office sample (latitude 41.90, north of the equator) a text says
north lies towards -y, +y pointing south; the latitude typed as -33.90 and left with Tab, the text
says north lies towards +y."""

from desktop import check, menu_by_keys, run_test, tab_texts

TITLE = "^Site, date and sun$"
STOPS = 30  # more than the dialog's fields, lists and texts


def texts(d, win, until=None):
    """The texts met going round the dialog with Tab, in order (the dialog opens with the keyboard
    in a field with a text); stops at the first one for which until is true."""
    return tab_texts(d, win, until, STOPS)


def north_text(d, win):
    found = texts(d, win, lambda t: t.startswith("North"))
    check(found[-1].startswith("North"), "no text of the dialog says where north lies; met: %r" % found)
    return found[-1]


def test(d):
    d.clipboard()  # skips the test when the clipboard cannot be read
    _, main = d.start_with_sample_copy()
    menu_by_keys(d, main, "Options", ("s", "s"))  # Settings, then Site, Date and Sun…
    win = d.wait_window(TITLE)
    d.settle(win)

    text = north_text(d, win)
    print("north of the equator: %r" % text)
    check("towards -y" in text and "+y points south" in text,
          "north of the equator the dialog says %r, not that north lies towards -y" % text)

    # South of the equator: the latitude field, found by its text, gets -33.90.
    found = texts(d, win, lambda t: t == "41.90")
    check(found[-1] == "41.90", "no field shows the latitude 41.90; met: %r" % found)
    d.key("minus")  # xdotool would take a text starting with '-' for an option
    d.type_text("33.90")
    d.key("Tab")  # leaves the field: the program takes the latitude before the next copy
    text = north_text(d, win)
    print("south of the equator: %r" % text)
    check("towards +y" in text, "south of the equator the dialog says %r, not that north lies towards +y" % text)

    d.key("Escape")
    d.wait_no_window(TITLE)


run_test(test)
