"""A click close to a point of the model, with the point snap on (as the office sample has it),
still selects what lies under the mouse: a click just inside the floor's far corner highlights the
floor, as a click in its middle does. The snap only fills the drawer with the corner."""

from desktop import Geometry, check, run_test, wait_for


def view_box(g):
    """A part of the view well inside it (below the menu bar and toolbar, left of the drawer and
    the scroll bar, above the prompt strip), in root coordinates."""
    return Geometry(g.x + 10, g.y + 70, g.width - 230, g.height - 130)


def topmost_black(img):
    """The highest pixel of the black outline drawn in the view (the floor's far corner)."""
    for y in range(img.height):
        for x in range(img.width):
            if max(img.pixel(x, y)) < 40:
                return x, y
    return None


def test(d):
    project, main = d.start_with_sample_copy("office.txt")
    g = d.geometry(main)
    box = view_box(g)
    before = d.screenshot(box)
    corner = topmost_black(before)
    check(corner is not None, "no outline of the floor in the view")
    x, y = corner
    check(y > 20, "the floor's corner lies at the top of the view box (%d, %d)" % (x, y))
    # Two pixels below the corner: inside the floor, and within the snap's reach of its corner (3).
    d.click(box.x + x, box.y + y + 2)

    def highlighted():
        shot = d.screenshot(box)
        return shot if shot.differing_pixels(before) > 2000 else None
    wait_for(highlighted, what="the highlight of the floor clicked near its corner")
    d.check_app_alive()


run_test(test)
