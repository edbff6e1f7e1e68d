"""Drives the desktop program the way a user does, through the window system.

Each test gets its own virtual screen (Xvfb, a free display number chosen by the server itself),
the openbox window manager on it, and the program started with its own application folder and
home. Input is real X input (xdotool). Pictures are the root window's pixels read straight from
the server (xscreen.py), as are the program's windows, their titles, places and frames, the
stacking order and the pointer's place; where libX11 (or libxcb) cannot be loaded, the same comes
from xdotool, xwininfo, xprop and ImageMagick's import. Only the processes started here are ended,
by their ids; they are also ended when the test process dies (the children are asked to receive
SIGTERM when their parent goes).

Waiting is done on conditions with short polls and a generous time-out (STATE_TIMEOUT), never
with fixed sleeps: the debug build is instrumented by the address sanitizer and starts several
times slower than a release build, and a busy machine (load 30 on 8 cores) slows it many times
more. The only fixed pauses left are least times between two inputs that the program measures
itself (DOUBLE_CLICK_GAP: two clicks that must not make a double click, which click() keeps by
itself for two clicks at one place): a busier machine only lengthens them.

A test script is a plain Python program:

    from desktop import Desktop, run_test

    def test(d):
        d.start_app("resources/samples/office.txt")
        main = d.main_window()
        ...

    run_test(test)

It exits 0 on success, 1 on a failure (with the reason on stderr) and SKIP (77) when the tools are
missing, which CTest reports as a skipped test with the reason in the output.
"""

import ctypes
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

import xscreen

SKIP = 77
TOOLS = ("Xvfb", "openbox", "xdotool", "xprop", "xwininfo", "import")
SOURCE_DIR = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


# The default of a `gone` argument: a question about a window destroyed meanwhile fails the test.
_FAIL = object()


# How long a test waits for a state of the program or the window system (a window shown, a file
# written, the screen changed) before it fails. It bounds a wait for something that is expected
# to happen; a test that passes never waits that long.
STATE_TIMEOUT = 120.0

# The first picture of a calculated model in the 3D view: drawn by software OpenGL in a program
# under the sanitizers, it takes minutes on a busy machine.
FIRST_PICTURE_TIMEOUT = 2 * STATE_TIMEOUT

# The most processor time (ns) the program may have used between two looks of a settled screen:
# a caret blink costs a few milliseconds in the sanitizer build.
IDLE_RUN = 20 * 1000 * 1000

# More than the double-click interval (Qt's 400 ms on X without a desktop's settings): two clicks
# this far apart are two single clicks.
DOUBLE_CLICK_GAP = 1.0


def past_double_click():
    """Lets the double-click interval run out, so that the next press starts anew. The pause is a
    least time between two presses, which a slow machine only lengthens."""
    time.sleep(DOUBLE_CLICK_GAP)


class Skip(Exception):
    pass


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def _die_with_parent():
    # Runs in the child between fork and exec: SIGTERM to the child when the test process dies,
    # so that a test killed by CTest's time-out leaves no server behind.
    try:
        libc = ctypes.CDLL(None, use_errno=True)
        PR_SET_PDEATHSIG = 1
        libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)
    except OSError:
        pass
    os.setpgid(0, 0)


def wait_for(predicate, timeout=STATE_TIMEOUT, interval=0.05, what="condition"):
    """Polls predicate until it returns a true value, which is returned; Failure after timeout."""
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(interval)


# Byte translation table: 0 stays 0, any other value becomes 1.
_NONZERO = bytes([0] + [1] * 255)


class Image:
    """A screenshot as raw 8-bit RGB (`data`). A picture read from the X server keeps the server's
    B, G, R, unused bytes and is turned into RGB only when `data` is first asked for: comparing two
    looks, what waiting for a still screen does most, needs no conversion."""

    def __init__(self, width, height, data=None, x=0, y=0, bgrx=None):
        self.width, self.height, self.x, self.y = width, height, x, y
        self._data, self._bgrx = data, bgrx

    @property
    def data(self):
        if self._data is None:
            self._data = xscreen.bgrx_to_rgb(self._bgrx)
        return self._data

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def _pair(self, other):
        """The two pictures' bytes in one layout, and the bytes per pixel of that layout (the
        colour in the first three either way)."""
        check(self.width == other.width and self.height == other.height, "images of different sizes")
        if self._bgrx is not None and other._bgrx is not None:
            return self._bgrx, other._bgrx, 4
        return self.data, other.data, 3

    def differing_pixels(self, other, tolerance=0):
        """Number of pixels whose colour differs by more than tolerance in some channel."""
        a, b, step = self._pair(other)
        if a == b:
            return 0
        if tolerance == 0:
            # Bytes that differ become 1, the others 0; a pixel differs when one of its three
            # colour bytes does.
            n = len(a)
            x = (int.from_bytes(a, "little") ^ int.from_bytes(b, "little")).to_bytes(n, "little").translate(_NONZERO)
            pixels = int.from_bytes(x[0::step], "little") | int.from_bytes(x[1::step], "little") | int.from_bytes(x[2::step], "little")
            return pixels.to_bytes(n // step, "little").count(1)
        count = 0
        stride = step * self.width
        for start in range(0, len(a), stride):
            if a[start:start + stride] == b[start:start + stride]:
                continue
            for i in range(start, start + stride, step):
                if (abs(a[i] - b[i]) > tolerance or abs(a[i + 1] - b[i + 1]) > tolerance
                        or abs(a[i + 2] - b[i + 2]) > tolerance):
                    count += 1
        return count

    def differs_by_at_most(self, other, pixels):
        """True when at most `pixels` pixels differ from other's; rows are compared whole first,
        so that the usual case (a few rows touched, or none) costs little."""
        a, b, step = self._pair(other)
        if a == b:
            return True
        stride = step * self.width
        count = 0
        for row in range(self.height):
            start = row * stride
            ra, rb = a[start:start + stride], b[start:start + stride]
            if ra == rb:
                continue
            for i in range(0, stride, step):
                if ra[i:i + 3] != rb[i:i + 3]:
                    count += 1
                    if count > pixels:
                        return False
        return True

    def crop(self, box):
        """The part (x0, y0, x1, y1, ends excluded) of the picture, as a picture of its own."""
        x0, y0, x1, y1 = box
        w, d = x1 - x0, self.data
        rows = (d[3 * (y * self.width + x0):3 * (y * self.width + x0 + w)] for y in range(y0, y1))
        return Image(w, y1 - y0, b"".join(rows), self.x + x0, self.y + y0)

    def changed_pixels(self, other):
        """The pixels (x, y) whose colour differs in other, a picture of the same part of the
        screen."""
        a, b, w = self.data, other.data, self.width
        out = []
        for y in range(self.height):
            row = 3 * y * w
            if a[row:row + 3 * w] == b[row:row + 3 * w]:
                continue
            out.extend((x, y) for x in range(w) if a[row + 3 * x:row + 3 * x + 3] != b[row + 3 * x:row + 3 * x + 3])
        return out

    def changed_box(self, other):
        """The smallest box (x0, y0, x1, y1, ends excluded) holding every pixel that differs in
        other; None when none does."""
        changed = self.changed_pixels(other)
        if not changed:
            return None
        xs, ys = [x for x, _ in changed], [y for _, y in changed]
        return min(xs), min(ys), max(xs) + 1, max(ys) + 1

    def count_colour(self, rgb, tolerance=0):
        count = 0
        r, g, b = rgb
        d = self.data
        for i in range(0, len(d), 3):
            if abs(d[i] - r) <= tolerance and abs(d[i + 1] - g) <= tolerance and abs(d[i + 2] - b) <= tolerance:
                count += 1
        return count

    def save(self, path):
        """Writes the image as a PNG (for looking at a failure)."""
        subprocess.run(["convert", "-size", "%dx%d" % (self.width, self.height), "-depth", "8",
                        "rgb:-", path], input=bytes(self.data), check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class Geometry:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    def __repr__(self):
        return "%dx%d+%d+%d" % (self.width, self.height, self.x, self.y)

    def __eq__(self, other):
        return (self.x, self.y, self.width, self.height) == (other.x, other.y, other.width, other.height)

    def overlaps(self, other):
        return (self.x < other.x + other.width and other.x < self.x + self.width
                and self.y < other.y + other.height and other.y < self.y + self.height)


def moved_by(before, after):
    """How far a geometry moved (dx, dy), or None when it did not move or changed its size."""
    if (before.width, before.height) != (after.width, after.height):
        return None
    offset = (after.x - before.x, after.y - before.y)
    return offset if offset != (0, 0) else None


def changed_from(d, win, before, pixels=200):
    """A probe for wait_for: the window's screenshot once more than `pixels` pixels differ from
    `before`, else None."""
    def probe():
        shot = d.screenshot(d.geometry(win))
        return shot if shot.differing_pixels(before) > pixels else None
    return probe


def white_runs(shot, x, white=(255, 255, 255)):
    """The runs of white pixels down column x of a screenshot, at least 10 pixels long (a field,
    not a stray white pixel), as (top, bottom, x) from the top."""
    runs, start = [], None
    for y in range(shot.height + 1):
        is_white = y < shot.height and shot.pixel(x, y) == white
        if is_white and start is None:
            start = y
        elif not is_white and start is not None:
            if y - start >= 10:
                runs.append((start, y, x))
            start = None
    return runs


def left_column_fields(shot, white=(255, 255, 255)):
    """The white text fields of the left half of a dialog's screenshot, as (top, bottom, x) from
    the top: the column crossing the most white pixels runs through the left column of fields."""
    best_x, best = None, 0
    for x in range(10, int(shot.width * 0.45), 2):
        count = sum(1 for y in range(shot.height) if shot.pixel(x, y) == white)
        if count > best:
            best_x, best = x, count
    check(best_x is not None, "no text field on the left of the dialog")
    return white_runs(shot, best_x, white)


class Desktop:
    """A virtual screen with a window manager and at most one instance of the program."""

    def __init__(self, width=1600, height=1000, wm=True):
        missing = [t for t in TOOLS if shutil.which(t) is None]
        if missing:
            raise Skip("missing tools: %s (scripts/setup.sh installs them)" % " ".join(missing))
        self.width, self.height = width, height
        self.workdir = tempfile.mkdtemp(prefix="quorvel-e2e-")
        self.procs = []
        self.app = None
        self.display = None
        self.screen = None
        self.wm = None  # the window manager's process
        self._last_click = None  # (time, x, y) of the last click, for the double-click gap
        self.env = dict(os.environ)
        self._start_server()
        if wm:
            self._start_wm()

    # --- processes -----------------------------------------------------------------------------

    def _spawn(self, args, env=None, log=None):
        out = open(log, "ab") if log else subprocess.DEVNULL
        p = subprocess.Popen(args, env=env or self.env, stdout=out, stderr=subprocess.STDOUT,
                             stdin=subprocess.DEVNULL, preexec_fn=_die_with_parent)
        if log:
            out.close()
        self.procs.append(p)
        return p

    def _start_server(self):
        r, w = os.pipe()
        out = open(os.path.join(self.workdir, "xvfb.log"), "ab")
        p = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0",
                              "%dx%dx24" % (self.width, self.height), "-nolisten", "tcp"],
                             pass_fds=(w,), stdout=out, stderr=subprocess.STDOUT,
                             stdin=subprocess.DEVNULL, preexec_fn=_die_with_parent)
        out.close()
        os.close(w)
        self.procs.append(p)
        number = b""
        end = time.monotonic() + STATE_TIMEOUT
        while not number.endswith(b"\n"):
            chunk = os.read(r, 16)
            if not chunk or time.monotonic() > end:
                break
            number += chunk
        os.close(r)
        check(number.strip().isdigit(), "the X server did not start")
        self.display = ":" + number.strip().decode()
        self.env["DISPLAY"] = self.display
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.screen = xscreen.Screen.open(self.display)

    def _start_wm(self):
        """Starts openbox and waits until it has taken the screen. On a busy machine the window
        manager can take long to start, or end before it has (its log says why): it is waited for
        as long as it runs and started again, at most three times, if it ends."""
        log = os.path.join(self.workdir, "openbox.log")
        for attempt in range(3):
            wm = self._spawn(["openbox", "--sm-disable"], log=log)
            managing = wait_for(
                lambda: wm.poll() is not None
                or "window id" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]),
                timeout=120, what="the window manager")
            if managing and wm.poll() is None:
                self.wm = wm
                return
        with open(log, errors="replace") as f:
            raise Failure("the window manager ended three times without taking the screen: %s"
                          % f.read()[-2000:])

    def run(self, args, check_rc=False):
        """Runs a command on this display and returns its standard output."""
        p = subprocess.run(args, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           stdin=subprocess.DEVNULL, timeout=STATE_TIMEOUT)
        if check_rc and p.returncode != 0:
            raise Failure("%s failed: %s" % (" ".join(args), p.stderr.decode(errors="replace")))
        return p.stdout.decode(errors="replace")

    def calculated_sample(self, name="office"):
        """The sample resources/samples/NAME.txt calculated by quorvel-cli (beside the program) and
        saved as a binary project in the test's folder; returns its path."""
        binary = os.environ.get("QUORVEL_BIN") or os.path.join(SOURCE_DIR, "build", "debug", "bin", "quorvel")
        cli = os.path.join(os.path.dirname(binary), "quorvel-cli")
        check(os.access(cli, os.X_OK), "no quorvel-cli beside %s" % binary)
        project = os.path.join(self.workdir, name + ".qrv")
        subprocess.run([cli, "calc", os.path.join(SOURCE_DIR, "resources", "samples", name + ".txt"),
                        "--save", project], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=240)
        return project

    def start_with_sample_copy(self, name="office.txt"):
        """Starts the program on a copy of a sample in the test's folder (so that nothing can write
        to the repository's file), activates its main window and waits for it to settle; returns
        the copy's path and the main window."""
        project = os.path.join(self.workdir, name)
        shutil.copy(os.path.join(SOURCE_DIR, "resources", "samples", name), project)
        self.start_app(project)
        main = self.main_window()
        self.activate(main)
        self.settle(main)
        return project, main

    def key_changing(self, key, area, what, tolerance=0):
        """Presses a key and waits until the screen in `area` shows its effect (more than
        `tolerance` pixels differ from before the key: a menu opened, another item highlighted),
        then until the area is still again; returns the still picture."""
        before = self.screenshot(area)
        self.key(key)
        wait_for(lambda: self.screenshot(area).differing_pixels(before) > tolerance,
                 what="%s (after %s)" % (what, key))
        return self.settle_area(area)

    def settle_area(self, area, timeout=STATE_TIMEOUT, interval=0.15, tolerance=60):
        """Waits until the screen within area (a Geometry in root coordinates) is still and the
        program idle (see settle)."""
        return self._settled(lambda: area, timeout, interval, tolerance)

    def _program_runs(self):
        """The processor time the program's main thread has had so far (ns), with its state ('S'
        while it waits for something to do); None without a running program."""
        if self.app is None or self.app.poll() is not None:
            return None
        pid = self.app.pid
        try:
            with open("/proc/%d/task/%d/schedstat" % (pid, pid)) as f:
                ran = int(f.read().split()[0])
            with open("/proc/%d/task/%d/stat" % (pid, pid)) as f:
                stat = f.read()
        except (OSError, ValueError, IndexError):
            return None
        return ran, stat[stat.rindex(")") + 2]

    def click_open_menu(self, x, y, area):
        """Clicks at the root position x, y to open a menu and waits until the screen in `area`
        shows it and is still."""
        closed = self.screenshot(area)
        self.click(x, y)
        wait_for(lambda: self.screenshot(area).data != closed.data, what="the menu to open")
        return self.settle_area(area)

    def menu_area(self, main):
        """Where the main window's menus drop down: the menu bar and the part of the window below
        it, left of the coordinate drawer (whose field blinks its caret)."""
        g = self.geometry(main)
        return Geometry(g.x, g.y, min(g.width, 700), min(g.height, 480))

    def open_bar_menu(self, main, place):
        """Opens the menu at `place` (from 0) of the main window's menu bar from the keyboard: F10
        opens the first menu, Escape closes it and leaves the bar active, Right moves along the
        titles (without a mark that shows which title is current: the program takes the keys in
        order) and Return opens the menu. Returns the still picture of the menu area."""
        self.activate(main)
        area = self.menu_area(main)
        self.key_changing("F10", area, "the first menu to open")
        self.key_changing("Escape", area, "the first menu to close")
        for _ in range(place):
            self.key("Right")
        return self.key_changing("Return", area, "the menu to open")

    def answer_questions(self, main, title="^Quorvel$"):
        """Waits for a message box (titled with the program's name) and answers it with its default
        button (Return), then each one that follows it, until the program is idle with none left.
        Returns how many were answered."""
        answered = 0
        box = self.wait_window(title)
        while box is not None:
            self.settle(box)
            self.activate(box)
            self.key("Return")
            self.wait_no_window(title)
            answered += 1
            self.settle(main)
            left = self.windows(title)
            box = left[0] if left else None
        return answered

    def open_projects_item(self, place, title, main=None):
        """Opens the item at `place` (from 0) of the Projects menu from the keyboard (F10 opens the
        first menu, Left goes round to the last) and returns the window titled `title` it opens.
        Each key waits until the menu shows the previous one's effect."""
        main = main or self.active_window()
        area = self.menu_area(main)
        self.key_changing("F10", area, "the first menu to open")
        self.key_changing("Left", area, "the Projects menu to open")
        for _ in range(place):
            self.key_changing("Down", area, "the next item to be highlighted")
        self.key("Return")
        return self.wait_window(title)

    def open_3d_view(self, main):
        """View > 3D View from the main window's menu bar ("View" is its fourth entry; from the top
        of its menu, Up reaches the last item, "Rendering Settings…", a second Up "3D View");
        returns the view's window."""
        self.choose_3d_view(main)
        return self.wait_window("^3D View$")

    def choose_3d_view(self, main):
        """View > 3D View chosen as open_3d_view does, without waiting for the view."""
        self.activate(main)
        area = self.menu_area(main)
        closed = self.screenshot(area)
        self.click_in(main, 144, 10)
        wait_for(lambda: self.screenshot(area).data != closed.data, what="the View menu to open")
        self.settle_area(area)
        self.key_changing("Up", area, "the last item of the View menu to be highlighted")
        self.key_changing("Up", area, "the 3D View item to be highlighted")
        self.key("Return")

    def close_3d_view(self, view):
        """Esc in the 3D view closes it; the program reported no OpenGL error meanwhile."""
        self.activate(view)
        self.key("Escape")
        self.wait_no_window("^3D View$")
        out = self.app_output()
        check("OpenGL error" not in out, "the view reported OpenGL errors:\n" + out[-2000:])

    def start_app(self, *args, seed=None):
        """Starts the program with a fresh application folder (seeded by the program itself from
        its resources on first run, or first from the folder seed) and its own home."""
        binary = os.environ.get("QUORVEL_BIN") or os.path.join(SOURCE_DIR, "build", "debug", "bin", "quorvel")
        check(os.access(binary, os.X_OK), "no program at %s (set QUORVEL_BIN)" % binary)
        home = os.path.join(self.workdir, "home")
        appdir = os.path.join(self.workdir, "app")
        runtime = os.path.join(self.workdir, "runtime")
        os.makedirs(home, exist_ok=True)
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        if seed:
            shutil.copytree(seed, appdir, dirs_exist_ok=True)
        env = dict(self.env)
        env.update({
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_RUNTIME_DIR": runtime,
            "QUORVEL_APP_DIR": appdir,
            "LANG": "C.UTF-8",
            "LSAN_OPTIONS": "suppressions=%s:print_suppressions=0" % os.path.join(SOURCE_DIR, "tests", "lsan.supp"),
            "UBSAN_OPTIONS": "print_stacktrace=1",
        })
        self.app_log = os.path.join(self.workdir, "quorvel.log")
        self.app = self._spawn([binary] + [str(a) for a in args], env=env, log=self.app_log)
        self.appdir = appdir
        return self.app

    def app_output(self):
        try:
            with open(self.app_log, "r", errors="replace") as f:
                return f.read()
        except (OSError, AttributeError):
            return ""

    def check_app_alive(self):
        if self.app is not None and self.app.poll() is not None:
            raise Failure("the program ended (status %s):\n%s" % (self.app.returncode, self.app_output()[-4000:]))

    def close(self):
        if self.screen is not None:
            self.screen.close()
            self.screen = None
        for p in reversed(self.procs):
            if p.poll() is None:
                try:
                    os.kill(p.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for p in reversed(self.procs):
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.kill(p.pid, signal.SIGKILL)
                p.wait()
        self.procs = []

    # --- windows -------------------------------------------------------------------------------

    def windows(self, name=None, visible=True):
        """Ids of the program's windows (visible ones by default), optionally whose title matches
        the regular expression name (case aside, as xdotool's search matches it)."""
        check(self.app is not None, "the program is not started")
        if self.screen is not None:
            pattern = re.compile(name if name else ".", re.I)
            found = self._asked(self.screen.windows, self.app.pid,
                                lambda title: pattern.search(title) is not None, visible)
            if found is not None:
                return found
        args = ["xdotool", "search", "--all", "--pid", str(self.app.pid)]
        if visible:
            args.append("--onlyvisible")
        # A pattern starting with '-' would be taken for an option.
        args += ["--name", name if name else "."]
        return [int(w) for w in self.run(args).split()]

    def window_name(self, win, gone=_FAIL):
        """A window's title; `gone` (when given) for a window destroyed since it was found."""
        if self.screen is not None:
            return self._asked(self.screen.name, win, gone=gone)
        return self.run(["xdotool", "getwindowname", str(win)]).rstrip("\n")

    def _asked(self, question, *args, gone=_FAIL):
        """The answer of a question to the X server; an error it reports fails the test, but a
        question about a window destroyed meanwhile (a dialog closing) answers `gone` when one is
        given."""
        try:
            return question(*args)
        except xscreen.XError as e:
            if gone is not _FAIL and e.code == xscreen.BAD_WINDOW:
                return gone
            raise Failure(str(e))

    def wait_window(self, name, timeout=STATE_TIMEOUT):
        """The first visible window of the program whose title matches name, waiting for it."""
        def find():
            self.check_app_alive()
            ws = self.windows(name)
            return ws[0] if ws else None
        return wait_for(find, timeout=timeout, what="a window named %r" % name)

    def wait_no_window(self, name, timeout=STATE_TIMEOUT):
        wait_for(lambda: not self.windows(name), timeout=timeout, what="no window named %r" % name)

    def main_window(self, timeout=STATE_TIMEOUT):
        """The main window: its title is the project's name and the active layer ("office.txt-Layer 0",
        or a new project's first layer, "Untitled-Floors")."""
        return self.wait_window(r".-(Layer [0-9]|Floors|Walls|Ceilings|Work planes|Luminaires|Drawing aids)",
                                timeout=timeout)

    def geometry(self, win, gone=_FAIL):
        """The client area of a window (without the window manager's frame), in root coordinates;
        `gone` (when given) for a window destroyed since it was found."""
        if self.screen is not None:
            area = self._asked(self.screen.client_area, win, gone=gone)
            return area if area is gone else Geometry(*area)
        info = self.run(["xwininfo", "-id", str(win)])
        values = {}
        for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
            m = re.search(r"^\s*%s:\s*(-?\d+)" % re.escape(key), info, re.M)
            check(m is not None, "no %s for window %d" % (key, win))
            values[key] = int(m.group(1))
        return Geometry(values["Absolute upper-left X"], values["Absolute upper-left Y"],
                        values["Width"], values["Height"])

    def frame_extents(self, win):
        """The window manager's frame round a window (_NET_FRAME_EXTENTS): left, right, top,
        bottom; zeros when it has none."""
        if self.screen is not None:
            values = self._asked(self.screen.cardinals, win, "_NET_FRAME_EXTENTS") or []
        else:
            values = [int(v) for v in re.findall(r"-?\d+", self.prop(win, "_NET_FRAME_EXTENTS"))]
        return tuple(values) if len(values) == 4 else (0, 0, 0, 0)

    def frame(self, win):
        """A window with the window manager's frame round it, in root coordinates."""
        g = self.geometry(win)
        left, right, top, bottom = self.frame_extents(win)
        return Geometry(g.x - left, g.y - top, g.width + left + right, g.height + top + bottom)

    def drag_by_title(self, win, dx, dy):
        """Drags a window by its title bar (a third of the way along it) by dx, dy pixels."""
        g = self.geometry(win)
        top = self.frame_extents(win)[2]
        check(top > 0, "window %d has no title bar" % win)
        x, y = g.x + g.width // 3, g.y - (top + 1) // 2
        self.drag(x, y, x + dx, y + dy, steps=12)

    def is_viewable(self, win):
        if self.screen is not None:
            return self._asked(self.screen.viewable, win)
        return "IsViewable" in self.run(["xwininfo", "-id", str(win)])

    def prop(self, win, name):
        """The value of a window property as xprop prints it after '=' (or '' when not set)."""
        out = self.run(["xprop", "-id", str(win), name])
        return out.split("=", 1)[1].strip() if "=" in out else ""

    def transient_for(self, win):
        """The window this one is transient for (WM_TRANSIENT_FOR), or None."""
        if self.screen is not None:
            value = self._asked(self.screen.cardinals, win, "WM_TRANSIENT_FOR")
            return value[0] if value else None
        m = re.search(r"window id # (0x[0-9a-fA-F]+)", self.run(["xprop", "-id", str(win), "WM_TRANSIENT_FOR"]))
        return int(m.group(1), 16) if m else None

    def stacking(self):
        """Client windows from bottom to top as the window manager stacks them."""
        if self.screen is not None:
            return self._asked(self.screen.cardinals, self.screen.root, "_NET_CLIENT_LIST_STACKING") or []
        out = self.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"])
        return [int(w, 16) for w in re.findall(r"0x[0-9a-fA-F]+", out)]

    def active_window(self):
        if self.screen is not None:
            value = self._asked(self.screen.cardinals, self.screen.root, "_NET_ACTIVE_WINDOW")
            return value[0] if value and value[0] else None
        out = self.run(["xdotool", "getactivewindow"]).strip()
        return int(out) if out.isdigit() else None

    def activate(self, win):
        self.run(["xdotool", "windowactivate", "--sync", str(win)])
        wait_for(lambda: self.active_window() == win, what="window %d to be active" % win)

    # --- input ---------------------------------------------------------------------------------

    def pointer(self):
        if self.screen is not None:
            return self._asked(self.screen.pointer)
        out = self.run(["xdotool", "getmouselocation", "--shell"])
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values.get("X", -1)), int(values.get("Y", -1))

    def move(self, x, y):
        # Not "mousemove --sync": it waits for a motion, and there is none when the pointer is
        # already there.
        x, y = int(x), int(y)
        self.run(["xdotool", "mousemove", str(x), str(y)], check_rc=True)
        wait_for(lambda: self.pointer() == (x, y), interval=0.02, what="the pointer to reach %d,%d" % (x, y))

    def click(self, x, y, button=1, repeat=1):
        """Clicks at the root position; repeat=2 is a double click. A click near the last one
        comes at least DOUBLE_CLICK_GAP after it, so that two calls are never taken for a double
        click, however quickly the test gets from one to the next."""
        last = self._last_click
        if last is not None and abs(last[1] - x) <= 10 and abs(last[2] - y) <= 10:
            remaining = DOUBLE_CLICK_GAP - (time.monotonic() - last[0])
            if remaining > 0:
                time.sleep(remaining)
        self.move(x, y)
        self.run(["xdotool", "click", "--repeat", str(repeat), "--delay", "60", str(button)], check_rc=True)
        self._last_click = (time.monotonic(), x, y)

    def double_click(self, x, y):
        self.click(x, y, repeat=2)

    def click_in(self, win, x, y, button=1, repeat=1):
        """Clicks at a position relative to a window's client area."""
        g = self.geometry(win)
        self.click(g.x + x, g.y + y, button, repeat)

    def drag(self, x0, y0, x1, y1, steps=8, button=1):
        """Presses the button at x0, y0, moves to x1, y1 in `steps` moves 20 ms apart and lets
        go. The press, the moves and the release are one xdotool command: the X server takes them
        in that order, and a test with many drags does not start a process for every move (which
        a busy machine makes slow)."""
        self.move(x0, y0)
        args = ["xdotool", "mousedown", str(button)]
        for i in range(1, steps + 1):
            args += ["mousemove", str(int(x0 + (x1 - x0) * i / steps)), str(int(y0 + (y1 - y0) * i / steps)),
                     "sleep", "0.02"]
        args += ["mouseup", str(button)]
        self.run(args, check_rc=True)
        wait_for(lambda: self.pointer() == (int(x1), int(y1)), interval=0.02,
                 what="the pointer to reach %d,%d" % (int(x1), int(y1)))

    def button(self, down, button=1):
        """Presses (down) or lets go a mouse button where the pointer is."""
        self.run(["xdotool", "mousedown" if down else "mouseup", str(button)], check_rc=True)

    def key(self, *keys):
        """Presses keys (xdotool names: "ctrl+k", "Escape", "alt+f", "F10") on the focused window."""
        for k in keys:
            self.run(["xdotool", "key", "--clearmodifiers", k], check_rc=True)

    def type_text(self, text):
        self.run(["xdotool", "type", "--delay", "20", text], check_rc=True)

    # --- the clipboard -------------------------------------------------------------------------

    def clipboard(self):
        """The clipboard's text as another program on the display gets it (over the test's own
        connection, else through Python's tkinter); "" when nobody holds it or its holder gives no
        text, None when it cannot be read. Raises Skip when neither can read it."""
        if self.screen is not None:
            return self._asked(self.screen.clipboard, 60) or ""
        try:
            import tkinter  # noqa: F401 (only its presence is checked here)
        except ImportError:
            raise Skip("Python's tkinter is missing: the clipboard cannot be read")
        script = ("import tkinter\nr = tkinter.Tk()\nr.withdraw()\n"
                  "try:\n    print(r.clipboard_get(), end='')\nexcept tkinter.TclError:\n    pass\n")
        p = subprocess.run([sys.executable, "-c", script], env=self.env, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, timeout=60)
        return p.stdout.decode("utf-8", errors="replace") if p.returncode == 0 else None

    def message_text(self, box, stops=6):
        """The texts of a message box as a user copies them: Tab goes from one of its texts (and
        buttons) to the next, and in a text Ctrl+A and Ctrl+C copy it. Returns the texts found in
        `stops` steps of Tab, joined by newlines in the order met.

        Once the program holds the clipboard, reading it is a request the program answers in turn
        with the keys sent before it, so each read gives what the keys before it copied. Until the
        program has copied something (a stop on a button copies nothing) nobody holds the clipboard
        and a read would not wait for the keys: the program is let take them first (its window
        still and the program waiting)."""
        self.activate(box)
        texts = []
        self.key("ctrl+a", "ctrl+c")
        for _ in range(stops):
            if self.screen is None or not self._asked(self.screen.clipboard_held):
                self.settle(box)
            text = self.clipboard()
            if text and text not in texts:
                texts.append(text)
            self.activate(box)
            self.key("Tab", "ctrl+a", "ctrl+c")
        return "\n".join(texts)

    # --- pictures ------------------------------------------------------------------------------

    def screenshot(self, geometry=None):
        """The screen, or the part of it in geometry, as an Image. A part not wholly on the screen
        fails (a window being moved off it)."""
        args = ["import", "-window", "root"]
        x = y = 0
        w, h = self.width, self.height
        if geometry is not None:
            x, y, w, h = geometry.x, geometry.y, geometry.width, geometry.height
        check(w > 0 and h > 0 and x >= 0 and y >= 0 and x + w <= self.width and y + h <= self.height,
              "screenshot of %dx%d+%d+%d: not within the screen" % (w, h, x, y))
        if self.screen is not None:
            data = self._asked(self.screen.bgrx, x, y, w, h)
            if data is not None:
                return Image(w, h, x=x, y=y, bgrx=data)
        if geometry is not None:
            args += ["-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage"]
        args += ["-depth", "8", "rgb:-"]
        p = subprocess.run(args, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        check(p.returncode == 0 and len(p.stdout) == 3 * w * h,
              "screenshot failed: %s" % p.stderr.decode(errors="replace"))
        return Image(w, h, p.stdout, x, y)

    def save_screenshot(self, name):
        path = os.path.join(os.environ.get("QUORVEL_E2E_SHOTS", self.workdir), name)
        self.run(["import", "-window", "root", path])
        return path

    def settle(self, win=None, timeout=STATE_TIMEOUT, interval=0.15, tolerance=60):
        """Waits until the screen (or a window's area) stops changing between two polls.

        A change of at most `tolerance` pixels between two looks counts as still: a text field
        with the keyboard focus blinks its caret for as long as it has it. A look that fails
        because the window is being moved or resized starts the comparison again.

        Two alike looks are not enough: on a busy machine the program may not have been given a
        processor between them, with its picture still to come. The program must also be waiting
        for work at the second look and have run for less than IDLE_RUN between them (its caret
        and its progress poll wake it briefly now and then; drawing a view takes far longer)."""
        return self._settled(lambda: self.geometry(win) if win else None, timeout, interval, tolerance)

    def _settled(self, where, timeout, interval, tolerance):
        """Looks at the screen in where() (None: all of it) until two looks in a row are still
        (_still); returns the last look's picture. A look that fails (the window being moved,
        resized or gone) or finds the area moved starts again."""
        last = [None]

        def still():
            try:
                shot = self.screenshot(where())
            except Failure:
                last[0] = None
                return None
            look = (shot, self._program_runs())
            prev, last[0] = last[0], look
            if prev is None or (prev[0].x, prev[0].y, prev[0].width, prev[0].height) != (shot.x, shot.y, shot.width, shot.height):
                return None
            return shot if _still(prev, look, tolerance) else None
        return wait_for(still, timeout=timeout, interval=interval, what="the screen to settle")


def _still(before, after, tolerance):
    """True when two looks (a picture and the program's processor time and state) show a still
    screen and a program that waits, having hardly run between them."""
    (a, runs_a), (b, runs_b) = before, after
    if runs_a is not None and runs_b is not None and (runs_b[0] - runs_a[0] > IDLE_RUN or runs_b[1] != "S"):
        return False
    return b.differs_by_at_most(a, tolerance)


def run_test(test, **desktop_args):
    """Runs test(desktop) on a fresh desktop and exits with the CTest status."""
    d = None
    try:
        d = Desktop(**desktop_args)
        test(d)
        if d.app is not None:
            d.check_app_alive()
            out = d.app_output()
            for marker in ("ERROR: AddressSanitizer", "runtime error:"):
                check(marker not in out, "the sanitizer reported an error:\n" + out[-6000:])
        print("passed")
        status = 0
    except Skip as e:
        print("SKIP: %s" % e)
        status = SKIP
    except Exception:
        traceback.print_exc()
        if d is not None:
            try:
                shot = d.save_screenshot("failure.png")
                print("screenshot of the failure: %s" % shot, file=sys.stderr)
            except Exception:
                pass
            print("program output:\n%s" % d.app_output()[-4000:], file=sys.stderr)
        status = 1
    finally:
        if d is not None:
            d.close()
            if status == 0:
                shutil.rmtree(d.workdir, ignore_errors=True)
    sys.exit(status)


# --- palettes and starts without a project ------------------------------------------------------

PALETTES = ("Elements", "Options", "Space")


def start_new_project(d, *args, seed=None):
    """Starts the program without a project (its start window asks what to begin with), takes
    "New empty project" (the start window's default button) and returns the main window."""
    d.start_app(*args, seed=seed)
    main = d.main_window()
    welcome = d.wait_window("^Welcome")
    d.activate(welcome)
    d.key("Return")
    d.wait_no_window("^Welcome")
    d.activate(main)
    return main


def select_floor(d, view, start):
    """Clicks the sample's floor in the view (a Geometry; start: its picture before) and waits
    for the floor's highlight; returns the first picture that shows it."""
    d.click(view.x + view.width // 2, view.y + view.height * 3 // 4)
    return wait_for(lambda: (lambda s: s if s.differing_pixels(start) > 2000 else None)(d.screenshot(view)),
                    what="the floor's highlight")


def palette_windows(d, visible=True):
    """The three palettes by name: Elements, Options, Space (all of the program's windows of that
    title, shown or not, with visible=False)."""
    def find():
        found = {}
        for win in d.windows(None, visible=visible):
            name = d.window_name(win, gone=None)
            if name in PALETTES:
                found[name] = win
        return found if len(found) == len(PALETTES) else None
    return wait_for(find, what="the three palettes")


def activate_palette(d, name):
    """Makes a palette (Elements, Options, Space) the active window by a click on its title bar,
    as a person does; returns the palette's window."""
    palette = palette_windows(d)[name]
    g = d.geometry(palette)
    top = d.frame_extents(palette)[2]
    check(top > 0, "the %s palette has no title bar" % name)
    d.click(g.x + g.width // 2, g.y - (top + 1) // 2)
    wait_for(lambda: d.active_window() == palette, what="the %s palette to be active" % name)
    return palette


def quit_app(d, main, timeout=STATE_TIMEOUT):
    """Ends the program by its quit command (Ctrl+Q in the main window) with nothing to save, and
    waits until it has ended (it stores the windows' places then)."""
    d.activate(main)
    d.key("ctrl+q")
    wait_for(lambda: d.app.poll() is not None, timeout=timeout, what="the program to end")
    out = d.app_output()
    check(d.app.returncode == 0, "the program ended with status %s:\n%s" % (d.app.returncode, out[-4000:]))
    for marker in ("ERROR: AddressSanitizer", "runtime error:"):
        check(marker not in out, "the sanitizer reported an error:\n" + out[-6000:])
    d.app = None


def road_result_list(d):
    """The road wizard's list of results once it is shown, else None. The sweep's progress window
    carries the same title: the list is the wide one. A window closed while it is measured (the
    progress window) is passed over."""
    for win in d.windows("^Road optimisation$"):
        area = d.geometry(win, gone=None)
        if area is not None and area.width > 600:
            return win
    return None


def unviewable_palettes(d):
    """The names of the palettes that exist but are not viewable (hidden, minimised or withdrawn)."""
    return sorted(name for name, win in palette_windows(d, visible=False).items() if not d.is_viewable(win))


# Where the titles of the main window's menu bar lie (x in the window, English texts).
MENU_TITLES = {"File": 12, "Edit": 57, "Model": 100, "View": 146, "Coordinates": 210, "Options": 285,
               "Calculation": 355, "Projects": 425}


def menu_by_keys(d, main, title, keys, tries=2):
    """Chooses a menu item: a click on the title of the main window's menu `title` opens the menu,
    then keys choose in it (items' letters; a submenu's letter, then its item's). Waits until the
    menu shows under the bar, and after each key until the menu shows its effect (the last closes
    it); a menu that did not open is asked again, after Escape."""
    area = d.menu_area(main)
    for attempt in range(tries):
        closed = d.screenshot(area)
        d.click_in(main, MENU_TITLES[title], 8)
        try:
            wait_for(lambda: d.screenshot(area).data != closed.data, timeout=STATE_TIMEOUT / 2,
                     what="the menu to open")
            break
        except Failure:
            if attempt == tries - 1:
                raise
            d.key("Escape")
            wait_for(lambda: d.screenshot(area).data == closed.data, what="the menu bar to be left")
    d.settle_area(area)
    for k in keys:
        d.key_changing(k, area, "the menu to show the key's effect")


def start_project(d, project):
    """Starts the program on a project, waits for its main window and the three palettes and for
    the view to settle; returns the main window."""
    d.start_app(project)
    main = d.main_window()
    for name in ("Elements", "Options", "Space"):
        d.wait_window("^%s$" % name)
    d.activate(main)
    d.settle(main)
    return main


def pick_office_plane(d, main, area):
    """Picks the office sample's working plane in the 3D view as the sample opens (it lies under
    the middle of the lower half of the view, `area`) with a click, and waits until its highlight
    shows and the window is still."""
    lines = d.screenshot(area)
    d.click_in(main, 350, 420)
    wait_for(lambda: d.screenshot(area).differing_pixels(lines) > 200, what="the plane's highlight")
    d.settle(main)


def seed_preferences(d, values):
    """An application folder seed holding the shipped preferences with the given values (key to
    text); each key must stand on exactly one line of the shipped file. Returns the folder."""
    with open(os.path.join(SOURCE_DIR, "resources", "QRVLpref.txt"), "rb") as f:
        text = f.read().decode("latin-1")
    for key, value in values.items():
        text, n = re.subn(r"(?m)^%s\t[^\r\n]*" % re.escape(key), "%s\t%s" % (key, value), text)
        check(n == 1, "the shipped preferences have no single %s line" % key)
    seed = os.path.join(d.workdir, "seed")
    os.makedirs(seed, exist_ok=True)
    with open(os.path.join(seed, "QRVLpref.txt"), "wb") as f:
        f.write(text.encode("latin-1"))
    return seed
