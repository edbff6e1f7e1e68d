"""The luminaire tool and the luminaire dialog, from the Elements palette.

Esc ends the luminaire tool and puts the status line (the prompt strip at the foot of the view)
back to the select tool's prompt, whether the tool asked for the first point or, after two clicks,
for the orientation point: the strip after Esc is the same both times and differs from the tool's
prompts.

The luminaire dialog (the palette's "i" beside "Lum") opens at a width that fits the screen with
room to spare, and taking a luminaire with a double click on the list's first row changes what the
dialog shows (the luminaire's name) but not its size."""


from desktop import check, palette_windows, past_double_click, run_test, wait_for

ROWS = 10  # the Elements palette: one row of buttons per kind of element
LUMINAIRE_ROW = 4  # from 0: Face, Free, Wall, Hole, Lum
WIDEST = 1200  # pixels: the dialog leaves room on this 1600-pixel screen


def strip_rows(d, main, before, during):
    """The rows of the main window's lower part that the tool's prompt changed."""
    g = d.geometry(main)
    rows = [y for y in range(g.height * 3 // 4, g.height)
            if any(before.pixel(x, y) != during.pixel(x, y) for x in range(0, g.width // 2, 2))]
    check(rows, "the tool showed no prompt at the foot of the view")
    return min(rows), max(rows) + 1


def cut(shot, rows):
    """The strip's rows of a screenshot of the main window, left half (the prompt's text)."""
    return b"".join(bytes(shot.data[3 * shot.width * y:3 * (shot.width * y + shot.width // 2)])
                    for y in range(rows[0], rows[1]))


def strip(d, main, rows):
    return cut(d.screenshot(d.geometry(main)), rows)


def test(d):
    _, main = d.start_with_sample_copy()
    elements = palette_windows(d)["Elements"]
    before = d.settle(main)
    e = d.geometry(elements)
    row_y = e.y + e.height * (2 * LUMINAIRE_ROW + 1) // (2 * ROWS)
    g = d.geometry(main)
    points = ((g.x + g.width // 4, g.y + g.height // 2), (g.x + g.width // 3, g.y + g.height // 2 + 40))

    ended = []
    for clicks in (0, 2):
        d.click(e.x + e.width // 4, row_y)  # "Lum": the tool starts
        d.activate(main)
        for x, y in points[:clicks]:
            d.click(x, y)
            past_double_click()
        during = d.settle(main)
        rows = ended[0][0] if ended else strip_rows(d, main, before, during)
        asking = cut(during, rows)
        d.key("Escape")
        wait_for(lambda: strip(d, main, rows) != asking,
                 what="the prompt to change when Esc ended the tool (%d clicks)" % clicks)
        d.settle(main)
        ended.append((rows, strip(d, main, rows)))
    check(ended[0] == ended[1], "the status line after Esc differs after 0 and 2 clicks: Esc did not reset it")

    # The dialog.
    d.click(e.x + e.width * 3 // 4, row_y)
    dialog = d.wait_window("^Luminaire$")
    d.settle(dialog)
    opened = d.frame(dialog)
    check(opened.width <= WIDEST, "the luminaire dialog opens %d pixels wide" % opened.width)
    shown = d.screenshot(d.geometry(dialog))
    inner = d.geometry(dialog)
    # The list's first row: below the catalogue's line and the list's header.
    d.double_click(inner.x + inner.width // 4, inner.y + 62)
    wait_for(lambda: d.screenshot(d.geometry(dialog)).differing_pixels(shown) > 50,
             what="the dialog to show the luminaire taken")
    d.settle(dialog)
    check(d.frame(dialog) == opened, "the luminaire dialog changed from %r to %r when a luminaire was taken" % (
        opened, d.frame(dialog)))
    d.activate(dialog)
    d.key("Escape")
    d.wait_no_window("^Luminaire$")


run_test(test)
