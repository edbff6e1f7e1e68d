"""The tunnel's luminance diagram in the main window shows the luminance computed along the road
axis and along each lane observer's row, from the portal inwards: high in the threshold zone, low
in the interior, not a flat line at 0 nor a curve that starts from 0 at the portal.

quorvel-cli builds a 300 m tunnel of the shipped preferences (no grid standard, the square grid),
its sections lit by row 6 of the shipped catalogue Demonstration.srg and their spacings optimised,
and calculates its direct light. The program opens it; Calculation > Result Display… (a click on
the menu's title, then D) switches the isolines on with the quantity "Tunnel luminance diagram"
(the isoline box four Tabs after the saturation field, its pop-up the next field, the item found
by typing its name), and Calculation > Result Probe (R) shows the diagram. In the view, the road
axis curve (magenta) must rise and fall over many pixel rows, starting at the level axis on the
left a quarter of its span or more above its lowest point (the interior's level); the observers'
curves (dark green) likewise."""

import os
import subprocess

from desktop import Geometry, check, run_test, wait_for, SOURCE_DIR, start_project

CATALOGUE = os.path.join(SOURCE_DIR, "resources", "data", "catalogues", "Demonstration.srg")
# The coordinate drawer's part of the window (right), the tool bar (top) and the bars (bottom).
DRAWER, TOOLBAR, BARS = 180, 45, 45


def calculated_tunnel(d):
    """The tunnel built, optimised and calculated by quorvel-cli; the project's path."""
    binary = os.environ.get("QUORVEL_BIN") or os.path.join(SOURCE_DIR, "build", "debug", "bin", "quorvel")
    cli = os.path.join(os.path.dirname(binary), "quorvel-cli")
    check(os.access(cli, os.X_OK), "no quorvel-cli beside %s" % binary)
    definition = os.path.join(d.workdir, "tunnel.txt")
    with open(definition, "w") as f:
        f.write("tunnel_type = 1\nlength = 300\n")
        for s in range(5):
            f.write("section_%d_luminaire = %s\nsection_%d_luminaire_row = 6\n" % (s, CATALOGUE, s))
    env = dict(os.environ, QUORVEL_APP_DIR=os.path.join(d.workdir, "cli-app"))
    env.pop("DISPLAY", None)
    built = os.path.join(d.workdir, "tunnel.qrv")
    project = os.path.join(d.workdir, "tunnel-calculated.qrv")
    for args in (["tunnel", definition, "--optimise", "0,2,3,4", "--save", built],
                 ["calc", built, "--passes", "0", "--save", project]):
        p = subprocess.run([cli] + args, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300)
        check(p.returncode == 0, "quorvel-cli %s failed:\n%s" % (args[0], p.stdout.decode()[-2000:]))
    return project


def view_area(d, main):
    g = d.geometry(main)
    return Geometry(g.x, g.y + TOOLBAR, g.width - DRAWER, g.height - TOOLBAR - BARS)


def calculation_item(d, main, letter):
    """Chooses an item of the Calculation menu by its letter: a click on the menu's title in the
    menu bar (where the result view's test finds it too), awaited on the screen."""
    g = d.geometry(main)
    menus = Geometry(g.x, g.y + TOOLBAR, g.width - DRAWER, 300)
    d.activate(main)
    before = d.screenshot(menus)
    d.click_in(main, 355, 8)
    wait_for(lambda: d.screenshot(menus).differing_pixels(before, tolerance=8) > 2000,
             interval=0.2, what="the Calculation menu")
    d.settle()
    d.key(letter)


def curve(shot, colour_test):
    """The pixels (x, y) of a curve's colour, but for the corner at the top right where the curves'
    labels stand."""
    labels = lambda x, y: x > shot.width - 170 and y < shot.height // 4
    return [(x, y) for y in range(shot.height) for x in range(shot.width)
            if not labels(x, y) and colour_test(shot.pixel(x, y))]


def magenta(p):
    return p[0] > 200 and p[2] > 200 and p[1] < 80


def dark_green(p):
    return p[0] < 40 and p[2] < 40 and p[1] >= 30 and p[1] - p[0] >= 25


def check_curve(points, name):
    check(points, "no %s curve in the diagram" % name)
    rows = {y for _, y in points}
    check(len(rows) >= 20, "the %s curve lies flat (%d pixel rows)" % (name, len(rows)))
    left = min(x for x, _ in points)
    lowest = max(y for _, y in points)
    start = max(y for x, y in points if x <= left + 2)  # the lowest of its first pixels
    span = lowest - min(rows)
    check(lowest - start >= span // 4,
          "the %s curve starts at %d, near its lowest point %d (span %d): from 0 at the portal"
          % (name, start, lowest, span))
    return left


def test(d):
    project = calculated_tunnel(d)
    main = start_project(d, project)

    calculation_item(d, main, "d")  # Result Display…
    dialog = d.wait_window("^Result display$")
    d.settle(dialog)
    d.key("Tab", "Tab", "Tab", "Tab", "space")  # the isolines on
    d.key("Tab")
    d.type_text("Tunnel")
    d.settle(dialog)
    d.save_screenshot("display.png")
    d.key("Return")
    d.wait_no_window("^Result display$")

    before = d.screenshot(view_area(d, main))
    calculation_item(d, main, "r")  # Result Probe
    wait_for(lambda: d.screenshot(view_area(d, main)).differing_pixels(before) > 5000,
             interval=0.5, what="the luminance diagram")
    shot = d.settle(main)
    d.save_screenshot("diagram.png")
    area = view_area(d, main)
    shot = d.screenshot(area)
    axis_left = check_curve(curve(shot, magenta), "road axis")
    observer_left = check_curve(curve(shot, dark_green), "observer")
    # Both start at the portal, at the level axis on the left of the plot.
    check(axis_left < 0.1 * area.width and observer_left < 0.1 * area.width,
          "the curves start %d and %d pixels from the view's left edge" % (axis_left, observer_left))


run_test(test)
