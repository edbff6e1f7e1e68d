"""The report made from the program, as a user makes it: a new empty project shown as a plan drawing
and back, then a calculated project opened over it, a face picked
in the view (as one picks a face to see its results), File > Export with the report format, the
report options dialog answered with its sections as they stand ("Quality of the lighting" ticked),
all by real input. The RTF written lists every surface and every luminaire, holds the illuminance
line of the working plane, and embeds the plan drawing, the result view and the bill's picture of
the luminaire type as PNG pictures of the size their control words give, with no "PICTURE" paragraph in their place; the plan is the
office's, not the empty plan the plan view drew before it was opened; and the view shows what it
showed before."""

import os
import re
import struct
import subprocess
import zlib

from desktop import STATE_TIMEOUT, check, run_test, wait_for


def png_size(data):
    """Width and height of a PNG whose chunks all check out (CRC) and whose image data inflates to
    the size the header gives; None otherwise."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    pos, size, idat, bits = 8, None, b"", None
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        crc = data[pos + 8 + length:pos + 12 + length]
        if len(body) != length or len(crc) != 4 or struct.unpack(">I", crc)[0] != zlib.crc32(kind + body):
            return None
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", body[:10])
            size, bits = (w, h), depth * {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}.get(colour, 0)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        pos += 12 + length
    if size is None or not bits:
        return None
    raw = zlib.decompress(idat)
    row = 1 + (size[0] * bits + 7) // 8
    return size if len(raw) == row * size[1] else None


def png_rgb(data):
    """Width, height and the 8-bit R, G, B bytes of a PNG (decoded by ImageMagick: a pure-Python
    decoder takes a minute for a picture of this size on a busy machine)."""
    size = png_size(data)
    check(size is not None, "a picture that is not a whole PNG")
    p = subprocess.run(["convert", "png:-", "-depth", "8", "rgb:-"], input=data, stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, timeout=STATE_TIMEOUT)
    check(p.returncode == 0 and len(p.stdout) == 3 * size[0] * size[1],
          "the picture could not be decoded: %s" % p.stderr.decode(errors="replace"))
    return size[0], size[1], p.stdout


# Each byte as 1 where it is darker than the white a picture is drawn on, 0 otherwise.
_DARKER = bytes(1 if v < 235 else 0 for v in range(256))


def drawn_extent(data):
    """How much a picture draws on its white: the share of pixels that are not white, and the share
    of its width and of its height that the box round them covers."""
    w, h, rgb = png_rgb(data)
    dark = rgb.translate(_DARKER)
    # A pixel is drawn when one of its three channels is darker.
    drawn = (int.from_bytes(dark[0::3], "little") | int.from_bytes(dark[1::3], "little")
             | int.from_bytes(dark[2::3], "little")).to_bytes(w * h, "little")
    count = drawn.count(1)
    if not count:
        return 0.0, 0.0, 0.0
    rows = [y for y in range(h) if 1 in drawn[y * w:(y + 1) * w]]
    left = min(drawn.find(1, y * w, (y + 1) * w) - y * w for y in rows)
    right = max(drawn.rfind(1, y * w, (y + 1) * w) - y * w for y in rows)
    return count / float(w * h), (right - left + 1) / float(w), (rows[-1] - rows[0] + 1) / float(h)


def embedded_pictures(rtf):
    """(picw, pich, picwgoal, pichgoal, PNG bytes) of every \\pngblip picture."""
    out = []
    for m in re.finditer(rb"\{\\pict\\pngblip([^\r]*)\r([0-9A-Fa-f\r\n]*)\}", rtf):
        words = m.group(1).decode()
        number = lambda w: int(re.search(r"\\%s(\d+)" % w, words).group(1))
        data = bytes.fromhex(re.sub(rb"[\r\n]", b"", m.group(2)).decode())
        out.append((number("picw"), number("pich"), number("picwgoal"), number("pichgoal"), data))
    return out


def changed(d, region, before, pixels=400):
    return lambda: d.screenshot(region).differing_pixels(before, tolerance=8) > pixels


def choose_menu_item(d, main, moves, what, item):
    """Opens the menu bar's "Model" by a click, moves to the menu `what` by the arrow keys `moves`
    and chooses its item by the mnemonic `item`."""
    g = d.geometry(main)
    menus = type(g)(g.x, g.y + 20, 400, 300)
    before = d.screenshot(menus)
    d.click_in(main, 100, 10)
    wait_for(changed(d, menus, before), interval=0.2, what="the Model menu")
    shown = d.screenshot(menus)
    d.key(*moves)
    wait_for(changed(d, menus, shown), interval=0.2, what="the %s menu" % what)
    d.settle()
    d.key(item)


def toggle_plan_drawing(d, main):
    """View > Plan Drawing (the menu right of "Model"); waits for the view to change."""
    g = d.geometry(main)
    view = type(g)(g.x + 120, g.y + 60, 400, 480)
    d.activate(main)
    before = d.settle(main) and d.screenshot(view)
    choose_menu_item(d, main, ("Right",), "View", "p")
    wait_for(changed(d, view, before, pixels=2000), interval=0.3, what="the view to switch")
    d.settle(main)


def open_in_file_dialog(d, path):
    """Types path into the file dialog that opens and confirms it."""
    dialog = d.wait_window("^Quorvel$")
    d.settle(dialog)
    d.key("ctrl+a")
    d.type_text(path)
    d.key("Return")


def test(d):
    project = d.calculated_sample("office")
    report = os.path.join(d.workdir, "office-report.rtf")

    # A new empty project first, whose plan drawing is shown and left: the plan view keeps that
    # picture of an empty model while the office is opened and reported.
    d.start_app()
    welcome = d.wait_window("^Welcome")
    d.activate(welcome)
    d.key("Return")
    d.wait_no_window("^Welcome")
    main = d.main_window()
    for name in ("Elements", "Options", "Space"):
        d.wait_window("^%s$" % name)
    d.settle(main)
    toggle_plan_drawing(d, main)
    toggle_plan_drawing(d, main)
    d.activate(main)
    d.key("ctrl+o")
    open_in_file_dialog(d, project)
    main = d.wait_window("^office", timeout=120)
    d.settle(main)
    g = d.geometry(main)
    view = type(g)(g.x + 120, g.y + 60, 400, 480)

    # A click on the edge of a wall selects it: the selected face is filled.
    d.activate(main)
    before = d.screenshot(view)
    d.click_in(main, 265, 378)
    wait_for(changed(d, view, before, pixels=5000), interval=0.3, what="the face to be selected")
    d.settle(main)
    selected = d.screenshot(view)

    # File > Export…: two menus to the left of "Model" is "File", whose "Export…" is chosen by its
    # mnemonic.
    choose_menu_item(d, main, ("Left", "Left"), "File", "e")
    open_in_file_dialog(d, report)
    options = d.wait_window("^Report options$")
    d.settle(options)
    d.key("Return")
    d.wait_no_window("^Report options$", timeout=120)

    def written():
        d.check_app_alive()
        try:
            with open(report, "rb") as f:
                data = f.read()
        except OSError:
            return None
        return data if data.rstrip().endswith(b"}") else None
    rtf = wait_for(written, timeout=120, interval=0.3, what="the report file")
    body = rtf[rtf.find(b"Project data"):]
    check(body, "the report has no title")

    # Every surface and every luminaire, whatever is selected.
    for face in range(1, 8):
        check(re.search(rb"\\par\r%d\\tab Layer 0" % face, body), "surface %d is not listed" % face)
    for label in (b"1A", b"2A", b"3A", b"4A"):
        check(b"\\par\r" + label + b"\\tab " in body, "luminaire %s is not listed" % label.decode())
    # The illuminance line of the working plane (face 7).
    check(re.search(rb"\r7\\tab \d+ lux\\tab \d+(\.\d+)? lux\\tab \d+ lux\\tab ", body),
          "the quality section holds no illuminance line")

    # The plan drawing, the result view and the bill's picture of the luminaire type, embedded and
    # decodable at their declared size.
    check(b"PICTURE" not in rtf, "the report holds a PICTURE paragraph")
    pictures = embedded_pictures(body)
    check(len(pictures) == 3,
          "%d pictures after the title instead of the plan, the result view and the bill's" % len(pictures))
    check(pictures[2][:2] == (80, 80), "the bill's picture is %dx%d" % pictures[2][:2])
    for picw, pich, goalw, goalh, data in pictures:
        size = png_size(data)
        check(size == (picw, pich), "an embedded picture of %s declares %dx%d" % (size, picw, pich))
        check((goalw, goalh) == (20 * picw, 20 * pich), "picture goal %dx%d twips for %dx%d" % (goalw, goalh, picw, pich))

    # The plan is the office's, drawn for the report: its walls, luminaires and working plane
    # spread over the picture (the empty model's plan holds only the axis mark in a corner).
    share, wide, high = drawn_extent(pictures[0][4])
    print("plan picture: %.1f %% of the pixels drawn, over %.0f %% x %.0f %% of it" % (100 * share, 100 * wide, 100 * high))
    check(share > 0.01 and wide > 0.5 and high > 0.5,
          "the plan draws %.2f %% of its pixels over %.0f %% x %.0f %% of it" % (100 * share, 100 * wide, 100 * high))

    # Drawing the pictures left the view as it was: the same drawing, the face still selected.
    d.activate(main)
    wait_for(lambda: d.screenshot(view).differs_by_at_most(selected, 60), interval=0.3,
             what="the view to show what it showed before the report")
    d.check_app_alive()


run_test(test)
