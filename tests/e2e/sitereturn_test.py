"""Return presses OK in the Site, date and sun dialog from its text fields too, as in the other
dialogs: the fields whose value the dialog takes at once (day, hour, latitude: the sun is worked
out again from them) take what was typed, and the dialog closes with it. On a copy of the office
sample, Options > Settings > Site, Date and Sun…, the keyboard is taken to a field (found by its
text, going round the dialog with Tab and copying each text as a user copies it), a value typed
over it and Return pressed once: the dialog closes. Opened again, the dialog shows the value typed:
the day 21 typed over as 3, then the hour 12.00 as 10.30. The latitude (41.90 typed over as 45.5)
closes the dialog with Return too; the sample names no city, and the dialog shows the latitude of
the places file's first record whenever it opens on a project without a city."""

from desktop import menu_by_keys, run_test, tab_to_text, wait_for

TITLE = "^Site, date and sun$"


def open_dialog(d, main):
    d.activate(main)
    menu_by_keys(d, main, "Options", ("s", "s"))  # Settings, then Site, Date and Sun…
    win = d.wait_window(TITLE)
    wait_for(lambda: d.active_window() == win, what="the dialog to be active")
    d.settle(win)
    return win


def test(d):
    d.clipboard()  # skips the test when the clipboard cannot be read
    _, main = d.start_with_sample_copy()
    for shown, typed, then in (("21", "3", "3"), ("12.00", "10.30", "10.30"), ("41.90", "45.5", None)):
        win = open_dialog(d, main)
        tab_to_text(d, win, shown)
        d.type_text(typed)
        d.key("Return")
        wait_for(lambda: not d.windows(TITLE), what="Return in the field showing %s to close the dialog" % shown)
        if then is None:
            continue
        win = open_dialog(d, main)
        tab_to_text(d, win, then)
        d.key("Escape")
        d.wait_no_window(TITLE)


run_test(test)
