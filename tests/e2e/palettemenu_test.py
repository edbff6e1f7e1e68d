"""The colour menu of the menu bar (Options > Colour) is the palette grid: opened with real input
(a click on the Options title, then the Colour item's letter), it shows the 36 columns of 10-pixel
swatches; the mouse over a cell writes that colour's line in the information strip along the
bottom, and a click on the cell gives the selected working plane that colour, which the plane's Face
window then shows in the swatch of its colour. The Face window's colour pop-up, pressed with the
mouse, opens the same grid with the current colour's cell framed in red (and no other); the mouse
over another cell highlights that one and the red frame stays; releasing the button there makes it
the plane's colour."""


from desktop import Geometry, check, past_double_click, run_test, wait_for

# A point inside the working plane over the floor of the sample office in its start view, relative
# to the main window's client area (the double-click test aims at the same place).
FLOOR = (440, 470)
# The Options title of the menu bar, relative to the main window's client area.
OPTIONS = (285, 8)
# The cell clicked: row and column of the grid (item row * 36 + column + 1).
ROW, COLUMN = 5, 21
COLUMNS, CELL, WIDTH, HEIGHT, STRIP_LEFT, STRIP_HEIGHT = 36, 10, 360, 79, 40, 9
WHITE = (255, 255, 255)


def diff_box(a, b, x_min=0):
    """The bounding box (x0, y0, x1, y1) of the pixels that differ between two screenshots of the
    same area, right of x_min; None when none differ."""
    box = None
    w = a.width
    for y in range(a.height):
        row_a = a.data[3 * w * y:3 * w * (y + 1)]
        row_b = b.data[3 * w * y:3 * w * (y + 1)]
        if row_a == row_b:
            continue
        for x in range(x_min, w):
            if row_a[3 * x:3 * x + 3] != row_b[3 * x:3 * x + 3]:
                box = (x, y, x, y) if box is None else (min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y))
    return box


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


def find_grid(img, box, span=16):
    """The top-left corner of the grid near the top-left of the box where it appeared: the place
    from which sample cells hold uniform swatches one pixel inside white 10-pixel cells."""
    samples = [(0, 1), (0, 7), (1, 3), (2, 30), (4, 12), (6, 20), (6, 33)]
    for y0 in range(box[1] - 4, box[1] + span):
        for x0 in range(box[0] - 4, box[0] + span):
            ok = True
            for r, c in samples:
                cx, cy = x0 + c * CELL, y0 + r * CELL
                if (cx >= img.width or cy >= img.height or img.pixel(cx, cy) != WHITE
                        or uniform_swatch(img, cx + 1, cy + 1) in (None, WHITE)):
                    ok = False
                    break
            if ok:
                return x0, y0
    return None


def is_cell(img, x, y):
    """Whether (x, y) is the top-left corner of a 10-pixel grid cell: white there, a uniform
    swatch of another colour one pixel inside (the cheap looks first)."""
    return (0 <= x < img.width - 1 and 0 <= y < img.height - 1 and img.pixel(x, y) == WHITE
            and img.pixel(x + 1, y + 1) != WHITE and uniform_swatch(img, x + 1, y + 1) is not None)


def grid_corner(img, area):
    """The top-left corner of the grid within area (x0, y0, x1, y1): the first place, from the
    top and from the left, whose sample cells are grid cells. The first row's cells 1 and 35 make
    it the only one: the first cell is white (colour 0), so a place one column left fails, and
    one column right has no 36th cell."""
    x_from, y_from, x_to, y_to = area
    samples = [(0, 1), (0, COLUMNS - 1), (2, 30), (4, 12), (6, 20), (6, 33)]
    for y0 in range(y_from, y_to):
        for x0 in range(x_from, x_to):
            if all(is_cell(img, x0 + c * CELL, y0 + r * CELL) for r, c in samples):
                return x0, y0
    return None

RED = (255, 0, 0)


def ring(img, x, y):
    """The pixels of the outer ring of the 10-pixel cell whose top-left corner is (x, y)."""
    points = [(x + k, y) for k in range(CELL)] + [(x + k, y + CELL - 1) for k in range(CELL)]
    points += [(x, y + k) for k in range(1, CELL - 1)] + [(x + CELL - 1, y + k) for k in range(1, CELL - 1)]
    return [img.pixel(px, py) for px, py in points]


def red_rings(img, x0, y0):
    """The number of red pixels in the ring of each cell of the grid at (x0, y0), by (row, column)."""
    return {(r, c): sum(1 for p in ring(img, x0 + c * CELL, y0 + r * CELL) if p == RED)
            for r in range(7) for c in range(COLUMNS)}


def leftmost(img, rgb):
    """The leftmost pixel of colour rgb (the topmost of that column), or None."""
    for x in range(img.width):
        for y in range(img.height):
            if img.pixel(x, y) == rgb:
                return x, y
    return None


def test(d):
    project, main = d.start_with_sample_copy("office.txt")
    g = d.geometry(main)
    floor = (g.x + FLOOR[0], g.y + FLOOR[1])
    d.click(*floor)  # selects the floor
    screen = Geometry(0, 0, d.width, d.height)
    before = d.settle()
    floor_before = before.pixel(*floor)

    # The Options menu by a click on its title, then its Colour item by the item's letter. The grid
    # is looked for by its own pattern right of the menu's title, not by what changed on the
    # screen: the 3D view may be drawn again while the menu opens and the coordinate drawer's
    # focused field blinks its caret, either of which would hide where the grid appeared.
    d.click(g.x + OPTIONS[0], g.y + OPTIONS[1])
    menu_shot = wait_for(lambda: (lambda s: s if diff_box(before, s) else None)(d.settle()),
                         what="the Options menu to open")
    d.key("c")
    search = (g.x + OPTIONS[0], g.y + OPTIONS[1], g.x + min(g.width, 700), g.y + min(g.height, 300))

    def grid_open():
        s = d.settle()
        corner = grid_corner(s, search)
        return (s, corner) if corner is not None else None

    grid_shot, origin = wait_for(grid_open, what="the colour grid to open")
    appeared = (origin[0], origin[1], origin[0] + WIDTH - 1, origin[1] + HEIGHT - 1)
    x0, y0 = origin
    # 36 columns: the first row's swatches reach the last column.
    check(uniform_swatch(grid_shot, x0 + (COLUMNS - 1) * CELL + 1, y0 + 1) is not None,
          "the grid's first row does not have 36 swatches")
    strip = Geometry(x0 + STRIP_LEFT, y0 + HEIGHT - STRIP_HEIGHT, WIDTH - STRIP_LEFT, STRIP_HEIGHT)
    cell = (x0 + COLUMN * CELL, y0 + ROW * CELL)
    colour = uniform_swatch(grid_shot, cell[0] + 1, cell[1] + 1)
    check(colour is not None and colour != floor_before,
          "the cell chosen has no swatch of its own colour (%s; floor %s)" % (colour, floor_before))
    print("grid at %d,%d; cell %d,%d colour %s" % (x0, y0, ROW, COLUMN, colour))

    # The mouse over the cell: its line in the information strip.
    empty_strip = d.screenshot(strip)
    d.move(cell[0] + 5, cell[1] + 5)
    wait_for(lambda: d.screenshot(strip).data != empty_strip.data,
             what="the information strip to name the colour under the mouse")
    # The click chooses it: the menu closes and the selected working plane takes the colour, which its Face
    # window shows in the swatch beside its colour pop-up.
    d.click(cell[0] + 5, cell[1] + 5)
    wait_for(lambda: diff_box(d.screenshot(), grid_shot, appeared[0]) is not None,
             what="the colour grid to close")
    past_double_click()  # the next press starts a new pair
    d.double_click(*floor)
    face = d.wait_window("^Face$")
    d.settle(face)
    # The sample's working plane is a virtual surface, whose colour pop-ups are shown disabled in
    # the grey of virtual surfaces: made a real surface (the use pop-up, the field before the
    # grid step that has the focus, set to its first item), it shows its own colours.
    d.key("shift+Tab", "Home")
    shot = wait_for(lambda: (lambda s: s if s.count_colour(colour) >= 40 else None)(d.settle(face)),
                    what="the Face window to show the colour chosen %s" % (colour,))
    swatch = shot.count_colour(colour)
    check(swatch >= 40, "the Face window shows %d pixels of the colour chosen %s" % (swatch, colour))
    print("the plane's swatch: %d pixels of %s" % (swatch, colour))

    # The upper colour's pop-up, whose item shows the colour in a small swatch left of the sample
    # view (the leftmost pixels of the colour, the upper pop-up above the lower one): pressed with
    # the mouse, it opens the grid below it.
    fg = d.geometry(face)
    first = leftmost(shot, colour)
    check(first is not None, "no pixel of the colour chosen in the Face window")
    popup = (fg.x + first[0] + 3, fg.y + first[1] + 3)
    d.settle()
    d.click(*popup)
    # The grid's top-left corner lies below the pop-up, a little left or right of its swatch.
    start = (fg.x + first[0] - 12, popup[1] + 4)

    def grid_shown():
        s = d.settle()
        g = find_grid(s, start, span=48)
        return (s, g) if g is not None else None

    popup_shot, grid = wait_for(grid_shown,
                                what="the colour pop-up to open a grid of swatches below it")
    gx, gy = grid
    rings = red_rings(popup_shot, gx, gy)
    current = rings[(ROW, COLUMN)]
    others = sum(n for cell_rc, n in rings.items() if cell_rc != (ROW, COLUMN))
    print("pop-up grid at %d,%d; red ring pixels: current %d, others %d" % (gx, gy, current, others))
    check(current >= 30, "the current colour's cell has %d red frame pixels, not a red frame" % current)
    check(others == 0, "%d red frame pixels round other cells" % others)

    # The mouse over another cell: that cell is highlighted, the red frame stays on the current one.
    other = (2, 3)
    other_xy = (gx + other[1] * CELL, gy + other[0] * CELL)
    plain = ring(popup_shot, *other_xy)
    d.move(other_xy[0] + 5, other_xy[1] + 5)
    hot_shot = wait_for(lambda: (lambda s: s if ring(s, *other_xy) != plain else None)(d.screenshot()),
                        what="the cell under the mouse to be highlighted")
    check(red_rings(hot_shot, gx, gy)[(ROW, COLUMN)] >= 30, "the red frame went with the mouse")
    other_colour = uniform_swatch(popup_shot, other_xy[0] + 1, other_xy[1] + 1)
    check(other_colour not in (None, colour), "the other cell has no swatch of a colour of its own")
    # Releasing the button there chooses that colour: the grid closes and the plane's swatch
    # shows it.
    d.click(other_xy[0] + 5, other_xy[1] + 5)
    wait_for(lambda: d.settle(face).count_colour(other_colour) >= 40,
             what="the Face window to show the colour chosen in its pop-up %s" % (other_colour,))
    d.key("Escape")
    d.wait_no_window("^Face$")


run_test(test)
