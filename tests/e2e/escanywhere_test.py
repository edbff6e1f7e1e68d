"""Esc ends a tool wherever the pointer is and wherever in the main window the keyboard is, and the
coordinate drawer keeps its fields. The office sample's floor is selected. For each of the Hole
and Face tools (the elements palette's fourth and first buttons, tools whose points lie on a
plane, so that the drawer's z field is greyed while they wait), the tool is started with the
pointer over the view and ended with Esc: the prompt strip tells what a click does again and the
drawer shows its fields; these pictures are the reference. The tool is then started again with the
keyboard in the drawer's z field (a click in it before the tool greys it) and the pointer outside
the main window, and Esc is pressed: the prompt strip and the drawer must look as after the first
Esc, not the drawer collapsed to its title bar with the tool still waiting for its point."""

import os

from desktop import (Geometry, check, past_double_click, run_test, select_floor, start_project, view_area,
                     wait_for, SOURCE_DIR)

# The tools by their row in the elements palette (from 0: Face, Free, Wall, Hole).
TOOLS = (("Hole", 3), ("Face", 0))
# The drawer's z field (from the main window's right edge and top) and the part of the drawer below
# it: the relative fields, the locks and the result display's boxes.
Z_FIELD = (75, 164)
DRAWER_BELOW_Z = (180, 180, 175, 320)


def drawer_box(g):
    right, top, width, height = DRAWER_BELOW_Z
    return Geometry(g.x + g.width - right, g.y + top, width, height)


def prompt_box(g):
    """The text of the prompt strip at the bottom of the view, inside its frame."""
    return Geometry(g.x + 2, g.y + g.height - 46, 480, 9)


def tool_then_escape(d, main, elements, row, outside):
    """Starts the tool of the palette's row, the pointer over the view (outside=False) or, with
    the keyboard first put into the drawer's z field, outside the main window (outside=True);
    presses Esc once the tool waits for its point. Returns the pictures of the prompt strip and of
    the drawer once the program is still."""
    # Each start from the view drawn anew (View > Redraw): the floor highlighted, no prompt. The
    # highlight crosses the prompt strip, and a start of the Hole tool turns it over.
    d.activate(main)
    d.key("ctrl+r")
    d.settle(main)
    g = d.geometry(main)
    if outside:
        d.click_in(main, g.width - Z_FIELD[0], Z_FIELD[1])
        d.settle(main)
    before = d.screenshot(prompt_box(g))
    d.click_in(elements, 30, 30 + row * 32)
    past_double_click()
    if outside:
        d.move(g.x + 50, g.y + g.height + 100)
    else:
        area = view_area(d, main)
        d.move(area.x + area.width // 3, area.y + area.height // 3)
    d.activate(main)
    wait_for(lambda: d.screenshot(prompt_box(g)).differing_pixels(before) > 50, what="the tool's prompt")
    d.settle(main)
    d.key("Escape")
    d.settle(main)
    g = d.geometry(main)
    return d.screenshot(prompt_box(g)), d.screenshot(drawer_box(g))


def test(d):
    main = start_project(d, os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"))
    elements = d.wait_window("^Elements$")
    area = view_area(d, main)
    select_floor(d, area, d.screenshot(area))
    d.settle(main)
    shots = os.environ.get("QUORVEL_E2E_SHOTS", d.workdir)
    for name, row in TOOLS:
        prompt, drawer = tool_then_escape(d, main, elements, row, outside=False)
        prompt_out, drawer_out = tool_then_escape(d, main, elements, row, outside=True)
        changed = drawer_out.differing_pixels(drawer)
        if changed > 30:
            drawer.save(os.path.join(shots, "drawer-%s-inside.png" % name))
            drawer_out.save(os.path.join(shots, "drawer-%s-outside.png" % name))
        check(changed <= 30, "%s tool: after Esc with the pointer outside the main window the drawer differs in %d "
              "pixels from the drawer after Esc over the view (collapsed?); pictures in %s" % (name, changed, shots))
        changed = prompt_out.differing_pixels(prompt)
        if changed > 20:
            prompt.save(os.path.join(shots, "prompt-%s-inside.png" % name))
            prompt_out.save(os.path.join(shots, "prompt-%s-outside.png" % name))
        check(changed <= 20, "%s tool: after Esc with the pointer outside the main window the prompt differs in %d "
              "pixels from the one after Esc over the view (the tool still waits?); pictures in %s"
              % (name, changed, shots))
    d.check_app_alive()


run_test(test)
