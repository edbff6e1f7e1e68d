"""The coordinate drawer's result boxes redraw the 3D view painted with results at once: with the
calculated office painted (View > Painted Result Patches), a mouse click on "False colours"
changes the view's picture without a regeneration (Ctrl+R), a second click gives the first
picture back. The same for "Colour map" (grey patches), once "Values" is ticked so that the
colour map may be switched off (one of colour map, isolines and values stays on; the painted
view writes no values, so ticking Values leaves its picture as it is)."""

from desktop import Geometry, check, menu_by_keys, run_test, wait_for, start_project
import os

# The coordinate drawer's part of the window (right), the tool bar (top) and the bars (bottom).
DRAWER, TOOLBAR, BARS = 180, 45, 45

# The drawer's check boxes, from the window's right edge and its top (client area).
BOX_X = 143
BOXES = {"Colour map": 394, "False colours": 415, "Values": 487}


def view_area(d, main):
    g = d.geometry(main)
    return Geometry(g.x, g.y + TOOLBAR, g.width - DRAWER, g.height - TOOLBAR - BARS)


def box_area(d, main, name):
    g = d.geometry(main)
    return Geometry(g.x + g.width - BOX_X - 8, g.y + BOXES[name] - 8, 16, 16)


def click_box(d, main, name, area):
    """Clicks the drawer's box `name` and waits until its tick changes."""
    box = box_area(d, main, name)
    ticked = d.screenshot(box)
    g = d.geometry(main)
    d.click(g.x + g.width - BOX_X, g.y + BOXES[name])
    wait_for(lambda: d.screenshot(box).differing_pixels(ticked) > 10,
             what="the %s box to change" % name)
    # Off the view and the drawer's fields: no cursor feedback in the picture.
    d.move(area.x + area.width - 5, area.y + area.height + 20)


def toggle(d, main, name, area, reference, what):
    """Clicks the drawer's box `name` and waits until its tick changes and the view's picture
    differs from `reference` by more than a few hundred pixels; returns the settled view."""
    click_box(d, main, name, area)
    wait_for(lambda: d.screenshot(area).differing_pixels(reference) > 300, what=what)
    d.settle(main)
    return d.screenshot(area)


def test(d):
    project = d.calculated_sample("office")
    main = start_project(d, project)
    area = view_area(d, main)

    # View > Painted Result Patches.
    lines = d.screenshot(area)
    menu_by_keys(d, main, "View", ("a",))
    wait_for(lambda: d.screenshot(area).differing_pixels(lines) > 5000, what="the painted patches")
    d.move(area.x + area.width - 5, area.y + area.height + 20)
    d.settle(main)
    painted = d.screenshot(area)

    for name in ("False colours", "Colour map"):
        if name == "Colour map":
            click_box(d, main, "Values", area)
            d.settle(main)
        changed = toggle(d, main, name, area, painted,
                         "the painted view to redraw after a click on %s" % name)
        toggle(d, main, name, area, changed, "the painted view to redraw after a second click on %s" % name)
        back = d.screenshot(area)
        if back.differing_pixels(painted) > 100:
            painted.save(os.path.join(d.workdir, "painted.png"))
            back.save(os.path.join(d.workdir, "back.png"))
        check(back.differing_pixels(painted) <= 100,
              "a second click on %s did not give the first picture back (%d pixels differ)"
              % (name, back.differing_pixels(painted)))


run_test(test)
