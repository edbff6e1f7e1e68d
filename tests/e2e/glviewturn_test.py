"""A small left-button drag in the 3D view turns the model a little, also from within a room whose
walls stand close to the eye: the room-window sample opens with the main view in a corner of the
room, 2 cm from two walls, under the ceiling, looking at the window's wall; the point the view looks
at lies about a metre ahead. A drag of a few pixels turns the picture by a degree or two: most of it
stays as it was (the ceiling, the window and the floor where they were), and the picture is not
filled by one wall seen from outside, as when the turn swung the eye through the wall behind it.
And the view did turn: the picture as a whole moved with the pointer, right and down, by several
pixels (a drag that did nothing would leave it where it was)."""

import os

from desktop import FIRST_PICTURE_TIMEOUT, SOURCE_DIR, check, run_test, start_project, wait_for

# Channel tolerance of a pixel that counts as unchanged, and the largest share of changed pixels
# after a turn of a degree or two (the edges of the surfaces move by a few pixels).
TOLERANCE = 24
MOST_CHANGED = 0.2
# Distinct colours (to 4 bits a channel) a picture of the room holds at least: the walls, the
# ceiling, the floor and the glass under the view's lights.
LEAST_COLOURS = 4


# The drags: six of (6, 4) pixels, each from where the last ended.
DRAGS = [(6, 4)] * 6


def profiles(image):
    """The brightness of each column and of each row of the picture (sums of the three channels)."""
    d, w = image.data, image.width
    stride = 3 * w
    columns = [sum(d[3 * x::stride]) + sum(d[3 * x + 1::stride]) + sum(d[3 * x + 2::stride]) for x in range(w)]
    rows = [sum(d[y * stride:(y + 1) * stride]) for y in range(image.height)]
    return columns, rows


def shift_of(before, after, reach=120):
    """The shift s (within +-reach) that best carries the profile `before` onto `after`
    (after[i + s] = before[i]), by the least mean difference over the overlap."""
    best, best_s = None, 0
    n = len(before)
    for s in range(-reach, reach + 1):
        lo, hi = max(0, -s), min(n, n - s)
        if hi - lo < n // 2:
            continue
        diff = sum(abs(before[i] - after[i + s]) for i in range(lo, hi)) / float(hi - lo)
        if best is None or diff < best:
            best, best_s = diff, s
    return best_s


def colours(image):
    d = image.data
    return len({(d[i] >> 4, d[i + 1] >> 4, d[i + 2] >> 4) for i in range(0, len(d), 3 * 7)})


def test(d):
    main = start_project(d, os.path.join(SOURCE_DIR, "resources", "samples", "room-window.txt"))
    view = d.open_3d_view(main)
    g = d.geometry(view)

    def picture():
        # The drawing below the window's menu bar.
        return d.screenshot(type(g)(g.x, g.y + 30, g.width, g.height - 30))

    wait_for(lambda: colours(picture()) >= LEAST_COLOURS, timeout=FIRST_PICTURE_TIMEOUT, interval=0.5,
             what="the room in the 3D view as it opens")
    d.settle(view)
    before = first = picture()
    cx, cy = g.x + g.width // 2, g.y + g.height // 2
    # Small drags, each from where the last ended, a few pixels to the right and down in steps: each
    # turns the model a little the same way.
    x, y = cx, cy
    for i, (dx, dy) in enumerate(DRAGS):
        d.drag(x, y, x + dx, y + dy, steps=3, button=1)
        x, y = x + dx, y + dy
        d.settle(view)
        after = picture()
        changed = after.differing_pixels(before, TOLERANCE) / float(after.width * after.height)
        if changed > MOST_CHANGED or colours(after) < LEAST_COLOURS:
            after.save(os.path.join(d.workdir, "turned-%d.png" % i))
            before.save(os.path.join(d.workdir, "before-%d.png" % i))
        check(colours(after) >= LEAST_COLOURS,
              "drag %d of (%d, %d) pixels left a picture of %d colours" % (i + 1, dx, dy, colours(after)))
        check(changed <= MOST_CHANGED,
              "drag %d of (%d, %d) pixels changed %.0f %% of the picture" % (i + 1, dx, dy, 100 * changed))
        before = after
    # The picture moved with the pointer. A turn by the angle the pointer's way makes on the
    # trackball (a sphere of half the picture's smaller side) moves what lies straight ahead by that
    # way over the tangent of half the aperture: further than the pointer went at any aperture
    # below 90 degrees. Half the pointer's way each way is asked for.
    way_x, way_y = sum(dx for dx, _ in DRAGS), sum(dy for _, dy in DRAGS)
    (c0, r0), (c1, r1) = profiles(first), profiles(before)
    sx, sy = shift_of(c0, c1), shift_of(r0, r1)
    if 2 * sx < way_x or 2 * sy < way_y:
        first.save(os.path.join(d.workdir, "unturned-before.png"))
        before.save(os.path.join(d.workdir, "unturned-after.png"))
    check(2 * sx >= way_x and 2 * sy >= way_y,
          "drags of (%d, %d) pixels in all moved the picture by (%d, %d) pixels: the view did not turn with "
          "the pointer" % (way_x, way_y, sx, sy))
    d.close_3d_view(view)


run_test(test)
