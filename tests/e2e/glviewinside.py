"""The 3D view of a calculated room seen from within, shared by the tests that turn its wheel: the
office sample, calculated, with the main view looking from a corner of the room (its own view).
View > 3D View opens from the main view's eye, looking its way through its lens, and shows the
calculated light: the lower half of its picture holds the colours of the lit floor as the main
view paints them (the painted 3D view of the same project and view, drawn by quorvel-cli). It
keeps them before and after five wheel steps each way of each quantity a test names, chosen from
the view's menu; the info line names the quantity on a panel of its own."""

import colorsys
import os
import subprocess

from desktop import FIRST_PICTURE_TIMEOUT, Geometry, check, SOURCE_DIR, wait_for

# The view's menu below its three capture and close items: the display switches, "Show Whole
# Model", then the wheel targets in this order (Down presses from the menu's title).
SWITCHES = {"glsc": 4, "glin": 5, "glms": 6, "gl3d": 7, "glar": 8}
FIRST_TARGET = 10
TARGETS = ["glam", "glsp", "glco", "glat", "glde", "glfd", "glfs", "glcn", "glcf", "glap", "glzo", "glsa",
           "gltr"]
WHEEL_UP, WHEEL_DOWN = 4, 5
# The targets whose five wheel steps carry the picture out of the scale's range.
FAR_TARGETS = ("glsa",)
HUE_BIN = 10  # degrees


def rgb_of_png(path):
    """(width, height, raw RGB bytes) of a picture file, read by ImageMagick."""
    size = subprocess.run(["identify", "-format", "%w %h", path], stdout=subprocess.PIPE, check=True)
    w, h = (int(v) for v in size.stdout.split()[:2])
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], stdout=subprocess.PIPE, check=True).stdout
    check(len(raw) == 3 * w * h, "the picture %s did not read back" % path)
    return w, h, raw


def lower_half_hues(w, h, data, step=4):
    """Shares of the hue bins among the pixels of the lower half that show a result colour (bright
    and saturated, as the false-colour spectrum is, also under a light fog), and the number of
    pixels looked at. Surfaces in their own colours under the lights, greys, the background and
    the lines show no result colour."""
    bins, seen = {}, 0
    for y in range(h // 2, h, step):
        for x in range(0, w, step):
            i = 3 * (y * w + x)
            r, g, b = data[i], data[i + 1], data[i + 2]
            seen += 1
            top, low = max(r, g, b), min(r, g, b)
            if top >= 200 and top - low >= 120:
                hue = colorsys.rgb_to_hsv(r / 255.0, g / 255.0, b / 255.0)[0] * 360.0
                k = int(hue // HUE_BIN) % (360 // HUE_BIN)
                bins[k] = bins.get(k, 0) + 1
    return {k: v / float(max(1, seen)) for k, v in bins.items()}, seen


def floor_hues(reference):
    """The hue bins of the lit floor in the painted picture (each at least 2 % of the lower half),
    with their neighbours: the view's smooth shading blends the colours of neighbouring cells."""
    w, h, data = rgb_of_png(reference)
    shares, _ = lower_half_hues(w, h, data)
    main = {k for k, v in shares.items() if v >= 0.02}
    check(len(main) >= 2, "the painted picture shows no lit floor: %r" % shares)
    n = 360 // HUE_BIN
    return {(k + d) % n for k in main for d in (-1, 0, 1)}


def shows_lit_floor(image, hues):
    """None when the lower half of the picture holds the lit floor's colours (most of it, in two
    hues at least, since the light varies over the floor); otherwise what it holds."""
    shares, _ = lower_half_hues(image.width, image.height, image.data)
    floor = sum(v for k, v in shares.items() if k in hues)
    varied = sum(1 for k, v in shares.items() if k in hues and v >= 0.05)
    if floor >= 0.6 and varied >= 2:
        return None
    return "floor colours %.2f of the lower half in %d hues: %r" % (floor, varied, shares)


def check_wheel(d, targets, shots):
    """The test: the view opened on the calculated office from within, then five wheel steps down
    and five up on each of `targets`; screenshots named `shots` + "-opened.png" and
    "-wheeled.png"."""
    project = d.calculated_sample("office")
    # The main view painted with the results, from the project's own view.
    reference = os.path.join(d.workdir, "painted.png")
    binary = os.environ.get("QUORVEL_BIN") or os.path.join(SOURCE_DIR, "build", "debug", "bin", "quorvel")
    subprocess.run([os.path.join(os.path.dirname(binary), "quorvel-cli"), "render", project, "--out", reference,
                    "--picture", "painted", "--size", "900x600"], check=True, stdout=subprocess.DEVNULL,
                   timeout=240)
    hues = floor_hues(reference)

    d.start_app(project)
    main = d.main_window()
    for name in ("Elements", "Options", "Space"):
        d.wait_window("^%s$" % name)
    d.settle(main)
    view = d.open_3d_view(main)

    g = d.geometry(view)

    def picture():
        # The drawing below the window's menu bar.
        return d.screenshot(type(g)(g.x, g.y + 30, g.width, g.height - 30))

    def still_picture():
        # The frame after the last input: the picture still and the program waiting for work (a
        # frame of the office takes long to draw on a busy machine, with the last one shown still).
        return d.settle_area(type(g)(g.x, g.y + 30, g.width, g.height - 30), tolerance=20)

    def expect_floor(what):
        shot = still_picture()
        why = shows_lit_floor(shot, hues)
        if why is not None:
            shot.save(os.path.join(d.workdir, "view.png"))
        check(why is None, "%s: the lower half of the 3D view lacks the lit floor: %s" % (what, why))

    wait_for(lambda: shows_lit_floor(picture(), hues) is None, timeout=FIRST_PICTURE_TIMEOUT, interval=0.5,
             what="the lit floor in the lower half of the 3D view as it opens")

    def menu(code):
        d.click_open_menu(g.x + 30, g.y + 10, Geometry(g.x, g.y, min(g.width, 400), min(g.height, 500)))
        downs = SWITCHES[code] if code in SWITCHES else FIRST_TARGET + TARGETS.index(code)
        d.run(["xdotool", "key", "--delay", "20"] + ["Down"] * downs + ["Return"], check_rc=True)
        # Back over the drawing, where the wheel turns.
        d.move(g.x + g.width // 2, g.y + g.height // 2)

    d.save_screenshot(shots + "-opened.png")
    # The info line names the quantity the wheel changes.
    d.activate(view)
    menu("glin")
    for code in targets:
        menu(code)
        for button, way in ((WHEEL_DOWN, "down"), (WHEEL_UP, "up")):
            d.run(["xdotool", "click", "--repeat", "5", "--delay", "30", str(button)], check_rc=True)
            # Five steps of the saturation make a factor of about 18: the floor's light then lies
            # above the top of the scale. It shows its colours again once the steps up are made.
            if code in FAR_TARGETS and way == "down":
                continue
            expect_floor("five wheel steps %s on %s" % (way, code))
    d.check_app_alive()
    d.save_screenshot(shots + "-wheeled.png")
    d.activate(view)
    d.key("Escape")
    d.wait_no_window("^3D View$")
    out = d.app_output()
    check("OpenGL error" not in out, "the view reported OpenGL errors:\n" + out[-2000:])

