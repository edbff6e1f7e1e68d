"""The outdoor area wizard adds an area to the open project: opened from Projects > Outdoor Area
on a calculated project, a luminaire count and a number of rows typed show the installed power of
what OK will build (5 luminaires in 2 rows build 3 x 2, the power of 6; 4 in 2 rows build 2 x 2,
another power; 8 and 7 build 4 x 2). OK with 6 luminaires in 2 rows, and the question about the
project's results answered (discard them), adds the ground face and six luminaires to the
project's, which Ctrl+S saves in place, as the command line's summary of the file says."""

import os
import re
import subprocess

from desktop import check, run_test, wait_for, SOURCE_DIR

PROJECTS_AREA = 3  # Outdoor Area's place in the Projects menu, from 0
ROWS_FIELD = 5  # Tabs from the Length field (focused at opening) to the rows field; the count follows
TITLE = "^Outdoor area$"
LINE = 16  # the most pixel rows a line of the dialog's text takes


def cli():
    binary = os.environ.get("QUORVEL_BIN") or os.path.join(SOURCE_DIR, "build", "debug", "bin", "quorvel")
    return os.path.join(os.path.dirname(binary), "quorvel-cli")


def summary(project):
    """The command line's summary of a project file as a dictionary of its lines."""
    out = subprocess.run([cli(), "info", project], check=True, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, timeout=240).stdout.decode()
    return dict(re.findall(r"(?m)^([a-z_]+): (.*)$", out))


def type_count(d, win, count):
    """The count field's text replaced by count (Shift+Tab from the widget after it), then Tab
    ends its editing; returns the dialog's still picture."""
    d.activate(win)
    d.key("shift+Tab", "ctrl+a")
    d.type_text(str(count))
    d.key("Tab")
    return d.settle(win)


def test(d):
    project = d.calculated_sample("office")
    before = summary(project)
    check(before.get("results") == "yes", "the sample was not calculated: %r" % before)
    d.start_app(project)
    main = d.main_window()
    d.activate(main)
    d.settle(main)

    win = d.open_projects_item(PROJECTS_AREA, TITLE, main)
    d.settle(win)
    d.activate(win)
    for _ in range(ROWS_FIELD):
        d.key("Tab")
    d.key("ctrl+a")
    d.type_text("2")
    d.key("Tab", "ctrl+a")
    d.type_text("6")
    d.key("Tab")
    six = d.settle(win)
    five = type_count(d, win, 5)
    four = type_count(d, win, 4)
    eight = type_count(d, win, 8)
    seven = type_count(d, win, 7)

    # From 8 to 7 only the count field changes (4 x 2 luminaires either way): where it lies.
    field = eight.changed_box(seven)
    check(field is not None, "typing 7 luminaires in place of 8 changed nothing in the dialog")
    x0, y0, x1, y1 = field
    check(y1 - y0 <= LINE, "typing 7 luminaires in place of 8 (4 x 2 built either way) changed more than the "
          "count field's line: rows %d to %d of the dialog" % (y0, y1))

    def beside(before, after):
        """The pixels that change from before to after outside the count field's digits."""
        return [(x, y) for x, y in before.changed_pixels(after)
                if not (x0 - 3 <= x < x1 + 3 and y0 - 3 <= y < y1 + 3)]
    # 6 and 5 in 2 rows both build 3 x 2: the power stays; 4 builds 2 x 2: it changes.
    check(not beside(six, five), "typing 5 luminaires in place of 6 (3 x 2 built either way) changed "
          "the dialog beside the count field in %d pixels" % len(beside(six, five)))
    check(len(beside(five, four)) >= 10, "typing 4 luminaires in 2 rows did not change the installed "
          "power shown (%d pixels beside the count field)" % len(beside(five, four)))

    type_count(d, win, 6)
    # Return in the count field ends its editing, not the dialog: OK from the Designer field, after
    # the ground colour's pop-up.
    d.key("Tab", "Return")
    d.answer_questions(main)  # the project's results are discarded
    d.wait_no_window(TITLE)
    d.settle(main)

    written = os.path.getmtime(project)
    d.activate(main)
    d.key("ctrl+s")
    wait_for(lambda: os.path.getmtime(project) != written,
             what="the project to be saved in place (Ctrl+S writes a changed project only)")
    d.settle(main)
    after = summary(project)
    check(int(after["faces"]) == int(before["faces"]) + 1,
          "the project has %s faces after the area was added to its %s" % (after["faces"], before["faces"]))
    check(int(after["luminaires"]) == int(before["luminaires"]) + 6,
          "the project has %s luminaires after 6 were added to its %s"
          % (after["luminaires"], before["luminaires"]))
    check(after.get("results") == "no", "the project's results were kept: %r" % after.get("results"))


run_test(test)
