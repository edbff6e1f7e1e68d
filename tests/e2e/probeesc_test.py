"""Esc in the result probe goes back to the 3D view as it was: with the painted result patches
shown and the calculated working plane selected, Calculation > Result Probe shows the plane's
result view (its calculation points), and Esc gives back the painted view (coloured
patches, not the white cells and black frames of outlined patches), framed as before the probe and
painted whole: the room where it was and as large, every patch in it, though Esc is held down while
the view is painted again."""

from desktop import Geometry, check, menu_by_keys, pick_office_plane, run_test, wait_for, start_project
import os

# The coordinate drawer's part of the window (right), the tool bar (top) and the bars (bottom).
DRAWER, TOOLBAR, BARS = 180, 45, 45


def view_area(d, main):
    g = d.geometry(main)
    return Geometry(g.x, g.y + TOOLBAR, g.width - DRAWER, g.height - TOOLBAR - BARS)


def coloured(d, i):
    return max(d[i], d[i + 1], d[i + 2]) - min(d[i], d[i + 1], d[i + 2]) >= 80


def coloured_share(image):
    """The share of strongly coloured pixels (painted patches; an outlined view is white cells with
    black frames), on every second pixel of every second row."""
    d, w = image.data, image.width
    count = total = 0
    for y in range(0, image.height, 2):
        row = 3 * y * w
        for x in range(0, w, 2):
            total += 1
            if coloured(d, row + 3 * x):
                count += 1
    return count / total


def coloured_box(image):
    """The bounding box (left, top, right, bottom) of the strongly coloured pixels: the painted
    room on the screen; None without any."""
    d, w = image.data, image.width
    rows = [y for y in range(image.height) if any(coloured(d, 3 * (y * w + x)) for x in range(w))]
    cols = [x for x in range(w) if any(coloured(d, 3 * (y * w + x)) for y in range(0, image.height, 2))]
    return (min(cols), min(rows), max(cols), max(rows)) if rows and cols else None


def test(d):
    project = d.calculated_sample("office")
    main = start_project(d, project)
    area = view_area(d, main)

    pick_office_plane(d, main, area)

    # View > Painted Result Patches: the painted view, the plane still picked.
    menu_by_keys(d, main, "View", ("a",))
    wait_for(lambda: coloured_share(d.screenshot(area)) > 0.4, what="the painted patches")
    d.move(area.x + area.width - 5, area.y + area.height + 20)  # off the view: no cursor feedback
    d.settle(main)
    picked = d.screenshot(area)
    before = coloured_share(picked)
    check(before > 0.4, "the painted view is not painted (%.2f of it coloured)" % before)

    # Calculation > Result Probe: the result view of the plane (its points, hardly any colour).
    menu_by_keys(d, main, "Calculation", ("r",))
    wait_for(lambda: d.screenshot(area).differing_pixels(picked) > 5000, what="the result view")
    d.settle(main)
    probe = d.screenshot(area)
    d.move(area.x + area.width - 5, area.y + area.height + 20)
    # Esc goes down and stays down until the painted view is back and still.
    d.run(["xdotool", "keydown", "Escape"], check_rc=True)
    try:
        wait_for(lambda: d.screenshot(area).differing_pixels(probe) > 5000, what="the 3D view back")
        d.settle(main)
    finally:
        d.run(["xdotool", "keyup", "Escape"], check_rc=True)
    d.settle(main)
    back = d.screenshot(area)
    after = coloured_share(back)
    saved = "picked.png and back.png in %s" % d.workdir
    if after < before - 0.02 or back.differing_pixels(picked, tolerance=8) > area.width * area.height // 100:
        picked.save(os.path.join(d.workdir, "picked.png"))
        back.save(os.path.join(d.workdir, "back.png"))
    check(after >= 0.25, "Esc did not give back the painted view: %.2f of it coloured, %.2f before the probe (%s)"
          % (after, before, saved))
    # Framed as it was: the painted room spans the same pixels, within a pixel or two.
    was, now = coloured_box(picked), coloured_box(back)
    check(was is not None and now is not None and all(abs(a - b) <= 2 for a, b in zip(was, now)),
          "the painted view came back framed differently: the painted room spans %r, %r before the probe (%s)"
          % (now, was, saved))
    # And painted whole: the same picture (the plane's highlight and a few edge pixels aside).
    moved = back.differing_pixels(picked, tolerance=8)
    check(moved <= area.width * area.height // 100,
          "the painted view came back with %d pixels differing from the view before the probe (%s)"
          % (moved, saved))


run_test(test)
