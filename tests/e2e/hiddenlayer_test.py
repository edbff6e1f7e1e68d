"""Hiding a layer that holds faces discards the results, and asks first: in the calculated
office, with Walls made the active layer, Model > Show Layers > Layer 0 (the layer of every face
and luminaire) opens the question that the results will be discarded; No leaves the layer shown
and the view as it was; asked again and answered OK, the layer is hidden and its faces go from the
view."""

from desktop import Geometry, check, menu_by_keys, run_test, start_project, wait_for

# The coordinate drawer's part of the window (right), the tool bar (top) and the bars (bottom).
DRAWER, TOOLBAR, BARS = 180, 45, 45
# The question's buttons from its client area's bottom right corner: No, then OK left of it.
NO_BUTTON, OK_BUTTON = (52, 24), (142, 24)


def view_area(d, main):
    g = d.geometry(main)
    return Geometry(g.x, g.y + TOOLBAR, g.width - DRAWER, g.height - TOOLBAR - BARS)


def hide_layer_0(d, main):
    """Model > Show Layers, its first item (Layer 0) with Return; returns the question's window."""
    known = set(d.windows(None))
    menu_by_keys(d, main, "Model", ("s",))  # waits until the Show Layers submenu shows
    d.key("Return")

    def question():
        d.check_app_alive()
        new = [w for w in d.windows("^Quorvel$") if w not in known]
        return new[0] if new else None
    return wait_for(question, what="the question that the results will be discarded")


def answer(d, box, button):
    g = d.geometry(box)
    d.click(g.x + g.width - button[0], g.y + g.height - button[1])
    wait_for(lambda: box not in d.windows(None), what="the question to close")


def test(d):
    main = start_project(d, d.calculated_sample("office"))
    area = view_area(d, main)
    # Model > Active Layer > Walls: Layer 0 can be hidden once it is not the active layer.
    menu_by_keys(d, main, "Model", ("a", "w"))
    wait_for(lambda: d.window_name(main).endswith("-Walls"), what="Walls to be the active layer")
    d.move(area.x + area.width - 5, area.y + area.height + 20)  # off the view: no cursor feedback
    d.settle(main)
    shown = d.screenshot(area)

    # No: the layer stays shown, the view as it was.
    answer(d, hide_layer_0(d, main), NO_BUTTON)
    d.move(area.x + area.width - 5, area.y + area.height + 20)
    d.settle(main)
    kept = d.screenshot(area)
    check(kept.differing_pixels(shown) <= 50, "after No the view changed (%d pixels): the layer was hidden"
          % kept.differing_pixels(shown))

    # OK: the faces of Layer 0 leave the view.
    answer(d, hide_layer_0(d, main), OK_BUTTON)
    d.move(area.x + area.width - 5, area.y + area.height + 20)
    wait_for(lambda: d.screenshot(area).differing_pixels(shown) > 2000,
             what="the faces of the hidden layer to leave the view")


run_test(test)
