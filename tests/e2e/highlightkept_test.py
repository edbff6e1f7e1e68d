"""A command that shows the view again from its picture after a dialog keeps the selection
highlighted. The office sample, calculated by the command line, is opened and its floor selected
by a click. Then, in turn: Options > Clean Up Project; Options > Settings > Graphic Scale…, given up
with Esc; File > Import… of a drawing, its DXF options taken (Return) and the question about
discarding the results answered No (Esc). After each the view shows the floor highlighted as
before, not the picture without the highlight."""

import os

from desktop import check, menu_by_keys, run_test, select_floor, start_project, view_area, wait_for

BOX = "^Quorvel$"  # the file dialog and the message boxes carry the program's name as their title

# A drawing of one line: its import asks for the DXF options only.
LINE = """0
SECTION
2
ENTITIES
0
LINE
8
walls
10
0.0
20
0.0
30
0.0
11
100.0
21
0.0
31
0.0
0
ENDSEC
0
EOF
"""


def clean_up(d, main):
    # Options > Clean Up Project, the menu's last item.
    menu_by_keys(d, main, "Options", ("Up", "Return"))


def graphic_scale_given_up(d, main):
    # Options > Settings (sixth item, past the colour submenu) > Graphic Scale… (second item).
    menu_by_keys(d, main, "Options", ("Down",) * 6 + ("Right", "Down", "Return"))
    win = d.wait_window("^Graphic Scale$")
    d.settle(win)
    d.activate(win)
    d.key("Escape")
    d.wait_no_window("^Graphic Scale$")


def import_refused(d, main):
    drawing = os.path.join(d.workdir, "line.dxf")
    with open(drawing, "w") as f:
        f.write(LINE)
    others = set(d.windows())
    d.activate(main)
    d.key_changing("alt+f", d.menu_area(main), "the File menu to open")
    d.key("i")
    chooser = wait_for(lambda: [w for w in d.windows(BOX) if w not in others], what="the file dialog")[0]
    d.settle(chooser)
    d.activate(chooser)
    d.type_text(drawing)
    d.key("Return")
    options = d.wait_window("^DXF options$")
    d.settle(options)
    d.activate(options)
    d.key("Return")
    d.wait_no_window("^DXF options$")
    question = d.wait_window(BOX)
    d.settle(question)
    d.activate(question)
    d.key("Escape")  # No: the results stay, nothing is imported
    d.wait_no_window(BOX)


CASES = (("Clean Up Project", clean_up), ("Graphic Scale… given up", graphic_scale_given_up),
         ("an import refused at the question about the results", import_refused))


def test(d):
    main = start_project(d, d.calculated_sample("office"))
    area = view_area(d, main)
    select_floor(d, area, d.screenshot(area))
    selected = d.settle_area(area)
    shots = os.environ.get("QUORVEL_E2E_SHOTS", d.workdir)
    faults = []
    for k, (name, command) in enumerate(CASES):
        # Each case starts from the floor highlighted (View > Redraw draws the highlight again
        # should a case before have lost it).
        if d.screenshot(area).differing_pixels(selected) > 100:
            d.activate(main)
            d.key("ctrl+r")
            wait_for(lambda: d.screenshot(area).differing_pixels(selected) <= 100, what="the floor highlighted")
        command(d, main)
        d.settle(main)
        after = d.screenshot(area)
        changed = after.differing_pixels(selected)
        if changed > 100:
            after.save(os.path.join(shots, "highlight-after-%d.png" % k))
            faults.append("after %s the view differs in %d pixels from the view with the floor highlighted "
                          "(the highlight gone?)" % (name, changed))
    if faults:
        selected.save(os.path.join(shots, "highlight-before.png"))
    check(not faults, "%s; pictures in %s" % ("; ".join(faults), shots))
    d.check_app_alive()


run_test(test)
