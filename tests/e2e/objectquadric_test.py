"""The object template as a fresh start has it (and the sample office holds it), made a quadric
surface in the object dialog, makes a quadric surface with the Object tool. The type is chosen in
its pop-up with the keyboard and the five coefficients typed (a gentle tilted bowl; the template's
own numbers, which it shares with the box's sizes, would raise the surface far above the room);
the grid steps and the two extents stay as the dialog offers them. Three clicks on the floor of
the sample office then make the surface, which shows in the view around the first point. A
surface the builder refused (an extent below one grid step) would leave the view as it was."""

import os

from desktop import Geometry, check, past_double_click, run_test, wait_for

# The three defining points, relative to the main window's client area: on the floor of the sample
# office as its start view shows it (the face tool's test draws there too); the first one is the
# centre of the surface.
POINTS = ((400, 430), (470, 430), (400, 470))
QUADRIC = 12  # its item in the type pop-up, from 1 (table)
OBJECT_ROW = 5  # the object's row in the elements palette
# The coefficients typed, by their place among the quadric's nine fields: z = 0.002 x^2 +
# 0.002 y^2 + 0.5 x, a bowl tilted along x, 30 cm high at the edge of its 100 cm square.
COEFFICIENTS = {0: "0.002", 1: "0.002", 2: "0", 5: "0.5", 6: "0"}


# Grey levels: label text is dark; an edit field is white inside a grey frame.
DARK = 110
WHITE = 250


def label_rows(img):
    """The rows of label text left of the dialog's controls, as (top, bottom), from the top; the
    controls start where the first white field (the object number) starts."""
    left = None
    for y in range(img.height // 3):
        for x in range(img.width // 2):
            if all(min(img.pixel(x + k, y)) >= WHITE for k in range(40)):
                left = x if left is None else min(left, x)
                break
    check(left is not None and left > 30, "no edit field found in the dialog")
    label_rows.left = left
    bands, start = [], None
    for y in range(img.height):
        hit = any(max(img.pixel(x, y)) < DARK for x in range(4, left - 6))
        if hit and start is None:
            start = y
        elif not hit and start is not None:
            if y - start >= 5:
                bands.append((start, y - 1))
            start = None
    return bands


def test(d):
    _, main = d.start_with_sample_copy("office.txt")
    elements = d.wait_window("^Elements$")
    g = d.geometry(main)
    # Around the points, reaching up: the surface rises steeply from the floor.
    box = Geometry(g.x + 250, g.y + 100, 320, 420)

    # The object dialog on the template, from the object's property button of the palette; the
    # type pop-up is the control of the second label row, under the object number.
    d.click_in(elements, 78, 30 + OBJECT_ROW * 32)
    win = d.wait_window("^Object$")
    rows = label_rows(d.settle(win))
    check(len(rows) >= 2, "the object dialog shows %d label rows" % len(rows))
    wg = d.geometry(win)
    type_row = rows[1]
    d.click(wg.x + wg.width // 3, wg.y + (type_row[0] + type_row[1]) // 2)
    d.key("Home")
    for _ in range(QUADRIC - 1):
        d.key("Down")
    d.key("Return")
    # The quadric's field set: nine typed fields besides the number, the last nine rows; the
    # coefficients a, b, c are the first three of them, d and e the sixth and seventh.
    quadric = wait_for(lambda: (lambda s: s if len(label_rows(s)) >= 10 else None)(d.settle(win)),
                       what="the quadric surface's fields")
    rows = label_rows(quadric)
    for k, value in COEFFICIENTS.items():
        top, bottom = rows[len(rows) - 9 + k]
        d.click(wg.x + label_rows.left + 40, wg.y + (top + bottom) // 2)
        d.key("ctrl+a")
        d.type_text(value)
    quadric = d.settle(win)
    quadric.save(os.path.join(os.environ.get("QUORVEL_E2E_SHOTS", d.workdir), "quadric-dialog.png"))
    d.key("Return")  # OK
    d.wait_no_window("^Object$")

    # The Object tool: three points on the floor, then the tool ended.
    d.activate(main)
    before = d.settle(main) and d.screenshot(box)
    d.click_in(elements, 22, 30 + OBJECT_ROW * 32)
    for x, y in POINTS:
        d.click(g.x + x, g.y + y)
        past_double_click()
    d.key("Escape")
    d.settle(main)
    after = d.screenshot(box)
    after.save(os.path.join(os.environ.get("QUORVEL_E2E_SHOTS", d.workdir), "quadric-made.png"))
    changed = after.differing_pixels(before, 40)
    print("%d pixels changed where the surface was drawn" % changed)
    check(changed > 100, "no quadric surface shows where it was drawn (%d pixels changed)" % changed)


run_test(test)
