"""A private desktop for one end-to-end test of the real program.

Each session has its own X server (Xvfb, display chosen by the server
itself), a window manager, a session bus with our StatusNotifierWatcher and
the accessibility bus, and a private system bus with a mock logind. The
program runs from a copy in a temporary folder so that its settings file is
written there. Nothing here talks to the machine's own buses.
"""
import collections
import contextlib
import ctypes
import json
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

import dbus

HERE = os.path.dirname(os.path.abspath(__file__))
PYTHON = "/usr/bin/python3"
WATCHER = "org.kde.StatusNotifierWatcher"
WATCHER_PATH = "/StatusNotifierWatcher"
TRAY_HISTORY = "org.nachtwerk.test.TrayHistory"
LOGIND = "org.freedesktop.login1"
LOGIND_PATH = "/org/freedesktop/login1"
NOTIFICATIONS = "org.freedesktop.Notifications"
NOTIFICATIONS_PATH = "/org/freedesktop/Notifications"
WAKE_HELPER = "nachtwerk-wake"
POWER_REQUESTS = {"PowerOff", "Reboot", "Suspend", "Hibernate", "HybridSleep", "SuspendThenHibernate", "Halt"}

SYSTEM_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
  </policy>
</busconfig>
"""


class SessionError(Exception):
    pass


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    # Xlib's XEvent is 24 longs long, whatever member is used.
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


CLIENT_MESSAGE = 33
STRUCTURE_NOTIFY_MASK = 1 << 17
PROPERTY_CHANGE_MASK = 1 << 22


def _xlib():
    """libX11 with the prototypes of the calls used here."""
    xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(_XEvent)]
    xlib.XCheckTypedWindowEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.POINTER(_XEvent)]
    xlib.XFlush.argtypes = xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    return xlib


AccessibleNode = collections.namedtuple("AccessibleNode", "role name states text")


def wait_for(condition, timeout, what, interval=0.1, seen=None):
    """Polls condition until it returns something true; fails after timeout seconds.

    seen, if given, tells what there was instead, for the failure message.
    """
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            result = condition()
            if result:
                return result
        except dbus.DBusException as error:
            last_error = error
        if time.monotonic() > deadline:
            message = "timed out after %ss waiting for %s" % (timeout, what)
            if seen is not None:
                try:
                    message += "; seen instead: %s" % (seen(),)
                except dbus.DBusException as error:
                    message += "; reading what there was failed: %s" % error
            if last_error is not None:
                message += " (last error: %s)" % last_error
            raise SessionError(message)
        time.sleep(interval)


def read_line(pipe, timeout, what):
    """One line from a helper's pipe, stripped; fails after timeout seconds or at its end."""
    ready, _, _ = select.select([pipe], [], [], timeout)
    if not ready:
        raise SessionError("timed out after %ss waiting for %s" % (timeout, what))
    line = pipe.readline()
    if not line:
        raise SessionError("the helper ended while waiting for %s" % what)
    return line.strip()


class DesktopSession:
    """tray: "sni" runs our StatusNotifierWatcher, "xembed" a real XEmbed tray (trayer) instead,
    "none" neither, as on a desktop without a notification area."""

    def __init__(self, program, name="e2e", tray="sni"):
        self.tray_kind = tray
        self.program_source = os.path.realpath(program)
        self.folder = tempfile.mkdtemp(prefix="nachtwerk-%s-" % name)
        self.processes = []  # (name, Popen), stopped in reverse order
        self._paused = set()
        self.logs = []
        self.program = None
        self._reader = None
        self.program_log = os.path.join(self.folder, "program.log")

    # --- set-up and tear-down ---

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _spawn(self, name, args, env, **kwargs):
        log = open(os.path.join(self.folder, name + ".log"), "wb")
        self.logs.append(log)
        kwargs.setdefault("stdout", log)
        process = subprocess.Popen(args, env=env, stderr=log, start_new_session=True, **kwargs)
        self.processes.append((name, process))
        return process

    def _start(self):
        self._prepare_folders()
        self._start_x_server()
        self._start_buses()

        self._spawn("openbox", ["openbox", "--sm-disable"], self.base_env)
        if self.tray_kind == "sni":
            self.start_watcher()
        elif self.tray_kind == "xembed":
            self.start_xembed_tray()
        self._spawn("accessibility-bus", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                    self.base_env)
        wait_for(lambda: self.session_bus.name_has_owner("org.a11y.Bus"), 60, "the accessibility bus")
        wait_for(lambda: self._window_manager_running(), 60, "the window manager")
        self._copy_program()

    def _prepare_folders(self):
        self.runtime = os.path.join(self.folder, "runtime")
        self.home = os.path.join(self.folder, "home")
        os.makedirs(self.runtime, mode=0o700)
        os.makedirs(self.home)
        self.base_env = {
            "PATH": "/usr/local/bin:/usr/bin:/bin",
            "HOME": self.home,
            "XDG_RUNTIME_DIR": self.runtime,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "LANG": "C.UTF-8",
        }
        for passed in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "LD_LIBRARY_PATH"):
            if passed in os.environ:
                self.base_env[passed] = os.environ[passed]

    def _start_buses(self):
        # The system bus first, so that every later process, and whatever the
        # session bus starts on demand, knows only the private system bus.
        self._start_system_bus()
        self.base_env["DBUS_SYSTEM_BUS_ADDRESS"] = self.system_bus_address
        self._start_session_bus()

    def _copy_program(self):
        self.app_folder = os.path.join(self.folder, "app")
        os.makedirs(self.app_folder)
        self.executable = os.path.join(self.app_folder, os.path.basename(self.program_source))
        # A copy, not a link: the settings file goes beside the real path.
        shutil.copy2(self.program_source, self.executable)
        # The wake helper goes with it: the program finds it beside its executable.
        helper = os.path.join(os.path.dirname(self.program_source), WAKE_HELPER)
        if os.path.exists(helper):
            shutil.copy2(helper, os.path.join(self.app_folder, WAKE_HELPER))

    def start_watcher(self):
        """Our StatusNotifierWatcher (and host), as a panel that comes up runs one."""
        watcher = self._spawn("watcher", [PYTHON, os.path.join(HERE, "status_notifier_watcher.py")],
                              self.base_env, stdout=subprocess.PIPE)
        if read_line(watcher.stdout, 60, "the StatusNotifierWatcher to start") != b"ready":
            raise SessionError("the StatusNotifierWatcher did not start; see watcher.log")
        self.watcher = watcher

    def start_xembed_tray(self):
        """A real XEmbed tray (trayer) at the top right, as an older panel has it."""
        self._spawn("trayer", ["trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                               "--height", "24", "--SetDockType", "true", "--SetPartialStrut", "true",
                               "--transparent", "false", "--tint", "0xd8d8d8"], self.base_env)
        wait_for(self._xembed_tray_running, 60, "the XEmbed tray")

    def restart_tray_host(self):
        """Ends the StatusNotifierWatcher and starts a fresh one, as when the panel restarts."""
        os.killpg(self.watcher.pid, signal.SIGTERM)
        self.watcher.wait(30)
        wait_for(lambda: not self.session_bus.name_has_owner(WATCHER), 30,
                 "the watcher to leave the bus")
        self.start_watcher()

    def _start_x_server(self):
        read_end, write_end = os.pipe()
        self._spawn("xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp", "-noreset", "-wr"], self.base_env, pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end, "rb") as pipe:
            number = read_line(pipe, 60, "Xvfb to tell its display")
        if not number:
            raise SessionError("Xvfb did not tell its display")
        self.display = ":" + number.decode()
        self.base_env["DISPLAY"] = self.display

    def _start_bus(self, name, config_args):
        bus = self._spawn(name, ["dbus-daemon", "--nofork", "--print-address=1"] + config_args,
                          self.base_env, stdout=subprocess.PIPE)
        address = read_line(bus.stdout, 60, "the address of the " + name).decode()
        if not address:
            raise SessionError("%s did not start" % name)
        return address

    def _start_session_bus(self):
        # On a socket of the session's own, named without the daemon's guid, so that a daemon
        # restarted on it (restart_session_bus) is found at the same address.
        socket = os.path.join(self.folder, "session_bus_socket")
        self._start_bus("session-bus", ["--session", "--address=unix:path=" + socket])
        self.session_bus_address = "unix:path=" + socket
        self.base_env["DBUS_SESSION_BUS_ADDRESS"] = self.session_bus_address
        self.session_bus = dbus.bus.BusConnection(self.session_bus_address)

    def restart_session_bus(self):
        """Ends the session bus daemon and starts a new one at the same address, as when a
        session's bus daemon is restarted: every connection to the old one is cut."""
        old = dict(self.processes)["session-bus"]
        old.terminate()
        old.wait(30)
        self.processes = [(name, process) for name, process in self.processes if process is not old]
        self._start_session_bus()

    def _start_system_bus(self):
        socket = os.path.join(self.folder, "system_bus_socket")
        config = os.path.join(self.folder, "system-bus.conf")
        with open(config, "w") as file:
            file.write(SYSTEM_BUS_CONFIG.format(socket=socket))
        self.system_bus_address = self._start_bus("system-bus", ["--config-file=" + config])
        if not self.system_bus_address.startswith("unix:path=" + socket):
            raise SessionError("the private system bus listens elsewhere: " + self.system_bus_address)
        self.system_bus = dbus.bus.BusConnection(self.system_bus_address)
        env = dict(self.base_env, DBUS_SYSTEM_BUS_ADDRESS=self.system_bus_address)
        self._spawn("mock-logind", [PYTHON, "-m", "dbusmock", "--system", "--template", "logind"], env)
        wait_for(lambda: self.system_bus.name_has_owner(LOGIND), 60, "the mock logind")

    def _window_manager_running(self):
        result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.base_env,
                                capture_output=True, text=True)
        return "window id" in result.stdout

    def _xembed_tray_running(self):
        # The panel is viewable but only 2 pixels wide until an icon docks, too
        # small for --onlyvisible.
        return subprocess.run(["xdotool", "search", "--name", "^panel$"],
                              env=self.base_env, capture_output=True, text=True).stdout.split()

    def close(self):
        for process in list(self._paused):
            self.resume(process)
        if self.program is not None and self.program.poll() is None:
            self.program.terminate()
            try:
                self.program.wait(10)
            except subprocess.TimeoutExpired:
                self.program.kill()
        for _, process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                    process.wait(10)
                except (ProcessLookupError, subprocess.TimeoutExpired):
                    os.killpg(process.pid, signal.SIGKILL)
        for _, process in self.processes:
            for pipe in (process.stdin, process.stdout):
                if pipe is not None:
                    pipe.close()
        self.processes.clear()
        for log in self.logs:
            log.close()
        self.logs.clear()
        if os.environ.get("NACHTWERK_E2E_KEEP"):
            print("session folder kept:", self.folder)
        else:
            shutil.rmtree(self.folder, ignore_errors=True)

    # --- the program ---

    def program_environment(self):
        env = dict(self.base_env,
                   DBUS_SYSTEM_BUS_ADDRESS=self.system_bus_address,
                   QT_QPA_PLATFORM="xcb",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        # The program would make real power requests on any other bus.
        if env["DBUS_SYSTEM_BUS_ADDRESS"] != self.system_bus_address or \
                not self.system_bus_address.startswith("unix:path=" + self.folder + "/"):
            raise SessionError("refusing to start the program outside the private system bus")
        return env

    def start_program(self, arguments=(), **extra_env):
        log = open(self.program_log, "ab")
        self.logs.append(log)
        self.program = subprocess.Popen([self.executable] + list(arguments),
                                        env=dict(self.program_environment(), **extra_env),
                                        cwd=self.app_folder, stdout=log, stderr=subprocess.STDOUT)
        return self.program

    def start_second_program(self, arguments=(), **extra_env):
        """The program started once more while the first runs, with its output in second-program.log;
        extra_env as a launcher sets it (XDG_ACTIVATION_TOKEN, DESKTOP_STARTUP_ID)."""
        log = open(os.path.join(self.folder, "second-program.log"), "ab")
        self.logs.append(log)
        second = subprocess.Popen([self.executable] + list(arguments),
                                  env=dict(self.program_environment(), **extra_env), cwd=self.app_folder,
                                  stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        self.processes.append(("second-program", second))
        return second

    def run_command(self, arguments, timeout=120):
        """Starts the program once more with these arguments, as a script would, and waits for its end:
        (exit status, standard output, standard error)."""
        result = subprocess.run([self.executable] + list(arguments), env=self.program_environment(),
                                cwd=self.app_folder, capture_output=True, text=True, timeout=timeout)
        return result.returncode, result.stdout, result.stderr

    # --- the desktop's notification service, a mock on the private session bus ---

    def start_notification_service(self):
        self._spawn("mock-notifications", [PYTHON, "-m", "dbusmock", "--session", "--template",
                                           "notification_daemon"], self.base_env)
        wait_for(lambda: self.session_bus.name_has_owner(NOTIFICATIONS), 60, "the mock notification service")

    def _notifications(self):
        return self.session_bus.get_object(NOTIFICATIONS, NOTIFICATIONS_PATH)

    def notification_calls(self, method):
        """The arguments of every call of that method the notification service received, oldest first."""
        calls = self._notifications().GetCalls(dbus_interface="org.freedesktop.DBus.Mock")
        return [list(args) for _, name, args in calls if str(name) == method]

    def invoke_notification_action(self, notification_id, action):
        """The user presses a notice's button: the service says so, as a desktop does."""
        self._notifications().EmitSignal(NOTIFICATIONS, "ActionInvoked", "us",
                                         [dbus.UInt32(notification_id), action],
                                         dbus_interface="org.freedesktop.DBus.Mock")

    def spawn(self, name, args):
        """Another process on the session's display and buses, its output in NAME.log."""
        return self._spawn(name, args, self.program_environment())

    def log_lines(self, name):
        with open(os.path.join(self.folder, name + ".log"), errors="replace") as file:
            return file.read().splitlines()

    def program_output(self):
        with open(self.program_log, errors="replace") as file:
            return file.read()

    @property
    def settings_file(self):
        return os.path.join(self.app_folder, "Nachtwerk.ini")

    # --- X windows and the keyboard ---

    def xdotool(self, *args):
        result = subprocess.run(["xdotool"] + [str(arg) for arg in args], env=self.base_env,
                                capture_output=True, text=True, timeout=60)
        return result.stdout.split()

    def visible_windows(self, title):
        """The program's shown windows with exactly this title."""
        return self.xdotool("search", "--all", "--onlyvisible", "--pid", self.program.pid,
                            "--name", "^%s$" % title.replace(".", "\\."))

    def wait_for_window(self, title, timeout=60):
        return wait_for(lambda: self.visible_windows(title), timeout, "the window %s to be shown" % title,
                        seen=self._program_state)[0]

    def _program_state(self):
        if self.program.poll() is None:
            return "the program runs; its windows: %s" % self.xdotool("search", "--all", "--pid", self.program.pid)
        return "the program ended with %s:\n%s" % (self.program.returncode, self.program_output())

    def client_windows(self):
        """The program's windows that the window manager manages (_NET_CLIENT_LIST), shown or not."""
        listed = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST"], env=self.base_env,
                                capture_output=True, text=True).stdout
        ids = [int(word.strip(","), 16) for word in listed.split("#", 1)[-1].split() if word.startswith("0x")]
        return [str(window) for window in ids
                if self.xprop(window, "_NET_WM_PID").endswith("= %d" % self.program.pid)]

    def xprop(self, window, name):
        return subprocess.run(["xprop", "-id", str(window), name], env=self.base_env,
                              capture_output=True, text=True).stdout.strip()

    @contextlib.contextmanager
    def _x_display(self):
        xlib = _xlib()
        display = xlib.XOpenDisplay(self.display.encode())
        if not display:
            raise SessionError("cannot open the display " + self.display)
        try:
            yield xlib, display
        finally:
            xlib.XCloseDisplay(display)

    @staticmethod
    def _send_protocol_message(xlib, display, window, protocol, *data):
        """Sends the window a WM_PROTOCOLS message, as the window manager does."""
        event = _XEvent()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = int(window)
        event.xclient.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = xlib.XInternAtom(display, protocol, 0)
        for index, value in enumerate(data, 1):
            event.xclient.data[index] = value
        xlib.XSendEvent(display, int(window), 0, 0, ctypes.byref(event))
        xlib.XFlush(display)

    @contextlib.contextmanager
    def startup_messages(self):
        """Yields a function that returns the startup notification messages ("remove: ID=...") sent
        to the root window since the block began, as the launcher that waits for them reads them."""
        with self._x_display() as (xlib, display):
            root = xlib.XDefaultRootWindow(display)
            begin = xlib.XInternAtom(display, b"_NET_STARTUP_INFO_BEGIN", 0)
            more = xlib.XInternAtom(display, b"_NET_STARTUP_INFO", 0)
            xlib.XSelectInput(display, root, PROPERTY_CHANGE_MASK)
            xlib.XFlush(display)
            messages, pending = [], bytearray()

            def read():
                # Whatever the server sent before now is here.
                xlib.XSync(display, 0)
                event = _XEvent()
                while xlib.XCheckTypedWindowEvent(display, root, CLIENT_MESSAGE, ctypes.byref(event)):
                    message = event.xclient
                    if message.format != 8 or message.message_type not in (begin, more):
                        continue
                    if message.message_type == begin:
                        pending.clear()
                    pending.extend(ctypes.string_at(ctypes.addressof(message.data), 20))
                    if 0 in pending:
                        messages.append(bytes(pending[:pending.index(0)]).decode("utf-8", "replace"))
                        pending.clear()
                return list(messages)
            yield read

    def close_window(self, window):
        """Sends the window what its close box sends: WM_DELETE_WINDOW, also when it is not shown."""
        with self._x_display() as (xlib, display):
            self._send_protocol_message(xlib, display, window, b"WM_DELETE_WINDOW")

    def wait_for_program_to_catch_up(self, window, timeout=60):
        """Returns once the program has handled every X event its window got before now.

        It answers a window manager's ping (_NET_WM_PING) in turn, after the events before it: the
        mapping of a window it asked to activate, for one, after which it sends that activation.
        """
        with self._x_display() as (xlib, display):
            root = xlib.XDefaultRootWindow(display)
            # The answer goes to the root window, for the window manager and whoever listens there.
            xlib.XSelectInput(display, root, STRUCTURE_NOTIFY_MASK)
            ping = xlib.XInternAtom(display, b"_NET_WM_PING", 0)
            self._pings = getattr(self, "_pings", 0) + 1
            self._send_protocol_message(xlib, display, window, b"_NET_WM_PING", self._pings, int(window))
            deadline = time.monotonic() + timeout
            event = _XEvent()
            while True:
                while xlib.XCheckTypedWindowEvent(display, root, CLIENT_MESSAGE, ctypes.byref(event)):
                    if list(event.xclient.data[:3]) == [ping, self._pings, int(window)]:
                        return
                if time.monotonic() > deadline:
                    raise SessionError("the program did not answer a ping of its window %s within %ss"
                                       % (window, timeout))
                time.sleep(0.02)

    def pause(self, process):
        """Stops the process until resume(process) or the session's end, as a machine too busy to
        run it would."""
        os.kill(process.pid, signal.SIGSTOP)
        self._paused.add(process)

    def resume(self, process):
        os.kill(process.pid, signal.SIGCONT)
        self._paused.discard(process)

    @property
    def window_manager(self):
        return dict(self.processes)["openbox"]

    def is_minimised(self, window):
        return "window state: Iconic" in self.xprop(window, "WM_STATE")

    def window_title(self, window):
        return subprocess.run(["xdotool", "getwindowname", str(window)], env=self.base_env,
                              capture_output=True, text=True).stdout.strip()

    def keys(self, *keys):
        self.xdotool("key", "--clearmodifiers", "--delay", "80", *keys)

    def type_text(self, text):
        self.xdotool("type", "--clearmodifiers", "--delay", "80", text)

    # --- the accessibility tree ---

    def _accessibility_reader(self):
        """The reader of the program's window texts, started once and kept for the session."""
        if self._reader is None:
            self._reader = self._spawn("accessible-texts", [PYTHON, os.path.join(HERE, "accessible_texts.py"),
                                                            str(self.program.pid)],
                                       self.base_env, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
            if read_line(self._reader.stdout, 60, "the AT-SPI reader to start") != b"ready":
                raise SessionError("the AT-SPI reader did not start; see accessible-texts.log")
        return self._reader

    def prepare_accessible_texts(self):
        """Starts the reader now, so that a later read within a grace period finds it running."""
        self._accessibility_reader()

    def _ask_reader(self, query, title, timeout):
        reader = self._accessibility_reader()
        reader.stdin.write(json.dumps({"query": query, "title": title, "timeout": timeout}).encode() + b"\n")
        reader.stdin.flush()
        answer = json.loads(read_line(reader.stdout, timeout + 30, "the AT-SPI %s of the window %s" % (query, title)))
        if "error" in answer:
            raise SessionError("reading the window %s over AT-SPI failed: %s" % (title, answer["error"]))
        return answer[query]

    def accessible_texts(self, title, timeout=10):
        """The names of the labels in the program's shown window of that title, read over AT-SPI."""
        return self._ask_reader("texts", title, timeout)

    def accessible_nodes(self, title, timeout=10):
        """The program's shown window of that title and its descendants, read over AT-SPI, as
        AccessibleNode values: the window first."""
        return [AccessibleNode(role, name, frozenset(states), text)
                for role, name, states, text in self._ask_reader("nodes", title, timeout)]

    # --- the tray icon, as the panel sees it ---

    def tray_items(self):
        if not self.session_bus.name_has_owner(WATCHER):
            return []
        watcher = self.session_bus.get_object(WATCHER, WATCHER_PATH)
        return [str(item) for item in watcher.Get(WATCHER, "RegisteredStatusNotifierItems",
                                                  dbus_interface="org.freedesktop.DBus.Properties")]

    def tray(self, timeout=60):
        item = wait_for(self.tray_items, timeout, "the tray icon to register")[0]
        return TrayItem(self.session_bus, item)

    def program_tray(self, timeout=60):
        """The program's own item (its Id "nachtwerk"), among whatever else the watcher holds."""
        def ours():
            for item in self.tray_items():
                tray = TrayItem(self.session_bus, item)
                try:
                    if str(tray.property("Id")) == "nachtwerk":
                        return tray
                except dbus.exceptions.DBusException:
                    continue  # gone meanwhile, or not an item
            return None
        return wait_for(ours, timeout, "the program's tray item to register", seen=self.tray_items)

    # --- the mock logind ---

    def power_requests(self):
        logind = self.system_bus.get_object(LOGIND, LOGIND_PATH)
        calls = logind.GetCalls(dbus_interface="org.freedesktop.DBus.Mock")
        return [(str(name), [arg for arg in args]) for _, name, args in calls if str(name) in POWER_REQUESTS]


class TrayItem:
    """A StatusNotifierItem read and clicked the way a panel does."""

    ITEM = "org.kde.StatusNotifierItem"
    MENU = "com.canonical.dbusmenu"

    def __init__(self, bus, item):
        # "name/path" (Plasma, our watcher), "name@/path" or a name alone (GNOME's extension:
        # the item's default path).
        service, _, path = item.replace("@/", "/").partition("/")
        self.object = bus.get_object(service, "/" + (path or "StatusNotifierItem"))
        self.bus = bus
        self.service = service
        self.item = item

    def property(self, name):
        return self.object.Get(self.ITEM, name, dbus_interface="org.freedesktop.DBus.Properties")

    def tooltip(self):
        # (icon name, icon pixmaps, title, text): Qt puts the tooltip into the title.
        _, _, title, text = self.property("ToolTip")
        return str(title or text)

    def tooltip_history(self, since=None):
        """Every tooltip the item showed since it registered (or since the monotonic time since),
        as (monotonic time, text), oldest first, as the watcher recorded them."""
        watcher = self.bus.get_object(WATCHER, WATCHER_PATH)
        history = [(float(when), str(text)) for when, text in
                   watcher.ToolTipHistory(self.item, dbus_interface=TRAY_HISTORY)]
        return [entry for entry in history if since is None or entry[0] >= since]

    def icon_pixmaps(self):
        """The picture as (width, height) sizes that the item offers."""
        return [(int(width), int(height)) for width, height, _ in self.property("IconPixmap")]

    def icon_bytes(self, size):
        for width, height, data in self.property("IconPixmap"):
            if int(width) == size:
                return bytes(data)
        return None

    def activate(self):
        self.object.Activate(dbus.Int32(0), dbus.Int32(0), dbus_interface=self.ITEM)

    def _menu(self):
        return self.bus.get_object(self.service, str(self.property("Menu")))

    def menu_entries(self):
        """(id, label, enabled, properties) of the menu's top-level items, in order."""
        menu = self._menu()
        menu.AboutToShow(dbus.Int32(0), dbus_interface=self.MENU)
        _, (_, _, children) = menu.GetLayout(dbus.Int32(0), dbus.Int32(-1), dbus.Array([], signature="s"),
                                             dbus_interface=self.MENU)
        entries = []
        for child in children:
            item_id, props, _ = child
            entries.append((int(item_id), str(props.get("label", "")), bool(props.get("enabled", True)),
                            {str(key): value for key, value in props.items()}))
        return entries

    def click(self, label):
        for item_id, entry_label, _, _ in self.menu_entries():
            if entry_label == label:
                self._menu().Event(dbus.Int32(item_id), "clicked", dbus.Int32(0, variant_level=1),
                                   dbus.UInt32(0), dbus_interface=self.MENU)
                return
        raise SessionError("the tray menu has no entry " + label)
