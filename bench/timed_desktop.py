"""A private desktop from the end-to-end harness, with the clocks a benchmark needs.

Adds to the harness: the moment the program was started, the moments its
windows were shown (from the X server's own events) and a key was pressed,
the moments the tray item registered, logind got a power request and
answered one (from the buses themselves), and starting another program in
the same kind of desktop.
"""
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

from desktop_session import DesktopSession, SessionError  # noqa: E402

from bus_monitor import BusMonitor  # noqa: E402
from window_watcher import WindowWatcher, press_key  # noqa: E402

MAIN_WINDOW = "Nachtwerk 3.0"
WARNING_WINDOW = "EndeForm"
# How often xdotool looks for a window, where a figure is also taken the polled way.
POLL_INTERVAL = 0.01


class TimedDesktop:
    def __init__(self, program, name):
        self.session = DesktopSession(program, name)
        self.monitors = []
        self.process = None
        self.started_at = None

    def __enter__(self):
        self.session.__enter__()
        self.windows = WindowWatcher(self.session.display)
        env = self.session.base_env
        self.tray_monitor = self._monitor(self.session.session_bus_address, env,
                                          "type='method_call',interface='org.kde.StatusNotifierWatcher',"
                                          "member='RegisterStatusNotifierItem'")
        self.power_monitor = self._monitor(self.session.system_bus_address, env,
                                           "type='method_call',interface='org.freedesktop.login1.Manager'",
                                           "type='method_return'")
        return self

    def __exit__(self, *exc):
        try:
            if self.process is not None and self.process is not self.session.program and self.process.poll() is None:
                os.killpg(self.process.pid, 15)
                try:
                    self.process.wait(10)
                except subprocess.TimeoutExpired:
                    os.killpg(self.process.pid, 9)
            for monitor in self.monitors:
                monitor.close()
            self.windows.close()
        finally:
            self.session.__exit__(*exc)
        return False

    def _monitor(self, address, env, *matches):
        monitor = BusMonitor(address, env, matches)
        self.monitors.append(monitor)
        # dbus-monitor is ready once it has become a monitor; give it that moment.
        time.sleep(0.2)
        return monitor

    def _environment(self):
        env = self.session.program_environment()
        # A user without assistive technology runs without the accessibility bridge.
        env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        return env

    # --- starting ---

    def write_settings(self, lines):
        """A settings file beside the program's copy, as the program writes it: code page 1252, CR LF."""
        with open(self.session.settings_file, "w", encoding="cp1252", newline="\r\n") as file:
            file.write("\n".join(lines) + "\n")

    def start_nachtwerk(self):
        log = open(self.session.program_log, "wb")
        self.session.logs.append(log)
        self.started_at = time.time()
        # A session of its own, as every other program of the desktop: a signal
        # to the benchmark's process group never reaches it.
        self.process = subprocess.Popen([self.session.executable], env=self._environment(),
                                        cwd=self.session.app_folder, stdout=log, stderr=subprocess.STDOUT,
                                        start_new_session=True)
        # The harness's helpers look for the program's windows by this process.
        self.session.program = self.process
        return self.process

    def start_other(self, command):
        """Another program, started in this desktop as given, without a shell."""
        log = open(os.path.join(self.session.folder, "other.log"), "wb")
        self.session.logs.append(log)
        self.started_at = time.time()
        self.process = subprocess.Popen(command, env=self._environment(), cwd=self.session.app_folder,
                                        stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        return self.process

    # --- observing ---

    def _windows(self, title):
        criteria = ["search", "--all", "--onlyvisible", "--pid", self.process.pid]
        if title is not None:
            criteria += ["--name", "^%s$" % title.replace(".", "\\.")]
        return self.session.xdotool(*criteria)

    def wait_shown(self, title, after, deadline):
        """When a window with that title (None: any) was shown at or after `after`, as the X server told it."""
        while True:
            moment = self.windows.wait("shown", title, after, min(deadline, time.time() + 1))
            if moment is not None:
                return moment
            if self.process.poll() is not None:
                raise SessionError("the program ended with %s before its window %s was shown"
                                   % (self.process.returncode, title))
            if time.time() > deadline:
                raise SessionError("no window %s shown within %.0f s" % (title, deadline - after))

    def wait_found(self, title, deadline):
        """Looks for a window of the program with that title (None: any) every 10 ms, as another
        process would; returns (when it was first seen, estimated, window id).

        The window appeared between the last look that missed it and the one
        that found it; the middle of the two is the estimate."""
        previous = time.time()
        while True:
            before = time.time()
            found = self._windows(title)
            after = time.time()
            looked = (before + after) / 2
            if found:
                return (previous + looked) / 2, found[0]
            if self.process.poll() is not None:
                raise SessionError("the program ended with %s before its window %s appeared"
                                   % (self.process.returncode, title))
            if after > deadline:
                raise SessionError("no window %s within %.0f s" % (title, deadline - self.started_at))
            previous = looked
            time.sleep(POLL_INTERVAL)

    def tray_registered(self, timeout=30):
        stamp = self.tray_monitor.wait("RegisterStatusNotifierItem", timeout)
        if stamp is None:
            raise SessionError("the tray icon did not register within %s s" % timeout)
        return stamp

    def power_request(self, member, timeout):
        return self.power_monitor.wait(member, timeout)

    def power_answer(self, member, timeout):
        """When logind's answer to the program's first call of that member was delivered."""
        return self.power_monitor.answer(member, timeout)

    def press(self, window, key):
        """Activates the window and presses one key; returns the moment of the key press."""
        self.session.xdotool("windowactivate", "--sync", window)
        return press_key(self.session.display, key)

    def tooltip(self):
        return self.session.tray(10).tooltip()
