"""One number for one colour: the Face window's colour pop-up and the palette grid number a colour
alike. With the selected floor's Face window made a real surface, the upper colour's pop-up takes
the keyboard and the key "5" chooses its item "5" (a pop-up chooses the
item whose text starts with the letters typed): the swatch beside the pop-up then shows the colour
of the fifth cell of the palette grid (the cell whose information line reads #5 and whose swatch
label is 5), not that of the fourth or the sixth. The same with "9". The grid is opened from the
pop-up with the mouse and its cells' colours read from the screen."""

import time

from desktop import check, past_double_click, run_test, wait_for

# A point inside the working plane over the floor of the sample office in its start view, relative
# to the main window's client area (the double-click and palette-menu tests aim at the same place).
FLOOR = (440, 470)
CELL = 10
WHITE = (255, 255, 255)
# The upper colour's pop-up and the swatch box beside it, in the Face window's client area.
UPPER_POPUP = (200, 106)
UPPER_SWATCH = (298, 95, 84, 24)


def uniform_swatch(img, x, y):
    """The colour of the 8 x 8 swatch at (x, y) when all its pixels are one colour, else None."""
    if x < 0 or y < 0 or x + 8 > img.width or y + 8 > img.height:
        return None
    c = img.pixel(x, y)
    for dy in range(8):
        for dx in range(8):
            if img.pixel(x + dx, y + dy) != c:
                return None
    return c


def find_grid(img, near, span=48):
    """The top-left corner of the palette grid near `near`: the place from which sample cells hold
    uniform swatches one pixel inside white 10-pixel cells."""
    samples = [(0, 1), (0, 7), (1, 3), (2, 30), (4, 12), (6, 20), (6, 33)]
    for y0 in range(near[1] - 4, near[1] + span):
        for x0 in range(near[0] - 4, near[0] + span):
            ok = True
            for r, c in samples:
                cx, cy = x0 + c * CELL, y0 + r * CELL
                if (cx < 0 or cy < 0 or cx >= img.width or cy >= img.height or img.pixel(cx, cy) != WHITE
                        or uniform_swatch(img, cx + 1, cy + 1) in (None, WHITE)):
                    ok = False
                    break
            if ok:
                return x0, y0
    return None


def swatch_area(d, face):
    fg = d.geometry(face)
    x, y, w, h = UPPER_SWATCH
    return d.screenshot(type(fg)(fg.x + x, fg.y + y, w, h))


def test(d):
    project, main = d.start_with_sample_copy("office.txt")
    g = d.geometry(main)
    floor = (g.x + FLOOR[0], g.y + FLOOR[1])
    d.click(*floor)  # selects the floor
    d.settle()
    past_double_click()  # the next press starts a new pair
    d.double_click(*floor)
    face = d.wait_window("^Face$")
    d.settle(face)
    # The sample's working plane is a virtual surface, whose colour pop-ups are disabled: made a
    # real surface (the use pop-up, the field before the grid step that has the focus, set to its
    # first item), it takes colours.
    d.key("shift+Tab", "Home")
    d.settle(face)

    # The palette grid, opened from the upper colour's pop-up with the mouse: the colours of its
    # first cells, numbered from 1 along the first row.
    fg = d.geometry(face)
    d.click(fg.x + UPPER_POPUP[0], fg.y + UPPER_POPUP[1])

    def grid_shown():
        s = d.settle()
        at = find_grid(s, (fg.x + 110, fg.y + UPPER_POPUP[1] + 8))
        return (s, at) if at is not None else None

    shot, (gx, gy) = wait_for(grid_shown, what="the colour pop-up's grid of swatches")
    cells = {n: uniform_swatch(shot, gx + (n - 1) * CELL + 1, gy + 1) for n in range(1, 12)}
    print("grid at %d,%d; cells %s" % (gx, gy, cells))
    d.key("Escape")
    wait_for(lambda: find_grid(d.settle(), (gx, gy), span=8) is None, what="the grid to close")
    # The pop-up keeps the keyboard.
    for number in (5, 9):
        colour = cells[number]
        check(colour not in (cells[number - 1], cells[number + 1]),
              "the grid's cells %d to %d are not three colours: %s" % (number - 1, number + 1, cells))
        before = swatch_area(d, face)
        d.key(str(number))

        def shows_colour():
            s = swatch_area(d, face)
            return s if s.count_colour(colour) >= 200 else None
        try:
            wait_for(shows_colour, what="the swatch to show the colour of cell %d %s" % (number, colour))
        except AssertionError:
            s = swatch_area(d, face)
            raise AssertionError("typing %d in the pop-up: the swatch shows %d pixels of cell %d's colour, "
                                 "%d of cell %d's, %d of cell %d's (%d pixels changed)"
                                 % (number, s.count_colour(colour), number, s.count_colour(cells[number - 1]),
                                    number - 1, s.count_colour(cells[number + 1]), number + 1,
                                    s.differing_pixels(before)))
        # More than the pop-up's time for joining typed letters into one search: the pop-up has
        # shown the last key's effect, so this pause is a least time between the two keys as the
        # program takes them, which a busy machine only lengthens.
        time.sleep(1.0)
    d.key("Escape")
    d.wait_no_window("^Face$")


run_test(test)
