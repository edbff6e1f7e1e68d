"""A direct connection to the test's X server through libX11 (ctypes), for the questions a test
asks most often while it waits: what the screen shows (the root window's pixels, through shared
memory where the server offers it), where a window's client area lies, which windows a program
shows and their titles (the window tree and its properties, through a second connection, XCB,
that sends a round of questions before reading the answers) and where the pointer is. Asked
through a program (ImageMagick's import, xwininfo, xdotool) each answer costs a process start,
which on a busy machine takes longer than the answer itself; here it costs a few requests. The
clipboard is read the same way: asked for as text, as any other program on the display asks.

Errors the server reports (a window that has just been destroyed) are caught by our own error
handler and raised as XError instead of ending the process, which is what Xlib does by default.
"""

import ctypes
import ctypes.util
import select
import time

ZPIXMAP = 2
ALL_PLANES = ctypes.c_ulong(~0 & 0xFFFFFFFFFFFFFFFF)
LSB_FIRST = 0


BAD_WINDOW = 3  # the error of a request about a window that no longer exists


class XError(Exception):
    def __init__(self, message, code=None):
        super().__init__(message)
        self.code = code


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong), ("obdata", ctypes.c_void_p),
                # The image's own functions; destroy_image frees the pixels and the record.
                ("create_image", ctypes.c_void_p), ("destroy_image", ctypes.c_void_p),
                ("get_pixel", ctypes.c_void_p), ("put_pixel", ctypes.c_void_p),
                ("sub_image", ctypes.c_void_p), ("add_pixel", ctypes.c_void_p)]


class _XErrorEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("display", ctypes.c_void_p), ("resourceid", ctypes.c_ulong),
                ("serial", ctypes.c_ulong), ("error_code", ctypes.c_ubyte),
                ("request_code", ctypes.c_ubyte), ("minor_code", ctypes.c_ubyte)]


class _XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


SELECTION_NOTIFY = 31  # the event that answers a request for a selection's contents
UNMAP_NOTIFY = 18
SUBSTRUCTURE_NOTIFY_AND_REDIRECT = (1 << 19) | (1 << 20)
CURRENT_TIME = 0
IS_VIEWABLE = 2  # map_state of a window that is mapped and whose ancestors all are
ANY_PROPERTY_TYPE = 0


class _XSelectionEvent(ctypes.Structure):
    # An XEvent is 24 longs; the padding makes room for any event Xlib copies in.
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
                ("target", ctypes.c_ulong), ("property", ctypes.c_ulong), ("time", ctypes.c_ulong),
                ("pad", ctypes.c_long * 24)]


class _XUnmapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("from_configure", ctypes.c_int), ("pad", ctypes.c_long * 24)]


class _XShmSegmentInfo(ctypes.Structure):
    _fields_ = [("shmseg", ctypes.c_ulong), ("shmid", ctypes.c_int), ("shmaddr", ctypes.c_void_p),
                ("readOnly", ctypes.c_int)]


IPC_PRIVATE, IPC_CREAT, IPC_RMID = 0, 0o1000, 0


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.POINTER(_XErrorEvent))
_DESTROY_IMAGE = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.POINTER(_XImage))

_lib = None
_errors = []


def _on_error(display, event):
    _errors.append(event.contents.error_code)
    return 0


_handler = _ERROR_HANDLER(_on_error)


def _load(name, **options):
    """The shared library lib<name> of the system, or None where it cannot be loaded."""
    path = ctypes.util.find_library(name)
    if not path:
        return None
    try:
        return ctypes.CDLL(path, **options)
    except OSError:
        return None


def _library():
    """libX11 with the calls used here typed, or None where it cannot be loaded."""
    global _lib
    if _lib is None:
        lib = _load("X11")
        if lib is None:
            return None
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        lib.XDefaultRootWindow.restype = ctypes.c_ulong
        lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        lib.XGetImage.restype = ctypes.POINTER(_XImage)
        lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        lib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                             ctypes.POINTER(_XWindowAttributes)]
        lib.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                              ctypes.c_int, ctypes.c_int, ctypes.POINTER(ctypes.c_int),
                                              ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong)]
        lib.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                      ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
                                      ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                      ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_uint)]
        lib.XInternAtom.restype = ctypes.c_ulong
        lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        lib.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
                                           ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
                                           ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
                                           ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                           ctypes.POINTER(ctypes.c_void_p)]
        lib.XFree.argtypes = [ctypes.c_void_p]
        lib.XDefaultScreen.argtypes = [ctypes.c_void_p]
        lib.XDefaultVisual.restype = ctypes.c_void_p
        lib.XDefaultVisual.argtypes = [ctypes.c_void_p, ctypes.c_int]
        lib.XDefaultDepth.argtypes = [ctypes.c_void_p, ctypes.c_int]
        lib.XFlush.argtypes = [ctypes.c_void_p]
        lib.XConnectionNumber.argtypes = [ctypes.c_void_p]
        lib.XGetSelectionOwner.restype = ctypes.c_ulong
        lib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        lib.XCreateSimpleWindow.restype = ctypes.c_ulong
        lib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                            ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                            ctypes.c_ulong]
        lib.XDeleteProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong]
        lib.XConvertSelection.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                          ctypes.c_ulong, ctypes.c_ulong]
        lib.XCheckTypedWindowEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                               ctypes.POINTER(_XSelectionEvent)]
        lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.POINTER(_XUnmapEvent)]
        lib.XSetErrorHandler.restype = ctypes.c_void_p
        lib.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
        lib.XSetErrorHandler(_handler)
        _lib = lib
    return _lib


def _shared_memory_calls():
    """libXext's MIT-SHM calls and the C library's System V shared memory, typed; None where either
    is missing."""
    ext, libc = _load("Xext"), _load("c", use_errno=True)
    if ext is None or libc is None:
        return None
    ext.XShmQueryExtension.argtypes = [ctypes.c_void_p]
    ext.XShmCreateImage.restype = ctypes.POINTER(_XImage)
    ext.XShmCreateImage.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                    ctypes.c_void_p, ctypes.POINTER(_XShmSegmentInfo), ctypes.c_uint,
                                    ctypes.c_uint]
    ext.XShmAttach.argtypes = [ctypes.c_void_p, ctypes.POINTER(_XShmSegmentInfo)]
    ext.XShmDetach.argtypes = [ctypes.c_void_p, ctypes.POINTER(_XShmSegmentInfo)]
    ext.XShmGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(_XImage), ctypes.c_int,
                                 ctypes.c_int, ctypes.c_ulong]
    libc.shmget.argtypes = [ctypes.c_int, ctypes.c_size_t, ctypes.c_int]
    libc.shmat.restype = ctypes.c_void_p
    libc.shmat.argtypes = [ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    libc.shmdt.argtypes = [ctypes.c_void_p]
    libc.shmctl.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_void_p]
    return ext, libc


class _Cookie(ctypes.Structure):
    _fields_ = [("sequence", ctypes.c_uint)]


# Offsets in XCB's replies (xproto): a property's format, the window attributes' map state.
_PROPERTY_FORMAT, _PROPERTY_TYPE, _MAP_STATE = 1, 8, 26


class _TreeConnection:
    """An XCB connection that asks many windows at once and then reads the answers."""

    @staticmethod
    def open(display):
        xcb, libc = _load("xcb"), _load("c")
        if xcb is None or libc is None:
            return None
        xcb.xcb_connect.restype = ctypes.c_void_p
        xcb.xcb_connect.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_int)]
        xcb.xcb_connection_has_error.argtypes = [ctypes.c_void_p]
        xcb.xcb_disconnect.argtypes = [ctypes.c_void_p]
        for request, args in (("xcb_query_tree", [ctypes.c_uint32]),
                              ("xcb_get_window_attributes", [ctypes.c_uint32]),
                              ("xcb_get_property", [ctypes.c_uint8, ctypes.c_uint32, ctypes.c_uint32,
                                                    ctypes.c_uint32, ctypes.c_uint32, ctypes.c_uint32])):
            call, reply = getattr(xcb, request), getattr(xcb, request + "_reply")
            call.restype, call.argtypes = _Cookie, [ctypes.c_void_p] + args
            reply.restype = ctypes.c_void_p
            reply.argtypes = [ctypes.c_void_p, _Cookie, ctypes.POINTER(ctypes.c_void_p)]
        xcb.xcb_query_tree_children.restype = ctypes.POINTER(ctypes.c_uint32)
        xcb.xcb_query_tree_children.argtypes = [ctypes.c_void_p]
        xcb.xcb_query_tree_children_length.argtypes = [ctypes.c_void_p]
        xcb.xcb_get_property_value.restype = ctypes.c_void_p
        xcb.xcb_get_property_value.argtypes = [ctypes.c_void_p]
        xcb.xcb_get_property_value_length.argtypes = [ctypes.c_void_p]
        libc.free.argtypes = [ctypes.c_void_p]
        connection = xcb.xcb_connect(display.encode(), None)
        if not connection:
            return None
        if xcb.xcb_connection_has_error(connection):
            xcb.xcb_disconnect(connection)
            return None
        return _TreeConnection(xcb, libc, connection)

    def __init__(self, xcb, libc, connection):
        self.xcb, self.libc, self.connection = xcb, libc, connection

    def close(self):
        self.xcb.xcb_disconnect(self.connection)

    def _answers(self, request, windows, *args):
        """Sends request for every window, then reads the replies: for each window the reply's
        address (to be given to free) or None where the server answered with an error."""
        call, reply = getattr(self.xcb, request), getattr(self.xcb, request + "_reply")
        cookies = [call(self.connection, *((w,) if request != "xcb_get_property" else (0, w) + args))
                   for w in windows]
        out = []
        for cookie in cookies:
            error = ctypes.c_void_p()
            answer = reply(self.connection, cookie, ctypes.byref(error))
            if error.value:
                self.libc.free(error)
            out.append(answer if answer and not error.value else None)
            if answer and error.value:
                self.libc.free(answer)
        return out

    def _each(self, request, windows, read, *args):
        """read(reply) of every window's answer, None where there is none."""
        values = []
        for answer in self._answers(request, windows, *args):
            try:
                values.append(read(answer) if answer else None)
            finally:
                if answer:
                    self.libc.free(answer)
        return values

    def _property(self, reply):
        return (ctypes.c_uint8.from_address(reply + _PROPERTY_FORMAT).value,
                ctypes.c_uint32.from_address(reply + _PROPERTY_TYPE).value,
                ctypes.string_at(self.xcb.xcb_get_property_value(reply), self.xcb.xcb_get_property_value_length(reply)))

    def windows(self, root, pid_atom, name_atom, pid, matches, visible):
        children = {}
        level = [root]
        while level:
            lists = self._each("xcb_query_tree", level, lambda r: list(
                self.xcb.xcb_query_tree_children(r)[:self.xcb.xcb_query_tree_children_length(r)]))
            nxt = []
            for win, kids in zip(level, lists):
                children[win] = kids or []
                nxt += children[win]
            level = nxt
        below = [w for w in children if w != root]
        pids = self._each("xcb_get_property", below, self._property, pid_atom, 0, 0, 1)
        own = [w for w, value in zip(below, pids)
               if value and value[0] == 32 and value[1] and len(value[2]) == 4
               and int.from_bytes(value[2], "little") == pid]
        if visible:
            states = self._each("xcb_get_window_attributes", own,
                                lambda r: ctypes.c_uint8.from_address(r + _MAP_STATE).value)
            own = [w for w, state in zip(own, states) if state == IS_VIEWABLE]
        names = self._each("xcb_get_property", own, self._property, name_atom, 0, 0, 1 << 16)
        chosen = {w for w, value in zip(own, names)
                  if value is not None and matches(value[2].decode("utf-8", errors="replace"))}
        found = []

        def walk(win):
            found.extend(c for c in children[win] if c in chosen)
            for c in children[win]:
                walk(c)
        walk(root)
        return found


def bgrx_to_rgb(raw):
    """Pixels as B, G, R, unused bytes turned into R, G, B: every fourth byte from the right start."""
    out = bytearray(3 * (len(raw) // 4))
    out[0::3] = raw[2::4]
    out[1::3] = raw[1::4]
    out[2::3] = raw[0::4]
    return bytes(out)


class Screen:
    """One connection to the display; None from open() where libX11 is not there."""

    @staticmethod
    def open(display):
        lib = _library()
        if lib is None:
            return None
        connection = lib.XOpenDisplay(display.encode())
        return Screen(lib, connection, display) if connection else None

    def __init__(self, lib, connection, display_name):
        self.lib, self.connection, self.display_name = lib, connection, display_name
        self.root = lib.XDefaultRootWindow(connection)
        self._atoms = {}
        self._shared = None  # (calls, segment, size) once set up, False where the server cannot share
        self._tree = None  # the XCB connection that walks the window tree, False where there is none
        self._requestor = None  # the unmapped window the clipboard's text is delivered to

    def close(self):
        """Closes the connection; call it while the server still runs (Xlib ends the process when
        it finds its server gone)."""
        if self._tree:
            self._tree.close()
            self._tree = None
        if self.connection:
            if self._shared:
                (ext, libc), segment, _ = self._shared
                ext.XShmDetach(self.connection, ctypes.byref(segment))
                self.lib.XSync(self.connection, 0)
                libc.shmdt(ctypes.c_void_p(segment.shmaddr))
            self.lib.XCloseDisplay(self.connection)
            self.connection = None

    def _shared_segment(self, size):
        """A shared-memory segment of at least size bytes attached to the server (MIT-SHM), or
        None where the server or the system does not offer one. The server then writes a picture
        straight into it: one request and its reply, where a picture sent over the connection
        takes a round of the two processes per socket buffer, each waiting for a processor on a
        busy machine."""
        if self._shared is None:
            self._shared = False
            calls = _shared_memory_calls()
            if calls is None or not calls[0].XShmQueryExtension(self.connection):
                return None
            ext, libc = calls
            shmid = libc.shmget(IPC_PRIVATE, size, IPC_CREAT | 0o600)
            if shmid < 0:
                return None
            address = libc.shmat(shmid, None, 0)
            if address in (None, ctypes.c_void_p(-1).value):
                libc.shmctl(shmid, IPC_RMID, None)
                return None
            segment = _XShmSegmentInfo(0, shmid, address, 0)
            attached = ext.XShmAttach(self.connection, ctypes.byref(segment))
            self.lib.XSync(self.connection, 0)
            # Marked for removal at once: it goes when both processes have let go, however the
            # test ends.
            libc.shmctl(shmid, IPC_RMID, None)
            if not attached or _errors:
                del _errors[:]
                libc.shmdt(ctypes.c_void_p(address))
                return None
            self._shared = (calls, segment, size)
        if not self._shared or self._shared[2] < size:
            return None
        return self._shared

    def _image_shared(self, x, y, width, height, screen_bytes):
        """The rectangle read through shared memory, or None where there is none: its pixel format
        (bits per pixel, byte order, red, green and blue masks), its bytes and bytes per line."""
        shared = self._shared_segment(screen_bytes)
        if shared is None:
            return None
        (ext, _), segment, _ = shared
        number = self.lib.XDefaultScreen(self.connection)
        image = ext.XShmCreateImage(self.connection, self.lib.XDefaultVisual(self.connection, number),
                                    self.lib.XDefaultDepth(self.connection, number), ZPIXMAP,
                                    segment.shmaddr, ctypes.byref(segment), width, height)
        if not image:
            return None
        try:
            if image.contents.bytes_per_line * height > screen_bytes:
                return None
            ok = ext.XShmGetImage(self.connection, self.root, image, x, y, ALL_PLANES)
            self._checked("reading the screen")
            if not ok:
                raise XError("reading the screen: no image")
            i = image.contents
            return (i.bits_per_pixel, i.byte_order, i.red_mask, i.green_mask, i.blue_mask,
                    ctypes.string_at(i.data, i.bytes_per_line * height), i.bytes_per_line)
        finally:
            # The record only: its pixels are the shared segment's.
            self.lib.XFree(image)

    def _checked(self, what):
        self.lib.XSync(self.connection, 0)
        if _errors:
            code = _errors[-1]
            del _errors[:]
            raise XError("%s: X error %d" % (what, code), code)

    def _atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = self.lib.XInternAtom(self.connection, name.encode(), 0)
        return self._atoms[name]

    def _property(self, win, name):
        """A window property as (format, bytes), or None when the window does not have it. A
        window destroyed meanwhile raises XError."""
        kind, fmt, count, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        status = self.lib.XGetWindowProperty(self.connection, win, self._atom(name), 0, 1 << 20, 0,
                                             ANY_PROPERTY_TYPE, ctypes.byref(kind), ctypes.byref(fmt),
                                             ctypes.byref(count), ctypes.byref(after), ctypes.byref(data))
        try:
            self._checked("property %s of window %d" % (name, win))
            if status != 0 or kind.value == 0:
                return None
            # Xlib hands 32-bit items as C longs.
            size = {8: 1, 16: ctypes.sizeof(ctypes.c_short), 32: ctypes.sizeof(ctypes.c_long)}[fmt.value]
            return fmt.value, ctypes.string_at(data, size * count.value) if data else b""
        finally:
            if data:
                self.lib.XFree(data)

    def send_withdrawal(self, win):
        """Sends the window manager the notice a program sends when it hides one of its windows
        (a synthetic UnmapNotify to the root window), as if the program had."""
        event = _XUnmapEvent(type=UNMAP_NOTIFY, send_event=1, event=self.root, window=win, from_configure=0)
        self.lib.XSendEvent(self.connection, self.root, 0, SUBSTRUCTURE_NOTIFY_AND_REDIRECT, ctypes.byref(event))
        self._checked("the withdrawal of window %d" % win)

    def clipboard_held(self):
        """Whether a program holds the clipboard."""
        return self.lib.XGetSelectionOwner(self.connection, self._atom("CLIPBOARD")) != 0

    def clipboard(self, timeout):
        """The clipboard's text (UTF8_STRING), asked of its holder as any program on the display
        asks: None when nobody holds the clipboard, the holder has no text, or it has not answered
        within timeout seconds. The holder answers requests in turn with the input sent before."""
        if not self.clipboard_held():
            return None
        clipboard = self._atom("CLIPBOARD")
        if self._requestor is None:
            self._requestor = self.lib.XCreateSimpleWindow(self.connection, self.root, 0, 0, 1, 1, 0, 0, 0)
        into = "QUORVEL_E2E_CLIPBOARD"
        self.lib.XDeleteProperty(self.connection, self._requestor, self._atom(into))
        self.lib.XConvertSelection(self.connection, clipboard, self._atom("UTF8_STRING"), self._atom(into),
                                   self._requestor, CURRENT_TIME)
        self.lib.XFlush(self.connection)
        answer = _XSelectionEvent()
        end = time.monotonic() + timeout
        # The check reads whatever the connection has brought; the wait then sleeps until more comes.
        while not self.lib.XCheckTypedWindowEvent(self.connection, self._requestor, SELECTION_NOTIFY,
                                                  ctypes.byref(answer)):
            left = end - time.monotonic()
            if left <= 0:
                return None
            select.select([self.lib.XConnectionNumber(self.connection)], [], [], left)
        if answer.property == 0:  # refused: no text
            return None
        value = self._property(self._requestor, into)
        return value[1].decode("utf-8", errors="replace") if value is not None else None

    def cardinals(self, win, name):
        """A property of 32-bit items (CARDINAL, WINDOW…) as a list of numbers, None when unset."""
        value = self._property(win, name)
        if value is None or value[0] != 32:
            return None
        return list((ctypes.c_ulong * (len(value[1]) // ctypes.sizeof(ctypes.c_ulong))).from_buffer_copy(value[1]))

    def name(self, win):
        """The window's title: _NET_WM_NAME, else WM_NAME (as xdotool getwindowname gives it)."""
        for prop in ("_NET_WM_NAME", "WM_NAME"):
            value = self._property(win, prop)
            if value is not None and value[1]:
                return value[1].decode("utf-8", errors="replace")
        return ""

    def _attributes(self, win):
        attrs = _XWindowAttributes()
        ok = self.lib.XGetWindowAttributes(self.connection, win, ctypes.byref(attrs))
        self._checked("window %d" % win)
        if not ok:
            raise XError("window %d: no attributes" % win)
        return attrs

    def viewable(self, win):
        """True when the window is mapped and so are all its ancestors."""
        return self._attributes(win).map_state == IS_VIEWABLE

    def windows(self, pid, matches, visible):
        """The windows below the root whose _NET_WM_PID is pid, whose WM_NAME satisfies
        matches(title) and, with visible, that are viewable; in the order xdotool's search gives
        them (all children of a window, then each child's subtree in turn). Windows that vanish
        while they are looked at are left out. None where libxcb cannot be loaded.

        The questions go through a second connection (XCB) that sends all the questions of one
        round before it reads their answers: a few rounds in all, where asking each window in turn
        waits once per window for the server (some hundreds of windows, on a busy machine each
        wait a scheduling delay)."""
        if self._tree is None:
            self._tree = _TreeConnection.open(self.display_name) or False
        if not self._tree:
            return None
        return self._tree.windows(self.root, self._atom("_NET_WM_PID"), self._atom("WM_NAME"), pid,
                                  matches, visible)

    def bgrx(self, x, y, width, height):
        """The pixels of a rectangle of the root window as bytes, 8-bit B, G, R and an unused byte
        per pixel, rows top down; None when the server's pixel format is not the usual 32-bit one
        (the caller then reads the screen another way)."""
        root = self._attributes(self.root)
        read = self._image_shared(x, y, width, height, 4 * root.width * root.height)
        if read is None:
            read = self._image_sent(x, y, width, height)
        bits, order, red, green, blue, raw, line = read
        if bits != 32 or order != LSB_FIRST or red != 0xFF0000 or green != 0xFF00 or blue != 0xFF:
            return None
        if line != 4 * width:
            raw = b"".join(raw[r * line:r * line + 4 * width] for r in range(height))
        return raw

    def _image_sent(self, x, y, width, height):
        """The rectangle sent over the connection (XGetImage), as _image_shared gives it."""
        image = self.lib.XGetImage(self.connection, self.root, x, y, width, height, ALL_PLANES, ZPIXMAP)
        if not image:
            self._checked("reading the screen")
            raise XError("reading the screen: no image")
        try:
            i = image.contents
            return (i.bits_per_pixel, i.byte_order, i.red_mask, i.green_mask, i.blue_mask,
                    ctypes.string_at(i.data, i.bytes_per_line * height), i.bytes_per_line)
        finally:
            _DESTROY_IMAGE(image.contents.destroy_image)(image)

    def client_area(self, win):
        """The window's client area as (x, y, width, height) in root coordinates."""
        attrs = self._attributes(win)
        # Where the window's border starts, as xwininfo gives "Absolute upper-left".
        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        self.lib.XTranslateCoordinates(self.connection, win, self.root, -attrs.border_width, -attrs.border_width,
                                       ctypes.byref(x), ctypes.byref(y), ctypes.byref(child))
        self._checked("window %d" % win)
        return x.value, y.value, attrs.width, attrs.height

    def pointer(self):
        """The pointer's place on the screen."""
        root, child = ctypes.c_ulong(), ctypes.c_ulong()
        x, y, wx, wy, mask = ctypes.c_int(), ctypes.c_int(), ctypes.c_int(), ctypes.c_int(), ctypes.c_uint()
        self.lib.XQueryPointer(self.connection, self.root, ctypes.byref(root), ctypes.byref(child),
                               ctypes.byref(x), ctypes.byref(y), ctypes.byref(wx), ctypes.byref(wy), ctypes.byref(mask))
        self._checked("the pointer")
        return x.value, y.value
