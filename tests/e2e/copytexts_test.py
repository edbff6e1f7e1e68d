"""What the program puts on the clipboard for other programs is in its own language with its units
written out: Edit > Copy (Ctrl+C) of the back wall selected by a click gives the surfaces' header
"Area, m2" and "Grid, cm" (no '&' placeholder, no string key) and an English colour name; the
tunnel dialog's "Copy the report" starts with the English title. The clipboard is read as another
program reads it, through the X selection (a request for its text from another client on the display)."""

import os
import re

from desktop import Geometry, check, run_test, wait_for, SOURCE_DIR

PROJECTS_TUNNEL = 4  # the Tunnel item's place in the Projects menu, from 0
KEY = re.compile(r"(Expo|Color|Layer|Spettro)L[0-9]+N[0-9]+")


def strings(language):
    """The colour names of a report language from the shipped strings table."""
    names = set()
    with open(os.path.join(SOURCE_DIR, "resources", "strings", "en.strings"), encoding="utf-8") as f:
        for line in f:
            m = re.match(r"ColorL%dN[0-9]+\s*=\s*(.*\S)" % language, line)
            if m:
                names.add(m.group(1))
    return names


def copied(d, action, expected, what):
    """Runs action (a copy) until the clipboard holds a text for which expected is true, and
    returns it: a copy asked for before the program took the click before it is asked again."""
    def probe():
        text = d.clipboard()
        if text and expected(text):
            return text
        action()
        return None
    return wait_for(probe, interval=1.0, what=what)


def test(d):
    d.clipboard()  # skips the test when the clipboard cannot be read
    d.start_app(os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"))
    main = d.main_window()
    d.activate(main)
    g = d.geometry(main)
    d.settle(main)
    check(d.clipboard() is not None, "the clipboard cannot be read on this display")

    # The back wall, selected by a click in the upper middle of the view, copied with Ctrl+C.
    box = Geometry(g.x + 10, g.y + 70, g.width - 230, g.height - 130)
    d.click(box.x + box.width // 2, box.y + box.height // 5)
    text = copied(d, lambda: d.key("ctrl+c"), lambda t: t.startswith("Surfaces"),
                  "the wall's text on the clipboard")
    lines = text.split("\n")
    check(lines[1] == "No.\tLayer\tUse\tArea, m2\tColour\tGrid, cm",
          "the surfaces' header is %r" % lines[1])
    check("&" not in text, "a unit placeholder is left in %r" % text)
    check(not KEY.search(text), "a string key is left in %r" % text)
    colour = lines[2].split("\t")[4]
    english, italian = strings(0), strings(1) - strings(0)
    check(any(colour.startswith(name + " ") for name in english), "the colour %r is not named in English" % colour)
    check(not any(colour.startswith(name + " ") for name in italian), "the colour %r is named in Italian" % colour)
    print("copied: %r" % lines[:3])

    # Projects > Tunnel…, then "Copy the report", the middle one of the three buttons at the
    # dialog's lower left.
    d.key("Escape")
    d.activate(main)
    win = d.open_projects_item(PROJECTS_TUNNEL, "^Tunnel$")
    d.settle(win)
    t = d.geometry(win)
    report = copied(d, lambda: d.click_in(win, 148, t.height - 24), lambda c: "GEOMETR" in c,
                    "the tunnel report on the clipboard")
    check(report.startswith("Tunnel lighting\nGEOMETRY\n"), "the tunnel report starts %r" % report[:60])
    check(not KEY.search(report), "a string key is left in the tunnel report")
    d.activate(win)
    d.key("Escape")
    d.wait_no_window("^Tunnel$")


run_test(test)
