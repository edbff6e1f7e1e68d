"""A text catalogue with a luminaire block the readers refuse, opened in the catalogue manager as a
user does it: Ctrl+O in the manager, the file's name typed in the chooser. The file holds a sound
block and one whose total power is -20 W: the sound one is stored in the current catalogue, and one
message box says that one luminaire was stored and one was not, naming the file, the line of the
power and the value (the block is not dropped without a word). After OK no other box follows.

The text blocks are those of quorvel-cli photometry --text on a sample file, the second with its
power changed; the box's text is read as a user copies it (Ctrl+C in the box)."""

import os
import subprocess

from desktop import check, run_test, wait_for, SOURCE_DIR, seed_preferences
from catimport_test import open_manager, records

BOX = "^Quorvel$"
SAMPLE = os.path.join(SOURCE_DIR, "resources", "samples", "downlight-lambertian.ies")


def text_block(d):
    """The readable text block of the sample's luminaire as quorvel-cli writes it: its lines."""
    binary = os.environ.get("QUORVEL_BIN") or os.path.join(SOURCE_DIR, "build", "debug", "bin", "quorvel")
    cli = os.path.join(os.path.dirname(binary), "quorvel-cli")
    check(os.access(cli, os.X_OK), "no quorvel-cli beside %s" % binary)
    out = subprocess.run([cli, "photometry", "--text", SAMPLE], check=True, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, timeout=120).stdout.decode("utf-8")
    lines = out.split("\n")
    check(lines[0].startswith("file: "), "quorvel-cli printed %r" % lines[0])
    block = lines[1:lines.index("", 1)]
    check(block[-1].startswith("====="), "the block does not end with its line of '=': %r" % block[-1])
    return block


def refused_catalogue(d):
    """A text catalogue of a sound block and the same block with a total power of -20 W; its path
    and the line (from 1) of that power."""
    block = text_block(d)
    power = [i for i, line in enumerate(block) if line.startswith("WTOT/WLAMP")]
    check(len(power) == 1, "no power line in the block")
    bad = list(block)
    bad[power[0]] = "WTOT/WLAMP        :\t-20.0\t" + block[power[0]].split("\t")[2]
    lines = ["QRVLvers\t29"] + block + bad
    path = os.path.join(d.workdir, "refused.txc")
    with open(path, "wb") as f:
        f.write("\r".join(lines).encode("mac_roman"))
    return path, 1 + len(block) + power[0] + 1


def test(d):
    d.clipboard()  # skips the test when the clipboard cannot be read
    path, line = refused_catalogue(d)
    seed = seed_preferences(d, {"F_sgnam": "Demonstration.srg"})  # the demonstration catalogue current
    d.start_app(os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"), seed=seed)
    main = d.main_window()
    d.settle(main)
    mgr = open_manager(d, main)
    d.settle(mgr)
    catalogue = os.path.join(d.appdir, "data", "catalogues", "Demonstration.srg")
    before = len(records(catalogue))

    # Ctrl+O: the catalogue chooser, the file's name typed.
    others = set(d.windows())
    d.activate(mgr)
    d.key("ctrl+o")
    chooser = wait_for(lambda: [w for w in d.windows() if w not in others], what="the catalogue chooser")[0]
    d.settle(chooser)
    d.type_text(path)
    others = set(d.windows())
    d.key("Return")

    # One box: one luminaire stored, one not, with the file, the line and the value.
    box = wait_for(lambda: [w for w in d.windows(BOX) if w not in others], what="the message box")[0]
    d.settle(box)
    check(len(d.windows(BOX)) == 1, "more than one message box at once")
    text = d.message_text(box)
    check("1 luminaires of the text catalogue were stored; 1 were not" in text,
          "the box does not count the stored and refused luminaires:\n%s" % text)
    place = "refused.txc, line %d: luminaire block 2: the total power -20 W" % line
    check(place in text, "the box does not name the file, the line and the power (%r):\n%s" % (place, text))
    d.key("Return")
    d.wait_no_window(BOX)
    d.settle(mgr)
    check(not d.windows(BOX), "a second message box followed the first")
    stored = wait_for(lambda: (lambda r: r if len(r) == before + 1 else None)(records(catalogue)),
                      what="the sound luminaire stored in the catalogue")
    check(len(stored) == before + 1, "the catalogue holds %d luminaires, not %d" % (len(stored), before + 1))
    d.check_app_alive()
    d.activate(mgr)
    d.key("Escape")
    d.wait_no_window("^Luminaire Catalogues$")


if __name__ == "__main__":
    run_test(test)
