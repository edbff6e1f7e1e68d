"""A close request that reaches the 3D view while it is being shown closes it cleanly: the view's
window is sent the window manager's close request (WM_DELETE_WINDOW) the instant it is created,
before the program has finished showing it (it builds the view's drawing context meanwhile). The
view closes, the main window comes back with its menus, the program goes on (no sanitizer report),
and the view opens again and closes with Esc as usual."""

import ctypes
import os
import select
import time

import xscreen
from desktop import SOURCE_DIR, STATE_TIMEOUT, Failure, Skip, check, run_test, start_project, wait_for

CREATE_NOTIFY, PROPERTY_NOTIFY, CLIENT_MESSAGE = 16, 28, 33
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
PROPERTY_CHANGE_MASK = 1 << 22


class _Event(ctypes.Union):
    """An XEvent: its type, and its fields as the C longs they are laid out in (on LP64: type,
    serial, send_event, display, then the event's own fields)."""
    _fields_ = [("type", ctypes.c_int), ("words", ctypes.c_long * 24)]


class CloseOnCreation:
    """Watches the display for a new top-level window with a given title and sends it the close
    request as soon as it has that title, from a connection of its own."""

    def __init__(self, display, title):
        self.screen = xscreen.Screen.open(display)
        if self.screen is None:
            raise Skip("libX11 cannot be loaded")
        self.title = title
        lib = self.lib = self.screen.lib
        lib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        lib.XPending.argtypes = [ctypes.c_void_p]
        lib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_Event)]
        lib.XSelectInput(self.screen.connection, self.screen.root, SUBSTRUCTURE_NOTIFY_MASK)
        lib.XSync(self.screen.connection, 0)

    def _named(self, win):
        try:
            return self.screen.name(win) == self.title
        except xscreen.XError:
            return False  # gone already

    def _send_close(self, win):
        conn = self.screen.connection
        e = _Event()
        e.type = CLIENT_MESSAGE
        e.words[2] = 1
        e.words[3] = conn
        e.words[4] = win
        e.words[5] = self.lib.XInternAtom(conn, b"WM_PROTOCOLS", 0)
        ctypes.c_int.from_buffer(e.words, 6 * ctypes.sizeof(ctypes.c_long)).value = 32
        e.words[7] = self.lib.XInternAtom(conn, b"WM_DELETE_WINDOW", 0)
        e.words[8] = 0  # CurrentTime
        self.lib.XSendEvent(conn, win, 0, 0, ctypes.cast(ctypes.pointer(e), ctypes.POINTER(xscreen._XUnmapEvent)))
        self.lib.XFlush(conn)

    def wait_and_close(self, timeout=STATE_TIMEOUT):
        """Waits for the window and sends the close request; returns the window."""
        conn, lib = self.screen.connection, self.lib
        fd = lib.XConnectionNumber(conn)
        watched = set()
        e = _Event()
        end = time.monotonic() + timeout
        while True:
            while lib.XPending(conn):
                lib.XNextEvent(conn, ctypes.byref(e))
                if e.type == CREATE_NOTIFY:
                    win = e.words[5]
                    watched.add(win)
                    lib.XSelectInput(conn, win, PROPERTY_CHANGE_MASK)
                elif e.type == PROPERTY_NOTIFY and e.words[4] in watched:
                    win = e.words[4]
                else:
                    continue
                if self._named(win):
                    self._send_close(win)
                    return win
            remaining = end - time.monotonic()
            if remaining <= 0:
                raise Failure("no window named %r was created" % self.title)
            select.select([fd], [], [], min(remaining, 0.5))

    def close(self):
        self.screen.close()


def test(d):
    main = start_project(d, os.path.join(SOURCE_DIR, "resources", "samples", "room-window.txt"))
    watcher = CloseOnCreation(d.display, "3D View")
    try:
        d.choose_3d_view(main)
        watcher.wait_and_close()
    finally:
        watcher.close()
    # The view closes and the main window comes back.
    def main_back():
        d.check_app_alive()
        return not d.windows("^3D View$") and d.windows("-Layer [0-9]")

    wait_for(main_back, what="the main window back after the view was closed")
    main = d.main_window()
    d.settle(main)
    # Everything works as before: the view opens again and closes with Esc.
    view = d.open_3d_view(main)
    d.settle(view)
    d.close_3d_view(view)
    d.main_window()


run_test(test)
