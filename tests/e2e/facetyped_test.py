"""The Face tool draws on the plane of the current coordinate system, and the coordinate drawer
shows it: while the tool waits for a point the z field is greyed and takes no typing, and it takes
typing again once the tool has ended. An outline typed in the drawer that encloses no area on that
plane (what a vertical outline meant with z 300 and 500 becomes there) brings a message that says
why nothing was made and names the plane.

The drawer sits at the right edge of the main window; its fields, from the top: x, y, z."""

import os

from desktop import Geometry, check, run_test, wait_for, SOURCE_DIR

BOX = "^Quorvel$"  # the message boxes carry the program's name as their title
FIELD_X = 75  # the fields' middle, from the main window's right edge
ROW_X, ROW_Y, ROW_Z = 108, 137, 165  # the fields' middle, from the main window's top


def field_box(g, row):
    return Geometry(g.x + g.width - FIELD_X - 50, g.y + row - 9, 100, 18)


def type_into(d, g, row, text):
    """Replaces a drawer field's text as a user does: a click into it, Home with Shift from its
    end to select it, then the new text."""
    d.click(g.x + g.width - FIELD_X, g.y + row)
    d.key("End", "shift+Home")
    d.type_text(text)


def test(d):
    d.clipboard()  # skips the test when the clipboard cannot be read
    d.start_app(os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"))
    main = d.main_window()
    elements = d.wait_window("^Elements$")
    d.activate(main)
    d.settle(main)
    g = d.geometry(main)
    z = field_box(g, ROW_Z)
    z_free = d.screenshot(z)

    d.click_in(elements, 22, 30)  # the Face tool
    wait_for(lambda: d.screenshot(z).differing_pixels(z_free, 5) > 200,
             what="the z field to show that it takes no typing")
    z_greyed = d.settle_area(z)
    # Typing into it changes nothing.
    type_into(d, g, ROW_Z, "300")
    d.settle(main)
    check(d.screenshot(z).differs_by_at_most(z_greyed, 30), "the greyed z field took the typed 300")

    # A vertical outline meant as (0, 0, 300), (300, 0, 300), (300, 0, 500), (0, 0, 500): only x and
    # y can be typed, and on the plane its corners fall on one line; the first corner closes it.
    others = set(d.windows())
    for x, y in (("0", "0"), ("300", "0"), ("300", "0"), ("0", "0")):
        type_into(d, g, ROW_X, x)
        type_into(d, g, ROW_Y, y)
        d.key("Return")
        d.settle(main)
    box = wait_for(lambda: [w for w in d.windows(BOX) if w not in others],
                   what="a message saying why no face was made")[0]
    d.settle(box)
    text = d.message_text(box)
    for words in ("encloses no area", "plane of the current coordinate system", "takes no typed z",
                  "Nothing was made"):
        check(words in text, "the message does not say %r:\n%s" % (words, text))
    d.key("Return")
    d.wait_no_window(BOX)

    d.activate(main)
    d.key("Escape")  # ends the tool
    wait_for(lambda: d.screenshot(z).differing_pixels(z_greyed, 5) > 200, what="the z field to be free again")
    d.settle(main)
    z_after = d.screenshot(z)
    type_into(d, g, ROW_Z, "300")
    wait_for(lambda: d.screenshot(z).differing_pixels(z_after, 20) > 20,
             what="the z field to take typing again after the tool")
    d.check_app_alive()


run_test(test)
