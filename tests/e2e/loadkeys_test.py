"""The keys stay with the main window while a project opens: its loading window comes and goes
without taking them, so they are with the main window again the moment it has gone, without any
answer from the window manager.

A window manager that answers late is made certain here. The test watches the root window itself
(an X connection of its own, through Xlib): should the window manager activate the loading window,
it is stopped (SIGSTOP) at once, so that it cannot hand the keys back when the loading window goes;
else it is stopped once the project is open. Either way, while it is stopped and with the pointer
resting outside the program's windows, Ctrl+K is pressed with no click: the calculation settings
must be made (their window exists, though the stopped window manager cannot show it yet). A
loading window that had taken the keys leaves them with nothing, and Ctrl+K is lost. The window
manager is then let go on, the settings show and Esc closes them.

The project is opened from the file dialog (Ctrl+O) of a new empty project, three times."""

import ctypes
import ctypes.util
import os
import select
import signal
import subprocess
import threading

from desktop import (SOURCE_DIR, Failure, Skip, check, quit_app, run_test, start_new_project,
                     wait_for)

STARTS = 3
TITLE = "^Calculation settings$"
BOX = "^Quorvel$"  # the file dialogs carry the program's name as their title
LOADING = b"Loading "  # the loading window's title begins so

# Xlib's event numbers and masks, and the start of its event structures on a 64-bit system: type
# (int), serial (unsigned long), send_event (Bool), display (pointer), then two windows: for
# CreateNotify the parent and the window made, for UnmapNotify the window told and the one
# unmapped.
PROPERTY_NOTIFY = 28
PROPERTY_CHANGE_MASK = 1 << 22
ATOM_AT = 40  # XPropertyEvent: type, serial, send_event, display, window, then the atom
# A probe of the X server from another connection: it hangs while the stopped window manager holds
# the server grabbed, so it is given this long before the window manager is let go on a moment.
PROBE_TIME = 5.0


class LoadingWatch:
    """Stops the window manager the moment it activates the loading window (the root window's
    _NET_ACTIVE_WINDOW names a window titled "Loading …"): from then on it cannot hand the keys
    back when the loading window goes. Only armed while a project opens."""

    def __init__(self, display, wm_pid):
        path = ctypes.util.find_library("X11")
        if path is None:
            raise Skip("libX11 was not found: the test cannot watch the windows")
        x = ctypes.CDLL(path)
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
            ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        x.XFree.argtypes = [ctypes.c_void_p]
        # A window gone before its title is read is no error for the test.
        self._handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
        x.XSetErrorHandler(self._handler)
        self.x = x
        self.dpy = x.XOpenDisplay(display.encode())
        check(self.dpy, "the test cannot open the display %s" % display)
        self.root = x.XDefaultRootWindow(self.dpy)
        self.active_atom = x.XInternAtom(self.dpy, b"_NET_ACTIVE_WINDOW", 0)
        self.title_atom = x.XInternAtom(self.dpy, b"_NET_WM_NAME", 0)
        x.XSelectInput(self.dpy, self.root, PROPERTY_CHANGE_MASK)
        x.XSync(self.dpy, 0)  # watching from here on
        self.wm_pid = wm_pid
        self.armed = threading.Event()
        self.stopped = threading.Event()
        self.closing = threading.Event()
        self.thread = threading.Thread(target=self._watch, daemon=True)
        self.thread.start()

    def close(self):
        """Ends the watch and its connection (before the X server ends: Xlib ends a program whose
        connection breaks)."""
        self.closing.set()
        self.thread.join()
        self.x.XCloseDisplay(self.dpy)

    def arm(self):
        self.stopped.clear()
        self.armed.set()

    def disarm(self):
        self.armed.clear()

    def _property(self, win, atom):
        """A property's bytes (a 32-bit property as the client's longs), b"" when missing."""
        kind, size, count, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        if self.x.XGetWindowProperty(self.dpy, win, atom, 0, 256, 0, 0, ctypes.byref(kind),
                                     ctypes.byref(size), ctypes.byref(count), ctypes.byref(after),
                                     ctypes.byref(data)) != 0 or not data.value:
            return b""
        unit = {8: 1, 16: 2, 32: ctypes.sizeof(ctypes.c_ulong)}.get(size.value, 0)
        value = ctypes.string_at(data.value, count.value * unit)
        self.x.XFree(data)
        return value

    def _watch(self):
        event = ctypes.create_string_buffer(192)  # sizeof(XEvent)
        ulong = ctypes.sizeof(ctypes.c_ulong)
        fd = self.x.XConnectionNumber(self.dpy)
        while not self.closing.is_set():
            if not self.x.XPending(self.dpy):
                select.select([fd], [], [], 0.2)  # an event, or a look at `closing`
                continue
            self.x.XNextEvent(self.dpy, event)
            kind = int.from_bytes(event.raw[0:4], "little")
            atom = int.from_bytes(event.raw[ATOM_AT:ATOM_AT + ulong], "little")
            if kind != PROPERTY_NOTIFY or atom != self.active_atom or not self.armed.is_set():
                continue
            active = self._property(self.root, self.active_atom)[:ulong]
            win = int.from_bytes(active, "little") if active else 0
            if win and self._property(win, self.title_atom).startswith(LOADING):
                os.kill(self.wm_pid, signal.SIGSTOP)
                self.armed.clear()
                self.stopped.set()


def answers(d, timeout=PROBE_TIME):
    """True when the X server answers another client within the time (the window manager holds
    no grab of it)."""
    try:
        subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=d.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=timeout)
        return True
    except subprocess.TimeoutExpired:
        return False


def hold_window_manager(d, wm):
    """Stops the window manager where it holds no grab of the server: stopped inside one, it is
    let go on and stopped again, until the server answers other clients while it is stopped."""
    def held():
        os.kill(wm.pid, signal.SIGSTOP)
        if answers(d):
            return True
        os.kill(wm.pid, signal.SIGCONT)
        return False
    wait_for(held, interval=0, what="the window manager stopped outside a grab of the server")


def project(d):
    binary = os.environ.get("QUORVEL_BIN") or os.path.join(SOURCE_DIR, "build", "debug", "bin", "quorvel")
    cli = os.path.join(os.path.dirname(binary), "quorvel-cli")
    check(os.access(cli, os.X_OK), "no quorvel-cli beside %s" % binary)
    path = os.path.join(d.workdir, "office.qrv")
    # The sample office (its luminaires make the calculation settings open) saved as a project file,
    # with a DXF drawing imported into it.
    subprocess.run([cli, "import", os.path.join(SOURCE_DIR, "resources", "samples", "office.txt"),
                    os.path.join(SOURCE_DIR, "tests", "data", "exchange", "room-mm.dxf"),
                    "--save", path], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=120)
    return path


def program_windows(d, name):
    """The program's windows whose title matches name, shown or not."""
    return d.windows(name, visible=False)


def test(d):
    path = project(d)
    wm = next(p for p in d.procs if os.path.basename(str(p.args[0])) == "openbox")
    watch = LoadingWatch(d.display, wm.pid)
    try:
        starts(d, path, wm, watch)
    finally:
        os.kill(wm.pid, signal.SIGCONT)
        watch.close()
    print("%d starts: the keys stayed with the main window every time" % STARTS)


def starts(d, path, wm, watch):
    for start in range(1, STARTS + 1):
        main = start_new_project(d)
        d.settle(main)
        d.key("ctrl+o")
        chooser = d.wait_window(BOX)
        d.settle(chooser)
        d.type_text(path)
        d.move(d.width - 5, d.height - 5)  # the pointer rests outside the program's windows
        check(not program_windows(d, TITLE), "the calculation settings exist before Ctrl+K")
        watch.arm()
        d.key("Return")
        try:
            def opened():
                # The project is in (the main window's title names it) and the loading window
                # gone; the window manager stopped as soon as it activated the loading window.
                if watch.stopped.is_set():
                    hold_window_manager(d, wm)
                elif not answers(d):
                    return False
                return (d.window_name(main).startswith("office.qrv")
                        and not program_windows(d, "^Loading "))
            wait_for(opened, what="the project to be opened (start %d)" % start)
            watch.disarm()
            activated = watch.stopped.is_set()
            hold_window_manager(d, wm)
            d.key("ctrl+k")
            try:
                wait_for(lambda: program_windows(d, TITLE), what="the calculation settings")
            except Failure:
                raise AssertionError("start %d of %d: Ctrl+K reached nothing after the project opened%s"
                                     % (start, STARTS, " (the window manager had activated the loading "
                                                       "window)" if activated else ""))
        finally:
            watch.disarm()
            os.kill(wm.pid, signal.SIGCONT)
        d.wait_window(TITLE)
        d.key("Escape")
        d.wait_no_window(TITLE)
        d.check_app_alive()
        quit_app(d, main)  # a normal end: the next start offers no recovery


run_test(test)
