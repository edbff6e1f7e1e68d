"""File > Import of a DXF drawing through the window system: the DXF options dialog asks the scale
as centimetres per drawing unit (the shipped preference, 0.01 drawing units per centimetre, shows
as 100.0000: a drawing in metres), the arcs' edges are asked and taken, and the summary counts what came in with the form of each
number: "Imported: 0 faces, 1 object and 1 line." for a drawing of one 3D face and one line.

The menu is opened from the keyboard (Alt+F, then I for Import…), the file named in the file
dialog's name field; the scale field has the keyboard with its text selected, so Ctrl+C copies
it; the summary's text is copied as a user copies it."""

import os
import time

from desktop import check, run_test, wait_for

BOX = "^Quorvel$"  # the file dialog and the message boxes carry the program's name as their title

DRAWING = """0
SECTION
2
HEADER
9
$ACADVER
1
AC1009
0
ENDSEC
0
SECTION
2
ENTITIES
0
3DFACE
8
walls
10
0.0
20
0.0
30
0.0
11
2.0
21
0.0
31
0.0
12
2.0
22
1.0
32
0.0
13
0.0
23
1.0
33
0.0
0
LINE
8
walls
10
0.0
20
2.0
30
0.0
11
2.0
21
2.0
31
0.0
0
ENDSEC
0
EOF
"""


def test(d):
    d.clipboard()  # skips the test when the clipboard cannot be read
    drawing = os.path.join(d.workdir, "one-face-one-line.dxf")
    with open(drawing, "w") as f:
        f.write(DRAWING)
    _, main = d.start_with_sample_copy()

    others = set(d.windows())
    d.key("alt+f")
    time.sleep(0.5)
    d.key("i")
    chooser = wait_for(lambda: [w for w in d.windows(BOX) if w not in others], timeout=60,
                       what="the file dialog of File > Import")[0]
    d.settle(chooser)
    d.type_text(drawing)
    d.key("Return")

    options = d.wait_window("^DXF options$", timeout=60)
    d.settle(options)
    d.activate(options)
    shown = wait_for(lambda: (d.key("ctrl+c"), time.sleep(0.3), d.clipboard())[2] or None, timeout=30,
                     what="the scale field's text on the clipboard")
    check(shown == "100.0000", "the scale field shows %r, not 100.0000 centimetres per drawing unit" % shown)
    d.type_text("100")
    d.key("Return")
    d.wait_no_window("^DXF options$")
    # The edges that arcs and circles get are asked next; OK takes the project's.
    arcs = d.wait_window("^Arcs and polygons$", timeout=60)
    d.settle(arcs)
    d.activate(arcs)
    d.key("Return")
    d.wait_no_window("^Arcs and polygons$")

    box = wait_for(lambda: [w for w in d.windows(BOX) if w not in others], timeout=60,
                   what="the import summary")[0]
    d.settle(box)
    text = d.message_text(box)
    check("Imported: 0 faces, 1 object and 1 line." in text, "the summary does not count in words:\n%s" % text)
    d.activate(box)
    d.key("Return")
    d.wait_no_window(BOX)
    d.settle(main)
    d.check_app_alive()


run_test(test)
