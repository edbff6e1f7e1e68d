"""The threshold line of the luminance threshold dialog is dragged with the mouse: after a
calculation of the sample office, Calculation settings > Analyse opens the dialog with the line
over the histogram; a drag moves the line to where it is dropped and changes the threshold field;
a drag released outside the histogram changes nothing; and the threshold taken over by the
settings (OK) brings the line back at the dropped place, with the same text in the field, when
the dialog is opened again."""


from desktop import check, run_test, wait_for, Geometry

LIFT = 40  # pixels the line is dragged up


def is_blue(p):
    return p[2] >= 180 and p[0] < 90 and p[1] < 90


def is_black(p):
    return max(p) < 60


def rows_where(img, test, share):
    """Rows in which more than `share` of the pixels pass test."""
    out = []
    for y in range(img.height):
        n = sum(1 for x in range(img.width) if test(img.pixel(x, y)))
        if n > share * img.width:
            out.append(y)
    return out


def histogram_frame(img):
    """The rows of the top and bottom edges of the histogram's black frame and the columns of
    its left and right edges, in the dialog's picture."""
    rows = rows_where(img, is_black, 0.4)
    check(len(rows) >= 2, "no histogram frame in the dialog")
    top, bottom = rows[0], rows[-1]
    mid = (top + bottom) // 2
    cols = [x for x in range(img.width) if is_black(img.pixel(x, mid))]
    return top, bottom, cols[0], cols[-1]


def line_row(img, frame):
    """The row of the threshold line: the first row inside the frame that is blue over most of
    its width."""
    top, bottom, left, right = frame
    for y in range(top + 2, bottom - 1):
        n = sum(1 for x in range(left + 2, right - 1) if is_blue(img.pixel(x, y)))
        if n > 0.6 * (right - left):
            return y
    return None


def open_threshold(d, main=None):
    """Calculation settings (opened with its shortcut unless it is open), then Analyse."""
    if main is not None:
        d.activate(main)
        d.key("ctrl+k")
    settings = d.wait_window("^Calculation settings$")
    d.activate(settings)
    d.settle(settings)
    # From the passes field, which has the focus: the threshold field, then Analyse.
    d.key("Tab", "Tab", "space")
    win = d.wait_window("^Luminance threshold$")
    return win


def look(d, win):
    """The dialog's picture with the threshold field left without the focus (End, then Tab), so
    that no caret or selection differs between two looks."""
    d.key("End", "Tab")
    return d.settle(win)


def test(d):
    project, main = d.start_with_sample_copy("office.txt")

    # The direct light, so that there is unshot light to analyse.
    d.key("ctrl+k")
    settings = d.wait_window("^Calculation settings$")
    d.settle(settings)
    d.key("Return")
    done = d.wait_window("^Calculating the light$", timeout=300)
    d.settle(done, timeout=300)
    d.activate(done)
    d.key("Return")
    d.wait_no_window("^Calculating the light$")

    win = open_threshold(d, main)
    g = d.geometry(win)
    before = look(d, win)
    frame = histogram_frame(before)
    top, bottom, left, right = frame
    y0 = line_row(before, frame)
    check(y0 is not None, "no threshold line over the histogram")
    check(y0 - LIFT > top + 4, "the line lies too near the top to be lifted (%d, top %d)" % (y0, top))
    # The field, the zoom buttons and OK and Cancel: everything under the histogram's labels.
    below = Geometry(g.x, g.y + bottom + 24, g.width, g.height - bottom - 24)
    field_before = d.screenshot(below)
    x = g.x + (left + right) // 2

    # The drag: pressed on the line, moved up in steps, released inside the histogram.
    d.drag(x, g.y + y0, x, g.y + y0 - LIFT, steps=8)
    moved = wait_for(lambda: (lambda s: s if line_row(s, frame) != y0 else None)(d.settle(win)),
                     what="the threshold line to move")
    y1 = line_row(moved, frame)
    check(y1 is not None and abs(y1 - (y0 - LIFT)) <= 1,
          "the line was dropped %d pixels higher, drawn at %s (from %d)" % (LIFT, y1, y0))
    field_after = d.screenshot(below)
    check(field_after.data != field_before.data, "the threshold field did not change with the drag")
    print("line from row %d to %d" % (y0, y1))

    # A drag released outside the histogram changes nothing.
    d.drag(x, g.y + y1, x, g.y + bottom + 40, steps=6)
    still = d.settle(win)
    check(line_row(still, frame) == y1, "a drag released outside moved the line to %s" % line_row(still, frame))
    check(d.screenshot(below).data == field_after.data, "a drag released outside changed the field")

    # OK: the settings, shown again, take the threshold; opened again from them, the dialog shows
    # the line where it was dropped and the same value in its field.
    d.key("shift+Tab", "Return")  # back in the field, whose Return is OK
    d.wait_no_window("^Luminance threshold$")
    win = open_threshold(d)
    again = look(d, win)
    y2 = line_row(again, frame)
    check(y2 is not None and abs(y2 - y1) <= 1, "opened again, the line is at %s, not at %d" % (y2, y1))
    g2 = d.geometry(win)
    field_again = d.screenshot(Geometry(g2.x, g2.y + bottom + 24, g2.width, g2.height - bottom - 24))
    check(field_again.data == field_after.data, "opened again, the field shows another value")
    d.key("Escape")
    d.wait_no_window("^Luminance threshold$")
    settings = d.wait_window("^Calculation settings$")
    d.key("Escape")
    d.wait_no_window("^Calculation settings$")


run_test(test)
