"""Luminaires of a catalogue made from photometric files are drawn in the plan, also after a merge.

Two plain downlights written as IES LM-63 files become a catalogue by `quorvel-cli catalogue
import`, the catalogue the program starts with. In a room without luminaires (the room wizard's,
from `quorvel-cli wizard room`, seen from the top) the catalogue manager takes the second
luminaire (a click on its row; the manager's luminaire is the one new luminaires are made from once
it closes) and the luminaire tool places it at three points of the floor, each by a double click.
Each luminaire's symbol must show round the place clicked, in the luminaires' group colour (red in
the shipped preferences), where the empty floor shows none. The project is saved and opened again,
and the symbols show at the same places of the room. Then the room is opened alone and the saved
project merged into it through Projects > Merge Model > Other Project…: the merged luminaires show
at their places too.

Places are found on the screen against the room's own outline (the walls' black box in the view),
so that a window or a fit that differs between starts does not matter."""

import os
import shutil
import subprocess

from catimport_test import FIRST_ROW_Y, highlighted_band, open_manager
from desktop import (SOURCE_DIR, Geometry, check, menu_by_keys, palette_windows, past_double_click,
                     quit_app, run_test, seed_preferences, wait_for)

DOWNLIGHT = """IESNA:LM-63-1995
[TEST] DL-%(watts)d
[MANUFAC] Test Lighting
[LUMINAIRE] Plain downlight
[LAMP] LED %(watts)dW
TILT=NONE
1 2000 1 5 1 1 2 -0.2 -0.2 0
1 1 %(watts)d
0 22.5 45 67.5 90
0
600 560 420 200 0
"""
CATALOGUE = "Downlights.srg"
BOX = "^Quorvel$"  # the file dialogs carry the program's name as their title
ELEMENTS_ROWS = 10  # the Elements palette: one row of buttons per kind of element
LUMINAIRE_ROW = 4  # from 0: Face, Free, Wall, Hole, Lum
# Where the luminaires go, as fractions of the room's box on the screen (x from the left, y from
# the top): well inside the floor, apart from each other.
PLACES = ((0.25, 0.3), (0.5, 0.6), (0.75, 0.35))
ROOM_LENGTH = 600  # cm, along x
SNAP_CELL = 100  # cm: the drawing grid a clicked point snaps to
WHITE = (255, 255, 255)


def cli():
    binary = os.environ.get("QUORVEL_BIN") or os.path.join(SOURCE_DIR, "build", "debug", "bin", "quorvel")
    path = os.path.join(os.path.dirname(binary), "quorvel-cli")
    check(os.access(path, os.X_OK), "no quorvel-cli beside %s" % binary)
    return path


def run_cli(*args):
    subprocess.run([cli()] + list(args), check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=240)


def view_of(d, main):
    """The plan inside the main window, left of the coordinate drawer and above the status line."""
    g = d.geometry(main)
    return Geometry(g.x + 10, g.y + 70, g.width - 230, g.height - 130)


def is_outline(p):
    return max(p) < 60  # the walls' black


def is_group_colour(p):
    """The luminaires' group colour in the shipped preferences (palette entry 215): red. Nothing
    else in the room's plan is red: white floor, grey grid, black walls, green axes."""
    r, g, b = p
    return r > 150 and r - max(g, b) > 100


def room_box(shot):
    """The box (left, top, right, bottom) of the room's walls in the plan: its black outline."""
    xs, ys = [], []
    for y in range(0, shot.height, 2):
        row = [x for x in range(shot.width) if is_outline(shot.pixel(x, y))]
        if row:
            xs += (row[0], row[-1])
            ys.append(y)
    check(ys, "the plan shows no room")
    return min(xs), min(ys), max(xs), max(ys)


def places(shot):
    """The screen places (in the shot) where the luminaires go, as fractions of the room's box,
    and how far round each its symbol may lie: the grid's snap moves a clicked point by up to
    half a cell each way, a few pixels more for the symbol's own size."""
    left, top, right, bottom = room_box(shot)
    check(right - left > 300 and bottom - top > 200, "the room fills only %r of the plan" % ((left, top, right, bottom),))
    near = int((right - left) * SNAP_CELL / ROOM_LENGTH / 2) + 6
    return [(int(left + fx * (right - left)), int(top + fy * (bottom - top)), near) for fx, fy in PLACES]


def group_pixels(shot, place):
    """How many pixels of the luminaires' group colour lie round a place of the shot."""
    px, py, near = place
    return sum(1 for y in range(max(py - near, 0), min(py + near + 1, shot.height))
               for x in range(max(px - near, 0), min(px + near + 1, shot.width))
               if is_group_colour(shot.pixel(x, y)))


def top_view(d, main):
    """View > Saved Views > Top: the plan seen from above, fitted to the room; returns its picture."""
    d.activate(main)
    before = d.screenshot(view_of(d, main))
    menu_by_keys(d, main, "View", ("s", "t"))
    wait_for(lambda: d.screenshot(view_of(d, main)).differing_pixels(before) > 200 or room_box_or_none(d, main),
             what="the top view")
    d.settle(main)
    return d.screenshot(view_of(d, main))


def room_box_or_none(d, main):
    try:
        shot = d.screenshot(view_of(d, main))
        left, top, right, bottom = room_box(shot)
        return right - left > 300 and bottom - top > 200
    except AssertionError:
        return False


def check_drawn(d, main, where, what):
    """Waits until the plan shows the group colour round every place; fails naming the places
    left white."""
    def drawn():
        shot = d.screenshot(view_of(d, main))
        return shot if all(group_pixels(shot, p) > 0 for p in where) else None
    try:
        wait_for(drawn, what=what)
    except AssertionError:
        shot = d.screenshot(view_of(d, main))
        shot.save(os.path.join(d.workdir, "plan.png"))
        missing = [p for p in where if group_pixels(shot, p) == 0]
        raise AssertionError("%s: no luminaire is seen at %s of the plan (places %s; white on white?)"
                             % (what, missing, where))


def start_seeded(d, project, seed):
    """Starts the program on a project with the application folder seeded; returns the main window
    once the palettes show and the view is still."""
    d.start_app(project, seed=seed)
    main = d.main_window()
    palette_windows(d)
    d.activate(main)
    d.settle(main)
    return main


def take_luminaire(d, main):
    """The catalogue manager (Options > Luminaire Catalogues…): its first row clicked, then its
    second (whichever was highlighted when it opened, the click on the second changes the
    selection, which takes that luminaire); closed with Esc, the luminaire taken is the one new
    luminaires are made from."""
    manager = open_manager(d, main)
    g = d.geometry(manager)
    d.settle(manager)
    d.click(g.x + 300, g.y + FIRST_ROW_Y)
    top, bottom = wait_for(lambda: highlighted_band(d.screenshot(g)), what="the first row highlighted")
    height = bottom - top + 1
    d.click(g.x + 300, g.y + top + height + height // 2)
    wait_for(lambda: highlighted_band(d.screenshot(g)) == (top + height, bottom + height),
             what="the second row highlighted")
    d.settle(manager)
    d.key("Escape")
    d.wait_no_window("^Luminaire Catalogues$")


def test(d):
    folder = os.path.join(d.workdir, "ies")
    os.makedirs(folder)
    for name, watts in (("downlight-20.ies", 20), ("downlight-30.ies", 30)):
        with open(os.path.join(folder, name), "w") as f:
            f.write(DOWNLIGHT % {"watts": watts})
    # The catalogue made from the file is the one the program starts with.
    seed = seed_preferences(d, {"F_sgnam": CATALOGUE})
    catalogues = os.path.join(seed, "data", "catalogues")
    os.makedirs(catalogues, exist_ok=True)
    run_cli("catalogue", "import", folder, "--out", os.path.join(catalogues, CATALOGUE))
    params = os.path.join(d.workdir, "room.par")
    with open(params, "w") as f:
        f.write("length=%d\nwidth=400\nheight=300\n" % ROOM_LENGTH)
    room = os.path.join(d.workdir, "room.qrv")
    run_cli("wizard", "room", params, "--save", room)
    lit = os.path.join(d.workdir, "lit.qrv")
    shutil.copy(room, lit)

    # The luminaire placed three times in the room, each by a double click.
    main = start_seeded(d, lit, seed)
    empty = top_view(d, main)
    where = places(empty)
    check(all(group_pixels(empty, p) == 0 for p in where), "the empty room already shows the group colour")
    take_luminaire(d, main)
    e = d.geometry(palette_windows(d)["Elements"])
    d.click(e.x + e.width // 4, e.y + e.height * (2 * LUMINAIRE_ROW + 1) // (2 * ELEMENTS_ROWS))  # "Lum"
    d.activate(main)
    v = view_of(d, main)
    for x, y, _ in where:
        d.double_click(v.x + x, v.y + y)
        past_double_click()
    check_drawn(d, main, where, "the luminaires just placed")
    d.activate(main)
    d.key("Escape")  # the tool ends
    saved = os.path.getmtime(lit)
    d.key("ctrl+s")
    wait_for(lambda: os.path.getmtime(lit) != saved, what="Ctrl+S to save the project")
    d.settle(main)
    quit_app(d, main)

    # The project opened again.
    main = start_seeded(d, lit, seed)
    check_drawn(d, main, places(top_view(d, main)), "the luminaires of the project opened again")
    quit_app(d, main)

    # The room alone, and the project merged into it.
    main = start_seeded(d, room, seed)
    alone = top_view(d, main)
    where = places(alone)
    check(all(group_pixels(alone, p) == 0 for p in where), "the room alone shows the group colour")
    menu_by_keys(d, main, "Projects", ("m",))  # Merge Model: the keyboard on Other Project…
    d.key("Return")
    chooser = d.wait_window(BOX)
    d.settle(chooser)
    d.type_text(lit)
    d.key("Return")
    d.wait_no_window(BOX)
    check_drawn(d, main, where, "the luminaires merged with Other Project…")
    d.check_app_alive()


run_test(test)
