"""The coordinate drawer writes a difference that rounds to zero without a sign: with the Line
tool, the first point 0, 0, 0 typed in the drawer's x, y and z fields and taken with Return, then
-0.3, -0.2, 0 typed, the dx and dy fields (the typed point less the last) show "0", not "-0". The fields' texts are read from the screen: they stand at the
right of their field, and a lone "0" is narrower than "-0"."""

from desktop import Geometry, check, run_test, wait_for

# The drawer's fields in the main window's client area: left and right from the window's right
# edge, top and bottom from its top.
FIELD_X = (106, 24)
FIELDS = {"x": (91, 113), "dx": (184, 202), "dy": (211, 229), "angle": (268, 286)}
# The Line tool's button in the Elements palette (the seventh).
LINE_TOOL = (22, 222)


def field_area(d, main, name):
    g = d.geometry(main)
    top, bottom = FIELDS[name]
    return Geometry(g.x + g.width - FIELD_X[0], g.y + top, FIELD_X[0] - FIELD_X[1], bottom - top)


def ink_columns(img):
    """The leftmost and rightmost columns holding dark pixels (text), or None when none do."""
    xs = [x for x in range(img.width) for y in range(img.height) if sum(img.pixel(x, y)) < 3 * 110]
    return (min(xs), max(xs)) if xs else None


def test(d):
    project, main = d.start_with_sample_copy("office.txt")
    elements = d.wait_window("^Elements$")
    # The Line tool: the status line at the window's bottom asks for the first point.
    g = d.geometry(main)
    status = Geometry(g.x, g.y + g.height - 50, g.width - 200, 50)
    before = d.screenshot(status)
    d.click_in(elements, *LINE_TOOL)
    wait_for(lambda: d.screenshot(status).differing_pixels(before) > 20, what="the status line to ask for a point")
    d.settle(main)
    # The x field with the mouse, its text replaced; Tab to y and z; Return takes the line's first
    # point, 0, 0, 0.
    x = field_area(d, main, "x")

    def type_point(values):
        # A click in the field first: after Return the fields leave their editing keys (Ctrl+A
        # among them) to the menus until the user works in them again.
        d.click(x.x + x.width // 2, x.y + x.height // 2)
        for k, value in enumerate(values):
            if k:
                d.key("Tab")
            d.key("ctrl+a")
            for ch in value:
                d.key("minus" if ch == "-" else "period" if ch == "." else ch)

    type_point(("0", "0", "0"))
    d.key("Return")
    d.settle(main)
    # The next point typed, -0.3, -0.2, 0, not yet taken: the relative fields follow the typed
    # point (the angle from the first point turns from 0 to 214 degrees).
    angle = d.screenshot(field_area(d, main, "angle"))
    type_point(("-0.3", "-0.2", "0"))
    wait_for(lambda: d.screenshot(field_area(d, main, "angle")).differing_pixels(angle) > 0, what="the angle field to follow the typed point")
    d.settle(main)
    # The mouse stays off the view: the fields keep what the typed point gave them.
    for name in ("dx", "dy"):
        shot = d.screenshot(field_area(d, main, name))
        ink = ink_columns(shot)
        print("%s: text in columns %s" % (name, ink))
        check(ink is not None, "the %s field shows nothing" % name)
        width = ink[1] - ink[0] + 1
        if width > 8:
            shot.save("%s/%s.png" % (d.workdir, name))
        check(width <= 8, "the %s field shows more than a lone 0 (text %d pixels wide, a sign before the 0?)"
              % (name, width))
    d.key("Escape")


run_test(test)
