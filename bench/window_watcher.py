"""When windows become viewable on an X display, as the X server tells it; and key presses sent
through the X server's test extension, at a known moment.

A thread listens on the root window for the window manager's reparenting and
for the mapping of top-level windows, and stamps each event with the time it
arrived: no polling, so a figure does not depend on how often another
process looks. A client window is viewable once both it and its frame are
mapped; the frame, a child of the root window, is mapped last by the window
manager (openbox), and whichever of the two maps last makes it viewable. A
window mapped without a frame (override-redirect) is its own top level.
"""
import ctypes
import select
import threading
import time

UNMAP_NOTIFY = 18
MAP_NOTIFY = 19
REPARENT_NOTIFY = 21
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
STRUCTURE_NOTIFY_MASK = 1 << 17
IS_VIEWABLE = 2


class _AnyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong)]


class _ReparentEvent(ctypes.Structure):
    _fields_ = _AnyEvent._fields_ + [("parent", ctypes.c_ulong), ("x", ctypes.c_int), ("y", ctypes.c_int),
                                     ("override_redirect", ctypes.c_int)]


class _Event(ctypes.Union):
    _fields_ = [("any", _AnyEvent), ("reparent", _ReparentEvent), ("pad", ctypes.c_long * 24)]


class _WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
# A window may be gone by the time it is asked about; Xlib's default handler would end the process.
_ignore_errors = _ERROR_HANDLER(lambda display, error: 0)


def _xlib():
    xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    xlib.XConnectionNumber.argtypes = xlib.XPending.argtypes = [ctypes.c_void_p]
    xlib.XFlush.argtypes = xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_Event)]
    xlib.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    xlib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(_WindowAttributes)]
    xlib.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
    xlib.XSetErrorHandler.restype = ctypes.c_void_p
    return xlib


class WindowWatcher:
    """Records (time, "shown", title) each time a top-level client window of a display becomes viewable."""

    def __init__(self, display_name):
        self._xlib = _xlib()
        self._xlib.XSetErrorHandler(_ignore_errors)
        self._display = self._xlib.XOpenDisplay(display_name.encode())
        if not self._display:
            raise RuntimeError("cannot open the display " + display_name)
        self._root = self._xlib.XDefaultRootWindow(self._display)
        self._xlib.XSelectInput(self._display, self._root, SUBSTRUCTURE_NOTIFY_MASK)
        self._xlib.XFlush(self._display)
        self._frames = {}  # frame -> client window
        self._records = []
        self._changed = threading.Condition()
        self._stopping = False
        self._thread = threading.Thread(target=self._listen, daemon=True)
        self._thread.start()

    def close(self):
        self._stopping = True
        self._thread.join(5)
        self._xlib.XCloseDisplay(self._display)

    def _title(self, window):
        name = ctypes.c_char_p()
        if not self._xlib.XFetchName(self._display, window, ctypes.byref(name)) or not name.value:
            return None
        title = name.value.decode("latin-1")
        self._xlib.XFree(name)
        return title

    def _viewable(self, window):
        attributes = _WindowAttributes()
        return (self._xlib.XGetWindowAttributes(self._display, window, ctypes.byref(attributes))
                and attributes.map_state == IS_VIEWABLE)

    def _record(self, moment, what, window):
        with self._changed:
            self._records.append((moment, what, self._title(window)))
            self._changed.notify_all()

    def _listen(self):
        connection = self._xlib.XConnectionNumber(self._display)
        event = _Event()
        shown = set()
        while not self._stopping:
            select.select([connection], [], [], 0.1)
            while self._xlib.XPending(self._display):
                self._xlib.XNextEvent(self._display, ctypes.byref(event))
                arrived = time.time()
                kind, window, told = event.any.type, event.any.window, event.any.event
                if kind == REPARENT_NOTIFY:
                    if event.reparent.parent != self._root:
                        self._frames[event.reparent.parent] = window
                        # Its own mapping, in case the window manager maps it after its frame.
                        self._xlib.XSelectInput(self._display, window, STRUCTURE_NOTIFY_MASK)
                    continue
                client = self._frames.get(window, window) if told == self._root else window
                if kind == MAP_NOTIFY and client not in shown and self._viewable(client):
                    shown.add(client)
                    self._record(arrived, "shown", client)
                elif kind == UNMAP_NOTIFY:
                    shown.discard(client)

    def wait(self, what, title, after, deadline):
        """The first moment at or after `after` that a window titled `title` (None: any) was `what`."""
        with self._changed:
            while True:
                for moment, kind, seen in self._records:
                    if kind == what and moment >= after and (title is None or seen == title):
                        return moment
                remaining = deadline - time.time()
                if remaining <= 0:
                    return None
                self._changed.wait(min(remaining, 0.5))


def press_key(display_name, key):
    """Presses and releases a key (an X keysym name such as "Return") as the keyboard would;
    returns the moment the press went to the X server."""
    xlib = _xlib()
    xtest = ctypes.cdll.LoadLibrary("libXtst.so.6")
    xlib.XStringToKeysym.argtypes = [ctypes.c_char_p]
    xlib.XStringToKeysym.restype = ctypes.c_ulong
    xlib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xlib.XKeysymToKeycode.restype = ctypes.c_ubyte
    xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    display = xlib.XOpenDisplay(display_name.encode())
    if not display:
        raise RuntimeError("cannot open the display " + display_name)
    try:
        keycode = xlib.XKeysymToKeycode(display, xlib.XStringToKeysym(key.encode()))
        if not keycode:
            raise RuntimeError("no key for " + key)
        xtest.XTestFakeKeyEvent(display, keycode, 1, 0)
        xlib.XFlush(display)
        pressed = time.time()
        xtest.XTestFakeKeyEvent(display, keycode, 0, 0)
        xlib.XFlush(display)
        return pressed
    finally:
        xlib.XCloseDisplay(display)
