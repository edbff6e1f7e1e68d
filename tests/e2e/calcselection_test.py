"""A calculation with a face selected says so and leaves partial results behind; with nothing
selected the whole model is calculated again. The office sample, calculated and saved by the
command line, is opened; Calculation settings (Ctrl+K) is looked at with nothing selected and
closed. Face 1 is selected by number (Edit > Selection Filter…, 1 in the faces' field): the
settings then show another line of the elements to calculate, in the lowest rows of the dialog
that differ. OK runs one more pass on the face alone; Ctrl+S writes the project, which the command
line's info reports as holding partial results. A click on empty space in the view takes the
selection away; Ctrl+K again: the line of the elements shows the whole model again (as with
nothing selected); OK discards the partial results (the question answered with its default
button) and calculates the whole model from the direct component; Ctrl+S, and info reports whole
results."""

import os
import subprocess

from desktop import SOURCE_DIR, check, menu_by_keys, past_double_click, run_test, wait_for

SETTINGS = "^Calculation settings$"
CALCULATING = "^Calculating the light$"
BOX = "^Quorvel$"  # the message boxes carry the program's name as their title


def cli():
    binary = os.environ.get("QUORVEL_BIN") or os.path.join(SOURCE_DIR, "build", "debug", "bin", "quorvel")
    return os.path.join(os.path.dirname(binary), "quorvel-cli")


def results(project):
    """What the command line's info says of the project's results (yes, partial or no)."""
    out = subprocess.run([cli(), "info", project], check=True, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, timeout=240).stdout.decode(errors="replace")
    for line in out.splitlines():
        if line.startswith("results: "):
            return line[len("results: "):]
    return None


def open_settings(d, main):
    d.activate(main)
    d.key("ctrl+k")
    win = d.wait_window(SETTINGS)
    wait_for(lambda: d.active_window() == win, what="the settings to be active")
    # The keyboard leaves the passes field's text (selected on opening) for its end, so that
    # no selection or caret differs between two looks.
    d.key("End")
    return win, d.settle(win)


def differing_rows(a, b):
    """The rows in which two pictures of one size differ, in clusters of adjacent rows:
    [(first, last, leftmost x, rightmost x)]."""
    rows = []
    for y in range(a.height):
        xs = [x for x in range(a.width) if a.pixel(x, y) != b.pixel(x, y)]
        if xs:
            rows.append((y, xs[0], xs[-1]))
    clusters = []
    for y, x0, x1 in rows:
        if clusters and y - clusters[-1][1] <= 2:
            first, _, l, r = clusters[-1]
            clusters[-1] = (first, y, min(l, x0), max(r, x1))
        else:
            clusters.append((y, y, x0, x1))
    return clusters


def run_calculation(d, main):
    """OK in the settings, a question about discarding results answered with its default button
    when one comes (over the settings, which ask it as they discard the results), and the closing
    message of the progress window closed."""
    d.key("Return")

    def next_window():
        if d.windows(BOX):
            return BOX
        if d.windows(CALCULATING):
            return CALCULATING
        return None
    first = wait_for(next_window, timeout=300, what="the question or the progress window")
    if first == BOX:
        box = d.wait_window(BOX)
        d.settle(box)
        d.activate(box)
        d.key("Return")
        d.wait_no_window(BOX)
    d.wait_no_window(SETTINGS)
    done = d.wait_window(CALCULATING, timeout=300)
    d.settle(done, timeout=300)
    d.activate(done)
    d.key("Return")
    d.wait_no_window(CALCULATING)
    d.activate(main)
    d.settle(main)


def save(d, main, project, before):
    d.activate(main)
    d.key("ctrl+s")
    wait_for(lambda: os.path.getmtime(project) != before, what="the project to be written")
    d.settle(main)


def test(d):
    project = d.calculated_sample("office")
    check(results(project) == "yes", "the sample was not calculated")
    d.start_app(project)
    main = d.main_window()
    d.activate(main)
    d.settle(main)

    win, nothing = open_settings(d, main)
    d.key("Escape")
    d.wait_no_window(SETTINGS)

    # Face 1 selected by number.
    menu_by_keys(d, main, "Edit", ("f",))
    selfilter = d.wait_window("^Selection Filter$")
    wait_for(lambda: d.active_window() == selfilter, what="the selection filter to be active")
    d.type_text("1")
    d.key("Return")
    d.wait_no_window("^Selection Filter$")
    d.settle(main)

    win, selected = open_settings(d, main)
    check(selected.width == nothing.width and selected.height == nothing.height,
          "the settings changed size with a face selected")
    clusters = differing_rows(nothing, selected)
    shots = os.environ.get("QUORVEL_E2E_SHOTS", d.workdir)
    nothing.save(os.path.join(shots, "calc-settings-nothing-selected.png"))
    selected.save(os.path.join(shots, "calc-settings-face-selected.png"))
    # The line of the elements to calculate.
    check(len(clusters) >= 1, "with a face selected the settings show no other line: %s" % clusters)
    line = clusters[-1]
    print("elements line rows %d-%d" % (line[0], line[1]))

    # OK: one pass more on the face alone; the project written says its results are partial.
    stamp = os.path.getmtime(project)
    run_calculation(d, main)
    save(d, main, project, stamp)
    check(results(project) == "partial", "info says %r of a calculation of the selection" % results(project))

    # Nothing selected (a click on empty space above the model in the view): the line says the
    # whole model again.
    d.activate(main)
    g = d.geometry(main)
    past_double_click()
    d.click(g.x + 250, g.y + 60)
    past_double_click()
    d.settle(main)
    win, partial = open_settings(d, main)

    def line_at(shot, dy):
        return [shot.data[3 * ((y + dy) * shot.width + line[2]):3 * ((y + dy) * shot.width + line[3] + 1)]
                for y in range(line[0], line[1] + 1)]
    said = line_at(nothing, 0)

    # The restart from the direct light, ticked for partial results with nothing selected, gives
    # the settings other labels, and the dialog may grow: the line is looked for a few rows about
    # its place.
    def line_of_whole_model():
        shot = d.settle(win)
        if shot.width < line[3] + 1:
            return None
        for dy in range(-12, 13):
            if 0 <= line[0] + dy and line[1] + dy < shot.height and line_at(shot, dy) == said:
                return shot
        return None
    wait_for(line_of_whole_model, what="the line of the elements to show the whole model")
    stamp = os.path.getmtime(project)
    run_calculation(d, main)
    save(d, main, project, stamp)
    check(results(project) == "yes", "info says %r after the whole model was calculated" % results(project))


run_test(test)
