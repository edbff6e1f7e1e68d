"""A File > Import given up before anything is read keeps the calculation results. The office sample,
calculated by the command line, is opened; Calculation settings (Ctrl+K) show its results in their
progress line, and the Edit menu shows Undo as the project opened. File > Import… (Alt+F, then I)
is then given up three ways: Esc in the file dialog; a drawing with an arc named there, then Esc in
the DXF options; the same drawing, its options taken (Return), then Esc in the arcs' edge count.
After each, no message box is left, no question of discarding the results came on the way (a
question that came is answered OK, as the user who lost the results did), and the settings and the
Edit menu look as they did before: the results are still there ("Results: none yet" would show
otherwise)."""

import os

from desktop import check, menu_by_keys, run_test, start_project, wait_for

BOX = "^Quorvel$"  # the file dialog and the message boxes carry the program's name as their title
SETTINGS = "^Calculation settings$"
OPTIONS = "^DXF options$"
EDGES = "^Arcs and polygons$"
# A message box is far lower than the file dialog.
HIGHEST_BOX = 300

# A drawing of one arc: its import asks for the DXF options, then for the arcs' edge count.
ARC = """0
SECTION
2
ENTITIES
0
ARC
8
walls
10
0.0
20
0.0
30
0.0
40
100.0
50
0.0
51
90.0
0
ENDSEC
0
EOF
"""


def settings_picture(d, main):
    """Calculation settings (Ctrl+K) as they show, the keyboard at the end of the passes field (so
    that no selection differs between two looks); closed with Esc."""
    d.activate(main)
    d.key("ctrl+k")
    win = d.wait_window(SETTINGS)
    wait_for(lambda: d.active_window() == win, what="the settings to be active")
    d.key("End")
    shot = d.settle(win)
    d.key("Escape")
    d.wait_no_window(SETTINGS)
    d.settle(main)
    return shot


def edit_menu_picture(d, main):
    """The Edit menu as it drops down (Undo's state in it); closed with Esc."""
    menu_by_keys(d, main, "Edit", ())
    shot = d.screenshot(d.menu_area(main))
    d.key("Escape")
    d.settle(main)
    return shot


def give_up_import(d, main, drawing, dialog):
    """File > Import…, given up in `dialog` (None: the file dialog; else the title of the dialog
    that follows the drawing named in it, the DXF options taken on the way to the arcs' edge
    count). A question that comes first is answered OK. Returns whether a question came."""
    others = set(d.windows())
    d.activate(main)
    d.key_changing("alt+f", d.menu_area(main), "the File menu to open")
    d.key("i")
    first = wait_for(lambda: [w for w in d.windows(BOX) if w not in others],
                     what="the file dialog of File > Import")[0]
    d.settle(first)
    asked = d.geometry(first).height < HIGHEST_BOX
    chooser = first
    if asked:
        d.activate(first)
        d.key("Return")
        chooser = wait_for(lambda: [w for w in d.windows(BOX) if w not in others and w != first],
                           what="the file dialog after the question")[0]
        d.settle(chooser)
    d.activate(chooser)
    if dialog is None:
        d.key("Escape")
    else:
        d.type_text(drawing)
        d.key("Return")
        if dialog == EDGES:
            options = d.wait_window(OPTIONS)
            d.settle(options)
            d.activate(options)
            d.key("Return")
            d.wait_no_window(OPTIONS)
        win = d.wait_window(dialog)
        d.settle(win)
        d.activate(win)
        d.key("Escape")
        d.wait_no_window(dialog)
    d.wait_no_window(BOX)
    d.settle(main)
    return asked


def differing(a, b):
    """How many pixels two pictures differ in; all of them when their sizes differ."""
    if (a.width, a.height) != (b.width, b.height):
        return max(a.width * a.height, b.width * b.height)
    return a.differing_pixels(b)


def test(d):
    drawing = os.path.join(d.workdir, "arc.dxf")
    with open(drawing, "w") as f:
        f.write(ARC)
    main = start_project(d, d.calculated_sample("office"))
    settings = settings_picture(d, main)
    edit = edit_menu_picture(d, main)

    for what, dialog in (("the file dialog", None), ("the DXF options", OPTIONS), ("the arcs' edge count", EDGES)):
        asked = give_up_import(d, main, drawing, dialog)
        after = settings_picture(d, main)
        if differing(after, settings) > 0:
            settings.save(os.path.join(d.workdir, "settings-before.png"))
            after.save(os.path.join(d.workdir, "settings-after.png"))
        check(differing(after, settings) == 0,
              "after an import given up in %s the calculation settings differ from before in %d pixels "
              "(the results discarded?)" % (what, differing(after, settings)))
        check(differing(edit_menu_picture(d, main), edit) == 0,
              "after an import given up in %s the Edit menu differs from before" % what)
        check(not asked, "File > Import… asked to discard the results before %s" % what)
    d.check_app_alive()


run_test(test)
