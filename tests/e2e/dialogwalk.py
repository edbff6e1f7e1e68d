"""The walk through every dialog that the menu bar and the floating palettes open.

Each command of the menu bar (resources/ui/MainMenuBar.xml) and of the palettes (their interface
files) is either walked or named in NOT_WALKED with the reason; a command added to the interface
files later is walked without a change here, and fails the walk, asking to be named, when it opens
no window. A walked command is chosen as a user chooses it: a menu item with the keyboard (Alt and
the menu's underlined letter, then the item's letters, computed here from the item texts the way
the program underlines them; an item left without a letter, its key equivalent), a palette button with a click on it. The window it opens then gets:

  - a click on each of its first two text fields, in turn (white fields found on its screenshot),
  - Tab as many times as it has controls that take the keyboard, plus one (counted in its
    interface file, found by its title; a window without one, a file chooser or the system's print
    page set-up, gets DEFAULT_TABS),
  - Esc,

and the program must still run and the window must be gone, with no other window left behind. The
utilisation-factor room dialog first gets the sequence that once made the program recurse until
it crashed: a click on Length, one on Width, then Tab twice.

The walk is cut into parts (PARTS), one per ctest entry (dialogwalkN_test.py), so that each stays
well under the entries' time-out with the program under the address sanitizer. A part starts the
program on a copy of the sample office (resources/samples/office.txt) in a state: as it opens
(nothing selected); with a line drawn on the floor, the floor or the line then selected with a
click before each command that transforms a selection (NEEDS); or calculated (the commands that
need results).
"""

import os
import re
import time
import xml.etree.ElementTree as ET

from desktop import (Failure, Geometry, check, left_column_fields, past_double_click, SOURCE_DIR,
                     STATE_TIMEOUT, wait_for)

UI = os.path.join(SOURCE_DIR, "resources", "ui")
STRINGS = os.path.join(SOURCE_DIR, "resources", "strings", "en.strings")
PALETTES = ("FloatWinSpace.ui", "FloatWinOption.ui", "FloatWinElem.ui")
DEFAULT_TABS = 12

# Commands that open no dialog, or that the walk must not choose, with the reason. Every other
# command of the menus and palettes is walked and must open a window.
NOT_WALKED = {}


def _not_walked(reason, *codes):
    for code in codes:
        NOT_WALKED[code] = reason


_not_walked("replaces or writes the project, or ends the program",
            "new ", "save", "rvrt", "quit", "RecC", "OCPR")
_not_walked("asks a server on the internet (the walk sends nothing off the machine)", "updt")
_not_walked("opens the help in the system's web browser, another program", "help")
_not_walked("undoes, copies, pastes or selects without a dialog",
            "undo", "redo", "COPT", "COPP", "COPF", "COPB", "PSTE", "MSEL", "VCPY", "VPST")
_not_walked("starts a drawing tool that takes its points in the view",
            "ESUR", "ESUF", "EWAL", "EHOL", "ESRC", "EOBJ", "ELIN", "EPLN", "EPOL", "ECAM",
            "ffac", "ffaf", "fwll", "fhol", "fsrg", "fobj", "flin", "fpln", "farc", "fcam",
            "MMOV", "MDPL", "MRSH", "MSCH", "VZWN", "fzwn", "C3PT", "CORI", "CFLY")
_not_walked("edits the selection without a dialog",
            "MDFL", "MXTR", "MXPL", "MJON", "MTRM", "MGRP", "MUNG", "MKIL")
_not_walked("changes the view, a display setting or a snap (a toggle)",
            "VZIN", "VZOU", "0010", "0015", "0020", "0025", "0030", "0040", "0050", "0075", "0100",
            "0150", "0200", "0250", "0300", "0400", "0500", "0750", "1000", "VPSR", "VFAC", "VHSR",
            "VHLN", "VBAW", "VRGN", "CGLB", "CLOC", "CR_X", "CR_Y", "CR_Z", "OGRD", "OSNP", "OGRP",
            "OHRS", "ISDE", "IRSU", "IPHV",
            "fcen", "fzou", "fzin", "feou", "fein", "fxrl", "fxrr", "fyrl", "fyrr", "fzrl", "fzrr",
            "fmod", "fmsh", "fsnp", "frgn", "fgrd", "fgrs")
_not_walked("runs a calculation of the optic rays without a dialog (a progress window at most)",
            "IPHA", "IPHS")
_not_walked("runs the light pollution calculation without a dialog", "IPOL")
_not_walked("needs a road with a camera and results: the sample is a room (the glare table's "
            "dialog is walked by no part)", "IGLR")
_not_walked("edits a selected camera only (nothing opens without one), and the sample has none",
            "MCAM", "icam")

# What a command needs: an element selected (the floor, or a line the walk draws), or results;
# the others are walked with nothing selected.
NEEDS = {code: "floor" for code in ("MROT", "MMIR", "MSCA", "MMPL", "MMRT", "MOFF")}
NEEDS.update({"MDVD": "line", "ISET": "results"})
# The state of the program that a need is met in.
STATE_OF = {"floor": "selection", "line": "selection", "results": "results"}

# The parts: the state the program starts in, and which share of that state's commands it walks
# (index, count). The count of the ctest entries (dialogwalkN_test.py) is the count of parts.
PARTS = ([("plain", k, 6) for k in range(6)] + [("selection", k, 2) for k in range(2)]
         + [("results", 0, 1)])

# Points relative to the main window's client area in the sample office's start view: inside the
# floor (a click there selects the floor), and the ends of the line the walk draws on the floor
# (with the line tool) and a point on it, away from the floor point and the luminaires' marks.
FLOOR = (440, 470)
LINE = ((230, 400), (330, 400))
ON_LINE = (260, 400)
PICKS = {"floor": FLOOR, "line": ON_LINE}

# The controls that take the keyboard, by class in the interface files.
FOCUSABLE = ("QLineEdit", "QCheckBox", "QComboBox", "QPushButton", "QRadioButton", "QSlider",
             "QSpinBox", "QDoubleSpinBox", "QTreeView", "QTableView", "QListView", "QTextEdit",
             "QPlainTextEdit", "QTabWidget")


# --- the interface files ---------------------------------------------------------------------

def strings():
    table = {}
    with open(STRINGS, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or " = " not in line:
                continue
            key, value = line.rstrip("\n").split(" = ", 1)
            table.setdefault(key, value)
    return table


def text_of(value, table):
    return table.get(value[1:], value) if value.startswith("@") else value


def is_word_start(text, i):
    return i == 0 or not text[i - 1].isalnum()


def word_starts(text):
    return sum(1 for i, c in enumerate(text) if c.isalnum() and is_word_start(text, i))


def mnemonics(texts):
    """The letter the program underlines in each text (None for a separator): the first letter of
    a word that no text before it took, else any free letter or digit; the texts of one word take
    theirs first, in their order, then the others in theirs."""
    taken, letters = set(), [None] * len(texts)
    order = sorted((k for k, t in enumerate(texts) if t is not None), key=lambda k: word_starts(texts[k]) > 1)
    for k in order:
        text, chosen = texts[k], None
        for first_of_word in (True, False):
            for i, c in enumerate(text):
                if not c.isalnum() or c.lower() in taken:
                    continue
                if first_of_word and not is_word_start(text, i):
                    continue
                chosen = c.lower()
                break
            if chosen:
                break
        if chosen:
            taken.add(chosen)
        letters[k] = chosen
    return letters


def menu_commands():
    """Every command of the menu bar as (code, keys, path): the keys choose it from the keyboard
    (Alt and the menu's letter, then a letter per level; an item left without a letter, its key
    equivalent; None for an item that has neither), the path names it."""
    table = strings()
    bar = ET.parse(os.path.join(UI, "MainMenuBar.xml")).getroot()
    menus = bar.findall("menu")
    titles = [text_of(m.get("title"), table) for m in menus]
    out = []

    def walk(menu, keys, path):
        children = [c for c in menu if c.tag in ("item", "separator")]
        texts = [None if c.tag == "separator" else text_of(c.get("text"), table) for c in children]
        for child, text, letter in zip(children, texts, mnemonics(texts)):
            if child.tag != "item":
                continue
            sub = child.find("menu")
            if sub is not None:
                walk(sub, keys + [letter], path + [text])
            elif child.get("code"):
                name = " > ".join(path + [text])
                if letter:
                    out.append((child.get("code"), keys + [letter], name))
                elif child.get("key"):
                    # No letter left for it: its key equivalent, from the main window.
                    out.append((child.get("code"), [child.get("key").lower()], name))
                else:
                    out.append((child.get("code"), None, name))

    for menu, title, letter in zip(menus, titles, mnemonics(titles)):
        walk(menu, ["alt+" + letter], [title])
    return out


def palette_commands():
    """Every palette button as (code, palette title, centre of the button in the palette)."""
    out = []
    for name in PALETTES:
        root = ET.parse(os.path.join(UI, name)).getroot()
        top = root.find("widget")
        title = top.find("property[@name='windowTitle']/string").text
        for w in top.iter("widget"):
            code = w.find("property[@name='command']/string")
            rect = w.find("property[@name='geometry']/rect")
            if code is None or rect is None:
                continue
            x, y, wd, ht = (int(rect.find(k).text) for k in ("x", "y", "width", "height"))
            out.append((code.text, title, (x + wd // 2, y + ht // 2)))
    return out


def tab_counts():
    """The number of controls that take the keyboard, by window title, from the interface files."""
    table = strings()
    counts = {}
    for name in sorted(os.listdir(UI)):
        if not name.endswith(".ui"):
            continue
        root = ET.parse(os.path.join(UI, name)).getroot()
        top = root.find("widget")
        title = top.find("property[@name='windowTitle']/string")
        if title is None or not title.text:
            continue
        count = 0
        for w in top.iter("widget"):
            cls = w.get("class")
            policy = w.find("property[@name='focusPolicy']/enum")
            if policy is not None and policy.text == "Qt::NoFocus":
                continue
            if cls in FOCUSABLE:
                count += 1
            elif cls == "QDialogButtonBox":
                buttons = w.find("property[@name='standardButtons']/set")
                count += len(buttons.text.split("|")) if buttons is not None else 2
        counts.setdefault(text_of(title.text, table), count)
    return counts


def walked_commands():
    """The walked commands in the order of the interface files, as (code, state, how, name):
    how is ("menu", keys) or ("palette", title, centre)."""
    out, seen = [], set()
    for code, keys, path in menu_commands():
        if code in NOT_WALKED or code in seen:
            continue
        check(keys is not None, "%s (%s) can be chosen neither by a letter nor by a key" % (path, code))
        seen.add(code)
        out.append((code, NEEDS.get(code), ("menu", keys), path))
    for code, title, centre in palette_commands():
        if code in NOT_WALKED or code in seen:
            continue
        seen.add(code)
        out.append((code, NEEDS.get(code), ("palette", title, centre),
                    "%s palette, button %s" % (title, code)))
    return out


def part_commands(part):
    scripts = [n for n in os.listdir(os.path.dirname(os.path.abspath(__file__)))
               if re.fullmatch(r"dialogwalk\d+_test\.py", n)]
    check(len(scripts) == len(PARTS), "%d parts but %d scripts" % (len(PARTS), len(scripts)))
    state, index, count = PARTS[part]
    mine = [c for c in walked_commands() if STATE_OF.get(c[1], "plain") == state]
    return state, mine[index::count]


# --- the walk ----------------------------------------------------------------------------------

def text_fields(shot):
    """The white text fields of a window's screenshot, as centres (x, y) in reading order: runs of
    white 14 to 30 pixels tall down a column, found in at least five columns side by side."""
    white = (255, 255, 255)
    found = {}
    for x in range(4, shot.width - 4, 4):
        start = None
        for y in range(shot.height + 1):
            is_white = y < shot.height and shot.pixel(x, y) == white
            if is_white and start is None:
                start = y
            elif not is_white and start is not None:
                if 14 <= y - start <= 30:
                    found.setdefault((start, y), []).append(x)
                start = None
    fields = []
    for (top, bottom), xs in found.items():
        xs.sort()
        run = [xs[0]]
        for x in xs[1:] + [None]:
            if x is not None and x - run[-1] == 4:
                run.append(x)
                continue
            if len(run) >= 5:
                fields.append(((run[0] + run[-1]) // 2, (top + bottom) // 2))
            if x is not None:
                run = [x]
    fields.sort(key=lambda f: (f[1] // 8, f[0]))
    return fields


def check_healthy(d):
    """The program runs and its sanitizer has reported nothing: a program that overflowed its stack
    may still be writing the report, its process not yet gone, when the report has begun."""
    d.check_app_alive()
    out = d.app_output()
    for marker in ("ERROR: AddressSanitizer", "runtime error:"):
        check(marker not in out, "the sanitizer reported an error:\n" + out[-6000:])


def choose(d, main, how):
    """Chooses a menu item with its keys, each menu waited for on the screen before the next key,
    or clicks a palette button."""
    if how[0] == "menu":
        d.activate(main)
        g = d.geometry(main)
        # Where the menus drop down: below the menu bar, left of the coordinate drawer (whose
        # field blinks its caret).
        region = Geometry(g.x, g.y + 20, min(700, g.width), min(480, g.height - 20))
        keys = how[1]
        for i, k in enumerate(keys):
            before = d.screenshot(region)
            d.key(k)
            if i + 1 == len(keys):
                break
            opened = lambda: d.screenshot(region).data != before.data  # noqa: E731
            if i == 0:
                # A program still busy with what came before (a project just opened, a window just
                # closed) may let the menu bar's first Alt go by: the key once more.
                for attempt in range(2):
                    try:
                        wait_for(opened, timeout=STATE_TIMEOUT / 2, what="a menu to open with %s" % k)
                        break
                    except Failure:
                        check_healthy(d)
                        print("  no menu after %s: once more" % k)
                        d.key("Escape")
                        d.activate(main)
                        before = d.screenshot(region)
                        d.key(k)
            wait_for(opened, what="a menu to open with %s" % " ".join(keys[:i + 1]))
            d.settle_area(region)
    else:
        palette = d.wait_window("^%s$" % how[1])
        d.click_in(palette, *how[2])


def close_leftovers(d, known):
    """Esc on whatever the walk left open (a menu, a window) so that the next command starts clean;
    after each Esc, waits for one window fewer."""
    def left():
        return [w for w in d.windows() if w not in known]
    for _ in range(3):
        before = left()
        if not before:
            return
        d.key("Escape")
        wait_for(lambda: len(left()) < len(before), what="Esc to close one of %r" % before)


def walk_window(d, win, title, counts, label):
    """Clicks two text fields in turn, Tabs through the controls, and checks the program lives."""
    d.activate(win)
    shot = d.settle(win)
    fields = text_fields(shot)
    g = d.geometry(win)
    # Each step is waited for until the window is still; the program's taking all of them shows
    # when Esc closes the window after them (it takes the input in order).
    for x, y in fields[:2]:
        d.click(g.x + x, g.y + y)
        d.settle(win)
        check_healthy(d)
    tabs = counts.get(title, DEFAULT_TABS) + 1
    d.run(["xdotool", "key", "--clearmodifiers", "--delay", "40"] + ["Tab"] * tabs, check_rc=True)
    d.settle(win)
    check_healthy(d)
    print("%s: %r, %d text fields clicked, %d Tabs" % (label, title, min(2, len(fields)), tabs))


def utilisation_room_sequence(d, win):
    """The sequence that made the program recurse until it crashed: a click on Length, then on
    Width, then Tab twice; the program must live through it."""
    shot = d.settle(win)
    fields = left_column_fields(shot)
    check(len(fields) >= 2, "the room dialog shows fewer than two fields on the left: %r" % fields)
    g = d.geometry(win)
    for top, bottom, x in fields[:2]:  # Length, then Width
        d.click(g.x + x, g.y + (top + bottom) // 2)
        d.settle(win)
        check_healthy(d)
    for _ in range(2):
        d.key("Tab")
        d.settle(win)
    check_healthy(d)
    print("utilisation-factor room: Length, Width, Tab, Tab: the program lives")


def set_up(d, state):
    """Starts the program on the sample in the state; returns the main window."""
    if state == "results":
        d.start_app(d.calculated_sample("office"))
        main = d.main_window(timeout=120)
        d.activate(main)
        d.settle(main)
        return main
    _, main = d.start_with_sample_copy("office.txt")
    if state == "selection":
        # A line on the floor: the line tool, its two ends, Esc to end the tool.
        tool = [c for c in palette_commands() if c[0] == "flin"][0]
        d.click_in(d.wait_window("^%s$" % tool[1]), *tool[2])
        for end in LINE:
            past_double_click()
            d.click_in(main, *end)
        past_double_click()
        d.key("Escape")
        d.settle(main)
    return main


def select(d, main, need):
    """Selects the element a command needs with a click on it (a click selects that one alone)."""
    if need not in PICKS:
        return
    d.activate(main)
    d.click_in(main, *PICKS[need])
    past_double_click()  # the next click starts anew
    d.settle(main)


def walk_command(d, main, counts, known, code, how, label):
    """Opens the command's window, walks it and closes it with Esc."""
    def new_windows():
        return [w for w in d.windows() if w not in known]

    wait_for(lambda: d.is_viewable(main), what="the main window before %s" % label)
    close_leftovers(d, known)
    choose(d, main, how)
    try:
        wait_for(lambda: (check_healthy(d), new_windows())[1],
                 what="a window from %s (%s)" % (label, code))
    except Failure:
        check_healthy(d)
        raise Failure("%s (%s) opened no window: if it opens no dialog, name it in NOT_WALKED "
                      "with the reason" % (label, code))
    # A menu that was still closing goes: one new window is left.
    try:
        wait_for(lambda: len(new_windows()) == 1, what="one window from %s" % label)
    except Failure:
        pass
    opened = new_windows()
    check(len(opened) == 1, "%s (%s) opened %r" % (label, code, [(w, d.window_name(w)) for w in opened]))
    win = opened[0]
    title = d.window_name(win)
    try:
        if code == "ICIE":
            utilisation_room_sequence(d, win)
        walk_window(d, win, title, counts, label)
    except Exception:
        check_healthy(d)  # a window gone with the program says less than the program's end
        raise
    others = [(w, d.window_name(w)) for w in new_windows() if w != win]
    check(not others, "walking %r opened %r" % (title, others))
    d.activate(win)
    d.key("Escape")
    try:
        wait_for(lambda: (check_healthy(d), not new_windows())[1],
                 what="the window of %s to close" % label)
    except Failure:
        check_healthy(d)
        d.save_screenshot("not-closed-%s.png" % code.strip())
        raise Failure("Esc left windows of %s (%s) open: %r"
                      % (label, code, [(w, d.window_name(w)) for w in new_windows()]))


def walk_part(d, part):
    state, commands = part_commands(part)
    check(commands, "part %d walks no command" % part)
    main = set_up(d, state)
    counts = tab_counts()
    known = set(d.windows())
    for code, need, how, label in commands:
        started = time.monotonic()
        select(d, main, need)
        walk_command(d, main, counts, known, code, how, label)
        print("  closed in %.1f s" % (time.monotonic() - started))
    check_healthy(d)
