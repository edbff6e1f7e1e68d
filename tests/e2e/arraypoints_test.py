"""Model > Modify > Array > Rectangular Array... with a count whose copies the model's points cannot
hold is refused on its field, before anything is made. The office sample is opened and every
element in the plan is selected with a frame dragged over the view; 100 rows by 100 columns are
typed (9,999 copies of the selection: within the 32,767 instances an array may hold, far past the
65,535 points a model holds). OK shows one message, which says how many instances fit; once it is
answered the dialog is still open with the refused columns field selected (Ctrl+C copies "100"),
and after Esc the view looks as it did before the array: nothing was made (a grid of copies 500 cm
apart would show)."""

from desktop import Geometry, check, menu_by_keys, past_double_click, run_test, wait_for

BOX = "^Quorvel$"  # message boxes carry the program's name as their title
ARRAY = "^Rectangular array$"


def view_box(g):
    return Geometry(g.x + 10, g.y + 70, g.width - 230, g.height - 130)


def test(d):
    _, main = d.start_with_sample_copy("office.txt")
    box = view_box(d.geometry(main))
    plain = d.settle_area(box)

    # A frame over the whole view selects every element in it (the selection shows highlighted).
    d.activate(main)
    past_double_click()
    d.drag(box.x + 3, box.y + 3, box.x + box.width - 3, box.y + box.height - 3, steps=12)
    wait_for(lambda: d.screenshot(box).differing_pixels(plain) > 200, what="the selection to show")
    selected = d.settle_area(box)

    # Model > Modify > Array > Rectangular Array...
    menu_by_keys(d, main, "Model", ("m", "a", "r"))
    dialog = d.wait_window(ARRAY)
    d.settle(dialog)
    d.activate(dialog)
    wait_for(lambda: d.active_window() == dialog, what="the array dialog to be active")
    # Rows (the field with the keyboard), columns, row and column spacings.
    d.key("ctrl+a")
    d.type_text("100")
    for text in ("100", "500", "500"):
        d.key("Tab", "ctrl+a")
        d.type_text(text)
    others = set(d.windows())
    d.key("Return")
    message = wait_for(lambda: [w for w in d.windows(BOX) if w not in others], what="the refusal's message")[0]
    d.settle(message)
    text = d.message_text(message)
    check("10000 instances need up to" in text,
          "the message does not say what 100 x 100 instances need: %r" % text)
    check("instances fit" in text, "the message does not say how many instances fit: %r" % text)
    check(len([w for w in d.windows(BOX) if w not in others]) == 1, "more than one message came")
    d.activate(message)
    d.key("Return")
    d.wait_no_window(BOX)

    # The dialog is still open, its columns field refused: selected, so that Ctrl+C copies it.
    check(d.windows(ARRAY) == [dialog], "the array dialog closed after the refusal")
    d.activate(dialog)
    wait_for(lambda: d.active_window() == dialog, what="the array dialog to be active again")
    d.key("ctrl+c")
    wait_for(lambda: d.clipboard() == "100", what="Ctrl+C to copy the refused columns field (100)")
    d.key("Escape")
    d.wait_no_window(ARRAY)
    d.settle(main)

    # Nothing was made: the view shows the selection as before, and the project is as it opened.
    after = d.settle_area(box)
    check(after.differing_pixels(selected) < 50,
          "the view changed after the refused array (%d pixels)" % after.differing_pixels(selected))
    d.check_app_alive()


run_test(test)
