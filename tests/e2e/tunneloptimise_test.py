"""The tunnel dialog's Optimise gives the spacing that `quorvel-cli tunnel --optimise` gives on the
same definition, and OK then builds what Optimise used.

The program starts on an application folder whose preferences make the shipped catalogue
Demonstration.srg current and give the tunnel's five sections its row 6 (a batten); their own
catalogue names are empty, as in the shipped preferences. A new project, Projects > Tunnel…, the
last tab (Ctrl+Shift+Tab from the first): every section takes the current catalogue, section 0
(the permanent lighting) is optimised with the button, then section 3 (three times Ctrl+Down,
the next-section key). After each search the spacing field is compared, pixel for pixel, with the same
field once the command line's spacing for that section is typed into it (`--optimise 0`, then
`--optimise 0,3`: section 0's computed luminance counts for the reinforcement section, as in the
dialog); a wrong value typed first shows that the comparison sees a difference. Then OK, once the
question about the changed project is answered (Don't Save), builds the tunnel without a message:
the dialog closes and no message stays.

The fields of the right column (Ends at, Required L, Uo, Ul, Spacing) are found on the screen as
the white runs of the column that crosses the most white pixels in the middle of the dialog; the
white picture below them is the photometric diagram, and the Optimise button lies under it: the
button is found by its own frame (two grey rows, a button's height apart) under the diagram's
last white row, whatever the diagram draws inside its picture."""

import os
import subprocess

from desktop import Failure, Geometry, check, run_test, wait_for, SOURCE_DIR
from tunneldialog import SPACING, optimise_button, right_column

PROJECTS_TUNNEL = 4  # the Tunnel item's place in the Projects menu, from 0
CATALOGUE = "Demonstration.srg"
ROW = 6


def seeded_preferences(folder):
    """The shipped preferences with the current catalogue set and row ROW in sections 0 to 4."""
    os.makedirs(folder)
    with open(os.path.join(SOURCE_DIR, "resources", "QRVLpref.txt"), encoding="latin-1") as f:
        lines = f.read().split("\n")
    out = []
    for line in lines:
        fields = line.split("\t")
        if fields[0] == "F_sgnam":
            line = "F_sgnam\t" + CATALOGUE
        elif fields[0] in ("TUrnf%d" % s for s in range(5)):
            check(fields[1] == "", "the shipped preferences name a catalogue for %s" % fields[0])
            fields[2] = str(ROW)
            line = "\t".join(fields)
        out.append(line)
    with open(os.path.join(folder, "QRVLpref.txt"), "w", encoding="latin-1") as f:
        f.write("\n".join(out))


def cli_spacings(d, sections):
    """The spacings (m) quorvel-cli gives for `--optimise` of the sections, by section."""
    binary = os.environ.get("QUORVEL_BIN") or os.path.join(SOURCE_DIR, "build", "debug", "bin", "quorvel")
    cli = os.path.join(os.path.dirname(binary), "quorvel-cli")
    definition = os.path.join(d.workdir, "tunnel.txt")
    catalogue = os.path.join(d.appdir, "data", "catalogues", CATALOGUE)
    with open(definition, "w") as f:
        for s in range(5):
            f.write("section_%d_luminaire = %s\n" % (s, catalogue))
    env = dict(os.environ, QUORVEL_APP_DIR=d.appdir)
    env.pop("DISPLAY", None)
    p = subprocess.run([cli, "tunnel", definition, "--optimise", ",".join(str(s) for s in sections)],
                       env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
    out = p.stdout.decode()
    check(p.returncode == 0, "quorvel-cli tunnel --optimise failed:\n%s" % out[-2000:])
    found, section = {}, None
    for line in out.splitlines():
        key, _, value = line.partition(": ")
        if key == "optimised_section":
            section = int(value)
        elif key == "spacing_m":
            found[section] = float(value)
    check(sorted(found) == sorted(sections), "quorvel-cli gave no spacing for every section:\n%s" % out)
    return found


def diagram_fits(shot, x, bottom):
    """Whether the photometric diagram's circles lie wholly inside its picture: the picture's frame
    found from column x and its last white row `bottom`, the centre where its axes cross; the outer
    circle's reach to the left (along the horizontal axis) and downwards (beside the vertical axis)
    must agree, and its lowest point lie inside the frame. Returns (fits, what was measured)."""
    white = (255, 255, 255)

    def frame_grey(px):
        return all(100 <= c <= 150 for c in px)
    y = bottom - 2
    left = next((h for h in range(x, 0, -1) if frame_grey(shot.pixel(h, y))
                 and shot.pixel(h - 1, y) != white), None)
    right = next((h for h in range(x, shot.width - 1) if frame_grey(shot.pixel(h, y))
                  and shot.pixel(h + 1, y) != white), None)
    if left is None or right is None:
        return False, "no frame around the diagram at row %d" % y
    cx = (left + right) // 2
    cy = next((v for v in range(bottom, 0, -1) if all(c < 60 for c in shot.pixel(left + 3, v))), None)
    if cy is None:
        return False, "no horizontal axis in the diagram"
    reach_left = next((cx - h for h in range(left + 2, cx) if shot.pixel(h, cy - 2) != white), None)
    reach_down = next((v - cy for v in range(bottom, cy, -1) if shot.pixel(cx + 2, v) != white), None)
    measured = "frame %d-%d to row %d, centre %d,%d, outer circle %s to the left and %s down" % (
        left, right, bottom, cx, cy, reach_left, reach_down)
    fits = (reach_left is not None and reach_down is not None and abs(reach_left - reach_down) <= 3
            and cy + reach_down < bottom)
    return fits, measured


def field_inside(d, win, field):
    """The inside of a text field (its frame left out), in root coordinates."""
    g = d.geometry(win)
    top, bottom, x = field
    return Geometry(g.x + x - 4, g.y + top + 3, 80, bottom - top - 6)


def optimise(d, win, button, field, others):
    """Clicks Optimise and waits for the spacing field to change and the progress to go."""
    region = field_inside(d, win, field)
    before = d.screenshot(region)
    d.click(*button)
    wait_for(lambda: d.screenshot(region).differing_pixels(before) > 5, timeout=120, interval=0.3,
             what="the optimised spacing in the field")
    wait_for(lambda: not [w for w in d.windows() if w not in others],
             what="the progress window to close")
    d.settle(win)
    return d.screenshot(region)


def click_field(d, win, field):
    g = d.geometry(win)
    top, bottom, x = field
    d.click(g.x + x, g.y + (top + bottom) // 2)


def shows_same(d, win, field, shown, value):
    """The pixels by which the field, with `value` typed into it and the keyboard gone to the next
    field, differs from `shown`."""
    click_field(d, win, field)
    d.key("ctrl+a")
    d.type_text(value)
    d.key("Tab")
    d.settle(win)
    return d.screenshot(field_inside(d, win, field)).differing_pixels(shown, tolerance=8)


def test(d):
    seed = os.path.join(d.workdir, "seed")
    seeded_preferences(seed)
    d.start_app(seed=seed)
    welcome = d.wait_window("^Welcome")
    d.activate(welcome)
    d.key("Return")  # a new, empty project
    d.wait_no_window("^Welcome")
    main = d.main_window()
    d.activate(main)
    expected = cli_spacings(d, [0, 3])

    win = d.open_projects_item(PROJECTS_TUNNEL, "^Tunnel$")
    first = d.settle(win)
    d.key("ctrl+shift+Tab")  # round to the last tab
    wait_for(lambda: d.screenshot(d.geometry(win)).differing_pixels(first) > 200,
             what="the Luminaires and sections tab")
    sections = d.settle(win)
    sections.save(os.path.join(d.workdir, "sections.png"))
    fields, pane = right_column(sections)
    field = fields[SPACING]
    g = d.geometry(win)
    bx, by, bottom = optimise_button(sections, field, pane)
    # The diagram is drawn whole inside its picture: the outer circle not cut at the bottom.
    fits, measured = diagram_fits(sections, bx, bottom)
    check(fits, "the photometric diagram does not fit its picture (%s): see sections.png" % measured)
    button = (g.x + bx, g.y + by)
    others = set(d.windows())

    for section, downs in ((0, 0), (3, 3)):
        if downs:
            click_field(d, win, field)  # the keyboard in a text field, which leaves Ctrl+Down alone
        for _ in range(downs):
            before = d.screenshot(d.geometry(win))
            d.key("ctrl+Down")
            wait_for(lambda: d.screenshot(d.geometry(win)).differing_pixels(before) > 20,
                     what="the next section")
        d.settle(win)
        shown = optimise(d, win, button, field, others)
        d.check_app_alive()
        value = "%.1f" % expected[section]
        wrong = "%.1f" % (expected[section] + 1.1)
        check(shows_same(d, win, field, shown, wrong) > 5,
              "section %d: the field looks the same with %s typed as after Optimise" % (section, wrong))
        differ = shows_same(d, win, field, shown, value)
        d.screenshot(d.geometry(win)).save(os.path.join(d.workdir, "section%d.png" % section))
        check(differ == 0, "section %d: the dialog's optimised spacing is not the command line's %s m "
              "(%d pixels differ)" % (section, value, differ))

    # OK builds the tunnel from what Optimise used: no message, the dialog closes.
    ok = [w for w in d.windows() if w not in others]
    check(not ok, "a window is open beside the dialog before OK: %r" % ok)
    d.activate(win)
    click_field(d, win, field)
    d.key("Return")  # the dialog's default button, OK
    # The searches changed the project's tunnel: the new project asks about the changes first.
    question = wait_for(lambda: [w for w in d.windows() if w not in others],
                        what="the question about the changes")[0]
    d.activate(question)
    d.settle(question)
    d.key("Tab", "space")  # Don't Save
    try:
        d.wait_no_window("^Tunnel$", timeout=120)
    except Failure:
        d.save_screenshot("ok-refused.png")
        raise Failure("OK did not build the tunnel (a message or the dialog stayed): see ok-refused.png")
    d.check_app_alive()
    d.settle(main, timeout=120)
    d.save_screenshot("built.png")
    messages = d.windows("^Quorvel$")
    check(not messages, "a message stayed open after OK: %r" % messages)


run_test(test)
