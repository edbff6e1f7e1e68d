"""File > Import of a DXF drawing through the window system: the DXF options dialog asks the scale
as centimetres per drawing unit (for a drawing that declares no unit the shipped preference, 0.01
drawing units per centimetre, shows as 100.0000: a drawing in metres; for a drawing that declares
millimetres 0.1000, the declared unit's scale, after the metre drawing took 100), the arcs' edges
are asked only for a drawing with arcs (a drawing without arcs goes straight to the summary, with
or without a declared unit), and the summary counts
what came in with the form of each number: "Imported: 0 faces, 1 object and 1 line." for a drawing
of one 3D face and one line.

The menu is opened from the keyboard (Alt+F, then I for Import…), the file named in the file
dialog's name field; the scale field has the keyboard with its text selected, so Ctrl+C copies
it; the summary's text is copied as a user copies it."""

import os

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

# The same drawing in millimetres: it declares its unit and has no arc.
FACE_MM = DRAWING.replace("AC1009\n", "AC1009\n9\n$INSUNITS\n70\n4\n", 1)

# A millimetre drawing of one arc.
ARC_MM = """0
SECTION
2
HEADER
9
$ACADVER
1
AC1009
9
$INSUNITS
70
4
0
ENDSEC
0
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
1000.0
50
0.0
51
90.0
0
ENDSEC
0
EOF
"""


def import_drawing(d, drawing, scale, arcs):
    """Imports the drawing through File > Import: checks the scale the options dialog proposes, takes
    it, answers the arcs' dialog when arcs is true (and checks it does not come otherwise); returns
    the summary's text."""
    others = set(d.windows())
    main = d.active_window()
    d.key_changing("alt+f", d.menu_area(main), "the File menu to open")
    d.key("i")
    chooser = wait_for(lambda: [w for w in d.windows(BOX) if w not in others],
                       what="the file dialog of File > Import")[0]
    d.settle(chooser)
    d.type_text(drawing)
    d.key("Return")

    options = d.wait_window("^DXF options$")
    d.settle(options)
    d.activate(options)
    # Once the program holds the clipboard it answers a read only after the keys sent before it;
    # until its first copy the read finds nothing and the copy is asked again.
    shown = wait_for(lambda: (d.key("ctrl+c"), d.clipboard())[1] or None, interval=0.3,
                     what="the scale field's text on the clipboard")
    check(shown == scale, "the scale field shows %r, not %s centimetres per drawing unit" % (shown, scale))
    d.key("Return")
    d.wait_no_window("^DXF options$")
    if arcs:
        # The edges that arcs and circles get are asked next; OK takes the project's.
        dialog = d.wait_window("^Arcs and polygons$")
        d.settle(dialog)
        d.activate(dialog)
        d.key("Return")
        d.wait_no_window("^Arcs and polygons$")

    # The summary next; for a drawing without arcs no arcs' dialog on the way.
    box = wait_for(lambda: [w for w in d.windows(BOX) if w not in others]
                   or (not arcs and d.windows("^Arcs and polygons$")),
                   what="the import summary")[0]
    check(arcs or not d.windows("^Arcs and polygons$"),
          "the arcs' dialog opened for a drawing without arcs")
    d.settle(box)
    text = d.message_text(box)
    d.activate(box)
    d.key("Return")
    d.wait_no_window(BOX)
    return text


def test(d):
    d.clipboard()  # skips the test when the clipboard cannot be read
    drawing = os.path.join(d.workdir, "one-face-one-line.dxf")
    with open(drawing, "w") as f:
        f.write(DRAWING)
    arc = os.path.join(d.workdir, "arc-mm.dxf")
    with open(arc, "w") as f:
        f.write(ARC_MM)
    face_mm = os.path.join(d.workdir, "one-face-one-line-mm.dxf")
    with open(face_mm, "w") as f:
        f.write(FACE_MM)
    _, main = d.start_with_sample_copy()

    # No unit declared: the stored scale (metres); no arcs: no arcs' dialog.
    text = import_drawing(d, drawing, "100.0000", arcs=False)
    check("Imported: 0 faces, 1 object and 1 line." in text, "the summary does not count in words:\n%s" % text)
    d.settle(main)
    # Millimetres declared: their scale is proposed (not the last one taken, 100) and the summary
    # warns of nothing; no arcs: no arcs' dialog.
    text = import_drawing(d, face_mm, "0.1000", arcs=False)
    check("Imported: 0 faces, 1 object and 1 line." in text, "the summary of the millimetre drawing:\n%s" % text)
    check("Warning" not in text, "the declared unit's scale was not taken:\n%s" % text)
    d.settle(main)
    # Millimetres declared and an arc: the arcs' dialog.
    text = import_drawing(d, arc, "0.1000", arcs=True)
    check("1 line." in text, "the summary of the arc:\n%s" % text)
    check("Warning" not in text, "the declared unit's scale was not taken:\n%s" % text)
    d.settle(main)
    d.check_app_alive()


run_test(test)
