"""The report made from the program, as a user makes it: a calculated project opened, a face picked
in the view (as one picks a face to see its results), File > Export with the report format, the
report options dialog answered with its sections as they stand ("Quality of the lighting" ticked),
all by real input. The RTF written lists every surface and every luminaire, holds the illuminance
line of the working plane, and embeds the plan drawing and the result view as PNG pictures of the
size their control words give, with no "PICTURE" paragraph in their place; and the view shows
what it showed before."""

import os
import re
import struct
import zlib

from desktop import check, run_test, wait_for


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


def test(d):
    project = d.calculated_sample("office")
    report = os.path.join(d.workdir, "office-report.rtf")

    d.start_app(project)
    main = d.main_window()
    for name in ("Elements", "Options", "Space"):
        d.wait_window("^%s$" % name)
    d.settle(main, timeout=60)
    g = d.geometry(main)
    view = type(g)(g.x + 120, g.y + 60, 400, 480)

    # A click on the edge of a wall selects it: the selected face is filled.
    d.activate(main)
    before = d.screenshot(view)
    d.click_in(main, 265, 378)
    wait_for(changed(d, view, before, pixels=5000), timeout=60, interval=0.3, what="the face to be selected")
    d.settle(main, timeout=60)
    selected = d.screenshot(view)

    # File > Export…: the menu bar's "Model" opened by a click, two menus to the left is "File",
    # whose "Export…" is chosen by its mnemonic.
    menus = type(g)(g.x, g.y + 20, 300, 300)
    before = d.screenshot(menus)
    d.click_in(main, 100, 10)
    wait_for(changed(d, menus, before), timeout=30, interval=0.2, what="the Model menu")
    shown = d.screenshot(menus)
    d.key("Left", "Left")
    wait_for(changed(d, menus, shown), timeout=30, interval=0.2, what="the File menu")
    d.settle(timeout=30)
    d.key("e")
    save = d.wait_window("^Quorvel$", timeout=60)
    d.settle(save, timeout=60)
    d.key("ctrl+a")
    d.type_text(report)
    d.key("Return")
    options = d.wait_window("^Report options$", timeout=60)
    d.settle(options, timeout=60)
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

    # The plan drawing and the result view, embedded and decodable at their declared size.
    check(b"PICTURE" not in rtf, "the report holds a PICTURE paragraph")
    pictures = embedded_pictures(body)
    check(len(pictures) == 2, "%d pictures after the title instead of the plan and the result view" % len(pictures))
    for picw, pich, goalw, goalh, data in pictures:
        size = png_size(data)
        check(size == (picw, pich), "an embedded picture of %s declares %dx%d" % (size, picw, pich))
        check((goalw, goalh) == (20 * picw, 20 * pich), "picture goal %dx%d twips for %dx%d" % (goalw, goalh, picw, pich))

    # Drawing the pictures left the view as it was: the same drawing, the face still selected.
    d.activate(main)
    wait_for(lambda: d.screenshot(view).differs_by_at_most(selected, 60), timeout=60, interval=0.3,
             what="the view to show what it showed before the report")
    d.check_app_alive()


run_test(test)
