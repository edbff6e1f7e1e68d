"""A small left-button drag in the 3D view turns the model a little, also from within a room whose
walls stand close to the eye: the room-window sample opens with the main view in a corner of the
room, 2 cm from two walls, under the ceiling, looking at the window's wall; the point the view looks
at lies about a metre ahead. A drag of a few pixels turns the picture by a degree or two: most of it
stays as it was (the ceiling, the window and the floor where they were), and the picture is not
filled by one wall seen from outside, as when the turn swung the eye through the wall behind it."""

import os

from desktop import FIRST_PICTURE_TIMEOUT, SOURCE_DIR, check, run_test, start_project, wait_for

# Channel tolerance of a pixel that counts as unchanged, and the largest share of changed pixels
# after a turn of a degree or two (the edges of the surfaces move by a few pixels).
TOLERANCE = 24
MOST_CHANGED = 0.2
# Distinct colours (to 4 bits a channel) a picture of the room holds at least: the walls, the
# ceiling, the floor and the glass under the view's lights.
LEAST_COLOURS = 4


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
    before = picture()
    cx, cy = g.x + g.width // 2, g.y + g.height // 2
    # Small drags, each from where the last ended, a few pixels to the right and down in steps: each
    # turns the model a little the same way.
    x, y = cx, cy
    for i, (dx, dy) in enumerate([(6, 4)] * 6):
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
    d.close_3d_view(view)


run_test(test)
