"""The coordinate drawer's fields take the usual editing keys once the user works in them: with the
floor selected and the keyboard in the x field, Ctrl+A selects the field's text (typing replaces
it), Ctrl+C copies the field's text (not the selected floor), Tab goes on to the y field with its
text selected, Ctrl+V pastes into it and Delete deletes a character of the field, not the floor."""

from desktop import Failure, Geometry, check, run_test, SOURCE_DIR, wait_for
import os


def view_box(g):
    return Geometry(g.x + 10, g.y + 70, g.width - 230, g.height - 130)


def field_text(d, expected):
    """The text of the field that has the keyboard, as Ctrl+A and Ctrl+C copy it: waits until the
    clipboard holds the expected text (the program takes the keys in order), and returns what it
    holds then, or at the time-out."""
    d.key("ctrl+a", "ctrl+c")
    try:
        wait_for(lambda: (d.clipboard() or "").strip() == expected, what="the copied text %r" % expected)
    except Failure:
        pass
    return (d.clipboard() or "").strip()


def test(d):
    d.start_app(os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"))
    main = d.main_window()
    d.activate(main)
    d.settle(main)
    g = d.geometry(main)
    box = view_box(g)

    # The floor selected by a click in the view.
    start = d.screenshot(box)
    d.click(box.x + box.width // 2, box.y + box.height * 3 // 4)
    selected = wait_for(lambda: (lambda s: s if s.differing_pixels(start) > 2000 else None)(d.screenshot(box)),
                        what="the floor's highlight")
    selected = d.settle_area(box)

    # Into the x field: Ctrl+A and typing replace its text; Ctrl+C copies the field's text.
    d.click_in(main, g.width - 75, 109)
    d.key("ctrl+a")
    d.type_text("400")
    check(field_text(d, "400") == "400", "the x field does not hold just the typed 400: Ctrl+A did not select "
          "its text or Ctrl+C did not copy it (clipboard %r)" % d.clipboard())

    # Tab: on to the y field, its whole text selected, so that typing replaces it.
    d.key("Tab")
    d.type_text("250")
    check(field_text(d, "250") == "250", "Tab did not give the y field with its text selected (clipboard %r)" % d.clipboard())

    # Ctrl+V: the x field's 400 copied, pasted over the y field's 250.
    d.click_in(main, g.width - 75, 109)
    check(field_text(d, "400") == "400", "the x field lost its 400 (clipboard %r)" % d.clipboard())
    d.key("Tab", "ctrl+v")
    check(field_text(d, "400") == "400", "Ctrl+V did not paste 400 into the y field (clipboard %r)" % d.clipboard())

    # Delete: at the start of the field's text it deletes the first character, and the floor stays.
    d.key("Home", "Delete")
    check(field_text(d, "00") == "00", "Delete did not delete a character of the y field (clipboard %r)" % d.clipboard())
    # The program has taken Delete (the field lost its character): the view, once still, is as
    # it was.
    check(d.settle_area(box).differing_pixels(selected) < 200, "a key typed in the drawer's field changed the view")


run_test(test)
