"""Esc stops a long drawing of the result view of a face: the program handles no events while it
draws, so the Esc a person presses meanwhile must still be seen, and once it has stopped the
drawing it does nothing else (the result probe stays). The office sample, its working plane given
result cells of 2 cm (tens of thousands of cells, with isolines shown), is calculated and its
plane's result view shown through Calculation > Result Probe. View > Redraw (Ctrl+R) draws it
whole, then again, and once the program is seen busy drawing for a while, Esc is pressed (a real
key press and release, as a person types it) while the cells are drawn. The drawing ends early,
the isolines left out with the cells not yet drawn: the view left differs from the whole one, and
the program was busy for far less time than a whole drawing takes. A later Ctrl+R draws the whole
view again, in the result view still."""

import os
import subprocess

from desktop import Failure, Geometry, check, menu_by_keys, pick_office_plane, run_test, wait_for, start_project, SOURCE_DIR

# The size of the working plane's result cells, cm: the sample's 50 cm cells made 625 times as
# many.
CELL = 2
# The display words of the sample, and the same with isolines switched on (word 1 of horizontal
# illuminance with its on bit).
SAMPLE_WORDS = b"0\t3\t16384\t16\t0\t16\t"
WORDS_ON = b"0\t3\t16384\t17\t0\t16\t"
# The coordinate drawer's part of the window (right), the tool bar (top) and the bars (bottom).
DRAWER, TOOLBAR, BARS = 180, 45, 45
# The share of a whole drawing's processor time after which Esc is pressed: the cells are being
# drawn (they and the painting of the drawn view onto the window take most of the drawing's time;
# the isolines, traced and smoothed after the cells, about a third). A press later, once the cells
# are drawn, still leaves the window their painting, which Esc does not shorten.
UNDERWAY = 0.15
# At most this share of a whole drawing's processor time passes from Ctrl+R to idle when Esc
# stopped the drawing.
STOPPED_AT_MOST = 0.7
# The stopped drawings tried at most.
ATTEMPTS = 3


def view_area(d, main):
    g = d.geometry(main)
    return Geometry(g.x, g.y + TOOLBAR, g.width - DRAWER, g.height - TOOLBAR - BARS)


def fine_plane(d):
    """The office sample with isolines on and result cells of CELL cm on its working
    plane (the face of use 1), calculated by quorvel-cli (beside the program) into a project in
    the test's folder; returns its path."""
    with open(os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"), "rb") as f:
        sample = f.read()
    check(SAMPLE_WORDS in sample, "the sample's display words are not where the test expects them")
    lines = sample.replace(SAMPLE_WORDS, WORDS_ON, 1).split(b"\r")
    planes = 0
    for k in range(lines.index(b"FACE") + 2, len(lines)):
        fields = lines[k].split(b"\t")
        if len(fields) < 20:
            break
        if fields[0] == b"1":
            fields[4] = fields[5] = str(CELL).encode()
            lines[k] = b"\t".join(fields)
            planes += 1
    check(planes == 1, "the sample has %d working planes, the test expects one" % planes)
    source = os.path.join(d.workdir, "office-fine.txt")
    with open(source, "wb") as f:
        f.write(b"\r".join(lines))
    binary = os.environ.get("QUORVEL_BIN") or os.path.join(SOURCE_DIR, "build", "debug", "bin", "quorvel")
    cli = os.path.join(os.path.dirname(binary), "quorvel-cli")
    check(os.access(cli, os.X_OK), "no quorvel-cli beside %s" % binary)
    project = os.path.join(d.workdir, "office-fine.qrv")
    subprocess.run([cli, "calc", source, "--save", project], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=240)
    return project


def processor_time(d):
    runs = d._program_runs()
    check(runs is not None, "the program's processor time cannot be read")
    return runs[0]


def drawn(d, main, area, press_esc_after=None):
    """Ctrl+R, then (when press_esc_after is given) Esc once the program has drawn for that many
    ns of processor time; waits until the view is still and the program idle. Returns the view's
    picture and the processor time (ns) from Ctrl+R to idle."""
    before = processor_time(d)
    d.key("ctrl+r")
    if press_esc_after is not None:
        wait_for(lambda: (lambda now: now is not None and now[0] - before > press_esc_after and now[1] == "R")(
            d._program_runs()), interval=0.01, what="the program drawing the view again")
        d.key("Escape")
    d.settle(main, timeout=4 * 120)
    return d.screenshot(area), processor_time(d) - before


def test(d):
    main = start_project(d, fine_plane(d))
    area = view_area(d, main)

    pick_office_plane(d, main, area)

    # Calculation > Result Probe: the plane's result view; drawn again whole.
    menu_by_keys(d, main, "Calculation", ("r",))
    d.move(area.x + area.width - 5, area.y + area.height + 20)  # off the view: no cursor feedback
    d.settle(main, timeout=4 * 120)
    whole, first_time = drawn(d, main, area)
    d.save_screenshot("whole.png")

    # Drawn again with Esc once the drawing is well under way, then again without Esc: the whole
    # view, in the result view still. Processor times of one drawing vary by half on a busy
    # machine, and only upwards: the fastest of the stopped drawings is held against the fastest
    # whole one, a stopped drawing tried again (at most ATTEMPTS times) while it is not faster.
    whole_times, stopped_times = [first_time], []
    pixels = area.width * area.height
    for attempt in range(1, ATTEMPTS + 1):
        stopped, stopped_time = drawn(d, main, area, press_esc_after=UNDERWAY * first_time)
        d.save_screenshot("stopped.png")
        again, whole_time = drawn(d, main, area)
        d.save_screenshot("again.png")
        stopped_times.append(stopped_time)
        whole_times.append(whole_time)
        timings = "whole drawings %s s of processor time, the ones stopped by Esc %s s" % (
            ", ".join("%.2f" % (t / 1e9) for t in whole_times),
            ", ".join("%.2f" % (t / 1e9) for t in stopped_times))
        print(timings)

        check(again.differing_pixels(whole, tolerance=8) <= pixels // 200,
              "Ctrl+R after the stopped drawing did not draw the whole result view again (%d pixels "
              "differ; the Esc that stopped the drawing may have left the result probe)"
              % again.differing_pixels(whole, tolerance=8))
        changed = stopped.differing_pixels(whole, tolerance=8)
        print("the stopped view differs from the whole one by %d of %d pixels" % (changed, pixels))
        check(changed > pixels // 200,
              "Esc did not stop the drawing: the view drawn with Esc pressed differs by %d pixels from "
              "the whole one" % changed)
        if min(stopped_times) < STOPPED_AT_MOST * min(whole_times):
            break
    else:
        raise Failure("Esc did not stop the drawing early: %s" % timings)
    d.check_app_alive()


if __name__ == "__main__":
    run_test(test)
