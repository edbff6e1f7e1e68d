"""Model > Properties with nothing selected: the items of the element kinds that have a default
to edit (Face… to Polygon…) are enabled, Camera… (cameras have none, and the command did nothing)
is greyed like Make Default. The submenu is opened with real input and its rows read from the
screen: an enabled item's text is dark, a greyed one's light. Then Edit > Selection Filter…
opens a window bearing the item's name."""

from desktop import MENU_TITLES, Geometry, check, menu_by_keys, run_test, wait_for

# Model > Properties, from its first item: Face, Hole, Luminaire, Object, Line, Polyline, Polygon,
# Camera, Make Default.
ITEMS = ("Face", "Hole", "Luminaire", "Object", "Line", "Polyline", "Polygon", "Camera", "Make Default")


def diff_box(a, b):
    """The bounding box (x0, y0, x1, y1) of the pixels that differ between two screenshots."""
    box = None
    w = a.width
    for y in range(a.height):
        ra, rb = a.data[3 * w * y:3 * w * (y + 1)], b.data[3 * w * y:3 * w * (y + 1)]
        if ra == rb:
            continue
        xs = [x for x in range(w) if ra[3 * x:3 * x + 3] != rb[3 * x:3 * x + 3]]
        box = (xs[0], y, xs[-1], y) if box is None else (min(box[0], xs[0]), min(box[1], y),
                                                           max(box[2], xs[-1]), max(box[3], y))
    return box


def text_rows(img, x0, x1):
    """The rows of text of a menu between columns x0 and x1: bands of at least 6 pixel rows holding
    pixels that differ from the menu's background, each as (top, bottom, darkest, highlighted):
    the darkest grey level of its pixels, and whether it is the highlighted row (a strongly coloured
    background)."""
    counts = {}
    for i in range(0, len(img.data), 3):
        p = tuple(img.data[i:i + 3])
        counts[p] = counts.get(p, 0) + 1
    background = max(counts, key=counts.get)
    rows, start = [], None
    for y in range(img.height + 1):
        inked = y < img.height and any(
            max(abs(a - b) for a, b in zip(img.pixel(x, y), background)) > 40 for x in range(x0, x1))
        if inked and start is None:
            start = y
        elif not inked and start is not None:
            if y - start >= 6:
                pixels = [img.pixel(x, yy) for yy in range(start, y) for x in range(x0, x1)]
                darkest = min(sum(p) // 3 for p in pixels)
                coloured = sum(1 for p in pixels if max(p) - min(p) > 80)
                rows.append((start, y, darkest, coloured > len(pixels) // 3))
            start = None
    return rows


def settled(d, area):
    """A screenshot of the area once two looks in a row agree."""
    return d.settle_area(area, tolerance=0)


def test(d):
    project, main = d.start_with_sample_copy("office.txt")
    g = d.geometry(main)
    screen = Geometry(g.x, g.y, min(g.width, 700), min(g.height, 400))

    # Model, then its Properties submenu (letter p): the submenu is what the second letter adds.
    # The view without menus is taken once the program has settled, with the pointer on the menu's
    # title as when the menus close again at the end.
    d.move(g.x + MENU_TITLES["Model"], g.y + 8)
    closed = settled(d, screen)
    menu_by_keys(d, main, "Model", ())
    model = settled(d, screen)
    d.key("p")
    shot = wait_for(lambda: (lambda s: s if diff_box(model, s) is not None else None)(settled(d, screen)), what="the Properties submenu")
    box = diff_box(model, shot)
    # The submenu: the area right of the Model menu that differs from the view without menus.
    x0 = max(box[0], diff_box(closed, model)[2] + 1)
    sub = diff_box(closed, shot)
    width = sub[2] - x0 + 1
    height = sub[3] - box[1] + 1
    check(width > 60 and height > 100, "no submenu right of the Model menu (%s, %s)" % (box, sub))
    area = Geometry(screen.x + x0, screen.y + box[1], width, height)
    menu = d.screenshot(area)
    # The text column: from an eighth of the submenu's width to its middle (left of any shortcut).
    rows = text_rows(menu, menu.width // 8, menu.width // 2)
    print("submenu %r, rows %s" % (area, rows))
    if len(rows) != len(ITEMS):
        menu.save(d.workdir + "/submenu.png")
    check(len(rows) == len(ITEMS), "the Properties submenu shows %d rows of text, not %d" % (len(rows), len(ITEMS)))
    states = {}
    for name, (top, bottom, darkest, highlighted) in zip(ITEMS, rows):
        states[name] = "enabled" if highlighted or darkest < 80 else "greyed" if darkest > 120 else "unclear"
    print(states)
    for name in ITEMS[:7]:
        check(states[name] == "enabled", "Model > Properties > %s… is %s with nothing selected" % (name, states[name]))
    check(states["Camera"] == "greyed", "Model > Properties > Camera… is %s with nothing selected" % states["Camera"])
    check(states["Make Default"] == "greyed", "Make Default is %s with nothing selected" % states["Make Default"])
    d.key("Escape", "Escape")
    wait_for(lambda: settled(d, screen).differing_pixels(closed) < 50, what="the menus to close")

    # Edit > Selection Filter… opens a window of that name.
    menu_by_keys(d, main, "Edit", ("f",))
    window = d.wait_window("^Selection Filter$")
    d.activate(window)
    d.key("Escape")
    d.wait_no_window("^Selection Filter$")


run_test(test)
