"""A direct connection to the test's X server through libX11 (ctypes), for the two questions a test
asks most often while it waits: what the screen shows (XGetImage of the root window) and where a
window's client area lies (XGetWindowAttributes, XTranslateCoordinates). Asked through a program
(ImageMagick's import, xwininfo) each answer costs a process start, which on a busy machine takes
longer than the answer itself; here it costs one request to the server.

Errors the server reports (a window that has just been destroyed) are caught by our own error
handler and raised as XError instead of ending the process, which is what Xlib does by default.
"""

import ctypes
import ctypes.util

ZPIXMAP = 2
ALL_PLANES = ctypes.c_ulong(~0 & 0xFFFFFFFFFFFFFFFF)
LSB_FIRST = 0


class XError(Exception):
    pass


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
    # Only the leading fields are read; the rest of the record is room for the library to fill.
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("rest", ctypes.c_byte * 256)]


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.POINTER(_XErrorEvent))
_DESTROY_IMAGE = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.POINTER(_XImage))

_lib = None
_errors = []


def _on_error(display, event):
    _errors.append(event.contents.error_code)
    return 0


_handler = _ERROR_HANDLER(_on_error)


def _library():
    """libX11 with the calls used here typed, or None where it cannot be loaded."""
    global _lib
    if _lib is None:
        name = ctypes.util.find_library("X11")
        if not name:
            return None
        try:
            lib = ctypes.CDLL(name)
        except OSError:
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
        lib.XSetErrorHandler.restype = ctypes.c_void_p
        lib.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
        lib.XSetErrorHandler(_handler)
        _lib = lib
    return _lib


class Screen:
    """One connection to the display; None from open() where libX11 is not there."""

    @staticmethod
    def open(display):
        lib = _library()
        if lib is None:
            return None
        connection = lib.XOpenDisplay(display.encode())
        return Screen(lib, connection) if connection else None

    def __init__(self, lib, connection):
        self.lib, self.connection = lib, connection
        self.root = lib.XDefaultRootWindow(connection)

    def close(self):
        """Closes the connection; call it while the server still runs (Xlib ends the process when
        it finds its server gone)."""
        if self.connection:
            self.lib.XCloseDisplay(self.connection)
            self.connection = None

    def _checked(self, what):
        self.lib.XSync(self.connection, 0)
        if _errors:
            code = _errors[-1]
            del _errors[:]
            raise XError("%s: X error %d" % (what, code))

    def rgb(self, x, y, width, height):
        """The pixels of a rectangle of the root window as bytes, 8-bit R, G, B per pixel, rows top
        down; None when the server's pixel format is not the usual 32-bit one (the caller then reads
        the screen another way)."""
        image = self.lib.XGetImage(self.connection, self.root, x, y, width, height, ALL_PLANES, ZPIXMAP)
        if not image:
            self._checked("reading the screen")
            raise XError("reading the screen: no image")
        try:
            i = image.contents
            if (i.bits_per_pixel != 32 or i.byte_order != LSB_FIRST or i.red_mask != 0xFF0000
                    or i.green_mask != 0xFF00 or i.blue_mask != 0xFF):
                return None
            raw = ctypes.string_at(i.data, i.bytes_per_line * height)
            if i.bytes_per_line != 4 * width:
                raw = b"".join(raw[r * i.bytes_per_line:r * i.bytes_per_line + 4 * width] for r in range(height))
            # Each pixel is B, G, R, unused in memory: take every fourth byte from the right start.
            out = bytearray(3 * width * height)
            out[0::3] = raw[2::4]
            out[1::3] = raw[1::4]
            out[2::3] = raw[0::4]
            return bytes(out)
        finally:
            _DESTROY_IMAGE(image.contents.destroy_image)(image)

    def client_area(self, win):
        """The window's client area as (x, y, width, height) in root coordinates."""
        attrs = _XWindowAttributes()
        ok = self.lib.XGetWindowAttributes(self.connection, win, ctypes.byref(attrs))
        self._checked("window %d" % win)
        if not ok:
            raise XError("window %d: no attributes" % win)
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
