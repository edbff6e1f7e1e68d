"""The tunnel dialog explains a refused luminance as soon as it is typed: on the Parameters tab a
transition end of 2 cd/m2 (below the interior's 4) and one of 8 cd/m2 (above the start of the
transition curve, 0.407 Lth) each bring a message the moment the keyboard leaves the field, and the
dialog stays open; a transition end on the interior level brings none.

The dialog is opened from the Projects menu with the keyboard (F10, then Left to the last menu),
the Parameters tab reached with Ctrl+Tab, and the field found on the screen: the text fields of
the tab's left column, from the top, are q0, gradient, speed, stopping distance, Latm, interior and
transition end."""

import os

from desktop import Failure, PALETTES, changed_from, check, left_column_fields, run_test, wait_for, SOURCE_DIR

TRANSITION_END = 6  # its place among the left column's text fields, from 0
PROJECTS_TUNNEL = 4  # the Tunnel item's place in the Projects menu, from 0


def alert_windows(d, before):
    return [w for w in d.windows() if w not in before]


def type_transition_end(d, win, field, text):
    """Clicks into the transition end field, replaces its text and leaves it with Tab."""
    g = d.geometry(win)
    top, bottom, x = field
    d.click(g.x + x, g.y + (top + bottom) // 2)
    d.key("ctrl+a")
    d.type_text(text)
    d.key("Tab")


def test(d):
    d.start_app(os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"))
    main = d.main_window()
    d.activate(main)
    d.settle(main)

    # Projects > Tunnel… from the keyboard: F10 opens the first menu, Left goes round to the last.
    win = d.open_projects_item(PROJECTS_TUNNEL, "^Tunnel$")
    geometry_tab = d.settle(win)

    # Ctrl+Tab twice: Veiling luminance, then Parameters.
    d.key("ctrl+Tab")
    wait_for(changed_from(d, win, geometry_tab), what="the Veiling luminance tab")
    veil_tab = d.settle(win)
    d.key("ctrl+Tab")
    wait_for(changed_from(d, win, veil_tab), what="the Parameters tab")
    parameters = d.settle(win)
    fields = left_column_fields(parameters)
    check(len(fields) >= 9, "the Parameters tab shows %d text fields on its left, not 9 or more: %r"
          % (len(fields), fields))
    field = fields[TRANSITION_END]

    others = set(d.windows())
    for value, why in (("2", "below the interior luminance of 4"), ("8", "above 0.407 Lth")):
        type_transition_end(d, win, field, value)
        alert = wait_for(lambda: alert_windows(d, others),
                         what="a message as soon as the transition end %s (%s) is left" % (value, why))[0]
        owner = d.transient_for(alert)
        check(owner in (win, main), "the message is not owned by the dialog or the main window")
        d.settle(alert)
        d.save_screenshot("transition_end_%s.png" % value)
        d.activate(alert)
        d.key("Return")
        wait_for(lambda: not alert_windows(d, others), what="the message to close")
        check(d.windows("^Tunnel$") == [win], "the dialog did not stay open after the message")

    # On the interior level the transition end is accepted: no message.
    # A message would come as the field is left, before the program takes the Esc that closes the
    # dialog (and, being modal, would keep the dialog open).
    type_transition_end(d, win, field, "4")
    d.settle(win)
    check(not alert_windows(d, others), "a message for a transition end on the interior level")
    d.activate(win)
    d.key("Escape")
    # The palettes, hidden while the dialog is open, come back as it closes.
    messages = lambda: [w for w in alert_windows(d, others) if d.window_name(w) not in PALETTES]  # noqa: E731
    wait_for(lambda: messages() or not d.windows("^Tunnel$"), what="the dialog to close")
    check(not messages(), "a message for a transition end on the interior level")


run_test(test)
