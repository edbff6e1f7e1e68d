"""Esc stops a calculation as the progress window's Cancel does, wherever the keyboard is: here in
the x field of the coordinate drawer, whose Esc would otherwise end its entry. The sample office is
opened and calculated with 400 reflection passes (Calculation settings, Ctrl+K); while the progress
window shows, the x field is clicked (the user works in it) and Esc pressed: the question whether
to stop comes, and its Esc button (keep the unfinished pass) ends the calculation: the progress
window goes without a closing message to wait on, as a completed calculation's would. (Ctrl+. in
the field, and Esc there, are also checked offscreen by the shell's tests.)"""

from desktop import check, run_test, wait_for

SETTINGS = "^Calculation settings$"
CALCULATING = "^Calculating the light$"
BOX = "^Quorvel$"  # the message boxes carry the program's name as their title
PASSES = "400"  # more than the calculation can do before the key is pressed


def start_calculation(d, main):
    """Calculation settings, the passes typed into their field (which has the keyboard, its text
    selected), OK; returns once the progress window shows."""
    d.activate(main)
    d.key("ctrl+k")
    settings = d.wait_window(SETTINGS)
    wait_for(lambda: d.active_window() == settings, what="the settings to be active")
    d.settle(settings)
    d.key("ctrl+a")
    d.type_text(PASSES)
    d.key("Return")
    d.wait_no_window(SETTINGS)
    return d.wait_window(CALCULATING, timeout=300)


def stop_from_the_field(d, main, key, answer):
    """The x field of the drawer clicked while the calculation runs, the key pressed there: the
    question comes (the calculation has not ended meanwhile: its window, which would wait with its
    closing message, still shows), and is answered with answer."""
    g = d.geometry(main)
    d.click_in(main, g.width - 75, 109)
    wait_for(lambda: d.active_window() == main, what="the main window to be active")
    check(d.windows(CALCULATING), "the calculation ended before the key was pressed")
    d.key(key)
    box = d.wait_window(BOX)
    text = d.message_text(box)
    check("Stop the calculation?" in text, "%s in the x field brought another message: %r" % (key, text))
    d.activate(box)
    d.key(answer)
    d.wait_no_window(BOX)
    # Stopped: the progress window closes at once, with no closing message to wait on.
    d.wait_no_window(CALCULATING, timeout=300)
    d.check_app_alive()


def test(d):
    _, main = d.start_with_sample_copy("office.txt")
    start_calculation(d, main)
    stop_from_the_field(d, main, "Escape", "Escape")  # the question's Esc: keep the unfinished pass
    d.settle(main)


run_test(test)
