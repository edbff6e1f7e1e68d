"""Esc in the result probe goes back to the 3D view as it was: with the painted result patches
shown and the calculated working plane selected, Calculation > Result Probe shows the plane's
result view (its calculation points), and Esc gives back the painted view (coloured
patches, not the white cells and black frames of outlined patches)."""

from desktop import Geometry, check, menu_by_keys, run_test, wait_for, start_project
import os

# The coordinate drawer's part of the window (right), the tool bar (top) and the bars (bottom).
DRAWER, TOOLBAR, BARS = 180, 45, 45


def view_area(d, main):
    g = d.geometry(main)
    return Geometry(g.x, g.y + TOOLBAR, g.width - DRAWER, g.height - TOOLBAR - BARS)


def coloured_share(image):
    """The share of strongly coloured pixels (painted patches; an outlined view is white cells with
    black frames), on every second pixel of every second row."""
    d, w = image.data, image.width
    coloured = total = 0
    for y in range(0, image.height, 2):
        row = 3 * y * w
        for x in range(0, w, 2):
            i = row + 3 * x
            r, g, b = d[i], d[i + 1], d[i + 2]
            total += 1
            if max(r, g, b) - min(r, g, b) >= 80:
                coloured += 1
    return coloured / total


def test(d):
    project = d.calculated_sample("office")
    main = start_project(d, project)
    area = view_area(d, main)

    # The working plane lies under the middle of the lower half of the view: a click picks it.
    lines = d.screenshot(area)
    d.click_in(main, 350, 420)
    wait_for(lambda: d.screenshot(area).differing_pixels(lines) > 200, what="the plane's highlight")
    d.settle(main)

    def probe_and_escape(reference):
        """Calculation > Result Probe, the result view shown, then Esc."""
        menu_by_keys(d, main, "Calculation", ("r",))
        wait_for(lambda: d.screenshot(area).differing_pixels(reference) > 5000, what="the result view")
        d.settle(main)
        shown = d.screenshot(area)
        d.key("Escape")
        d.move(area.x + area.width - 5, area.y + area.height + 20)  # off the view: no cursor feedback
        wait_for(lambda: d.screenshot(area).differing_pixels(shown) > 5000, what="Esc to leave the result view")
        d.settle(main)

    # View > Painted Result Patches: the painted view, the plane still picked.
    lines = d.screenshot(area)
    menu_by_keys(d, main, "View", ("a",))
    wait_for(lambda: d.screenshot(area).differing_pixels(lines) > 5000, what="the painted patches")
    d.settle(main)
    picked = d.screenshot(area)
    before = coloured_share(picked)
    check(before > 0.4, "the painted view is not painted (%.2f of it coloured)" % before)

    probe_and_escape(picked)
    after = coloured_share(d.screenshot(area))
    # (The result view frames the 3D view anew, so the painted room may come back smaller.)
    if after < 0.25:
        picked.save(os.path.join(d.workdir, "picked.png"))
    check(after >= 0.25, "Esc did not give back the painted view: %.2f of it coloured, %.2f before the probe"
          % (after, before))


run_test(test)
