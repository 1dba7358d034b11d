"""A real desktop shell, headless, for one end-to-end test of the program.

GNOME Shell (with or without the AppIndicator extension) or Plasma (KWin
with plasmashell) runs on a virtual monitor of 1024 x 768 in a session of its
own: a private runtime folder, home, dconf, session bus, and a private system
bus with a mock logind. The program runs as a user's would: no Qt platform
is forced, WAYLAND_DISPLAY and DISPLAY (the shell's XWayland) are both set.

The windows are read from the shell itself (GNOME's Eval, a KWin script);
input goes through the shell where it allows (Clutter's virtual devices) and
otherwise through XWayland (the keyboard) or the shell's own activation.
"""
import glob
import json
import os
import shutil
import subprocess
import sys
import time

import dbus

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from desktop_session import PYTHON, DesktopSession, SessionError, read_line, wait_for  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTH, HEIGHT = 1024, 768
APPINDICATOR = "ubuntu-appindicators@ubuntu.com"
SINK = "org.nachtwerk.test.KWinSink"
# plasmashell's desktop and panel: without it, it ends at once (plasma-desktop-data).
PLASMA_DESKTOP = "/usr/share/plasma/shells/org.kde.plasma.desktop"


class ShellMissing(SessionError):
    """The shell cannot be started on this machine."""


class ShellSession(DesktopSession):
    """shell: "gnome", "gnome-appindicator" or "plasma", on Wayland, or the same with "-x11"
    (the shell on an Xvfb server); plasma_shell=False runs KWin alone (a Plasma session whose
    panel is not there, or not yet)."""

    def __init__(self, program, shell, name="desktop", plasma_shell=True):
        super().__init__(program, name=name, tray="none")
        self.shell = shell
        self.plasma_shell = plasma_shell
        self._scripts = 0

    # --- set-up ---

    def _start(self):
        self._prepare_folders()
        if self.x11:
            self._start_x_server()
        self._start_buses()
        self.base_env["XDG_SESSION_TYPE"] = "x11" if self.x11 else "wayland"
        if self.shell.startswith("gnome"):
            self._start_gnome()
        else:
            self._start_kwin()
            if self.plasma_shell:
                self.start_plasma_shell()
        self._copy_program()

    @property
    def x11(self):
        """An X11 session (the shell as the X server's window manager) rather than a Wayland one."""
        return self.shell.endswith("-x11")

    def _require(self, *programs):
        for program in programs:
            if not shutil.which(program) and not os.path.exists(program):
                raise ShellMissing("%s is not installed (scripts/debian-packages-desktops.txt)" % program)

    def _start_gnome(self):
        self._require("gnome-shell", "gjs", "Xwayland", "gsettings")
        extensions = "['%s']" % APPINDICATOR if self.shell.startswith("gnome-appindicator") else "[]"
        for key, value in (("enabled-extensions", extensions), ("disable-user-extensions", "false"),
                           ("welcome-dialog-last-shown-version", "'999'")):
            subprocess.run(["gsettings", "set", "org.gnome.shell", key, value], env=self.base_env, check=True,
                           timeout=60)
        self.base_env["XDG_CURRENT_DESKTOP"] = "GNOME"
        # Without a display manager the shell warns once that it cannot lock the screen; its banner
        # would stay until the user stirs and hold back every notice after it.
        shell_data = os.path.join(self.home, ".local", "share", "gnome-shell")
        os.makedirs(shell_data, exist_ok=True)
        open(os.path.join(shell_data, "lock-warning-shown"), "w").close()
        if self.x11:
            arguments = ["--x11"]
        else:
            arguments = ["--wayland", "--headless", "--virtual-monitor", "%dx%d" % (WIDTH, HEIGHT)]
        self.shell_process = self._spawn("gnome-shell", ["gnome-shell"] + arguments + ["--unsafe-mode"],
                                         self.base_env)
        wait_for(lambda: self._gnome_ready(), 90, "GNOME Shell to start", seen=self._shell_state)
        self.eval("Main.overview.hide(); true")
        wait_for(lambda: self.eval("!Main.overview.visible && !Main.overview.animationInProgress"), 30,
                 "the overview to close")
        # A virtual device's first event is lost if sent at once after its creation.
        self.eval("""(() => {
            const Clutter = imports.gi.Clutter;
            const seat = Clutter.get_default_backend().get_default_seat();
            global.nachtwerkKeyboard = seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
            global.nachtwerkPointer = seat.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
            return true; })()""")
        if self.shell.startswith("gnome-appindicator"):
            wait_for(lambda: self.session_bus.name_has_owner("org.kde.StatusNotifierWatcher"), 60,
                     "the AppIndicator extension's StatusNotifierWatcher")
        if not self.x11:
            self.base_env["WAYLAND_DISPLAY"] = "wayland-0"
            self._find_xwayland_display()

    def _gnome_ready(self):
        if self.shell_process.poll() is not None:
            raise ShellMissing("GNOME Shell ended with %s: %s" % (self.shell_process.returncode, self._log_tail()))
        if not self.session_bus.name_has_owner("org.gnome.Shell"):
            return False
        return self.eval("Main.layoutManager._startingUp === false")

    def _start_kwin(self):
        self.base_env.update(XDG_CURRENT_DESKTOP="KDE", KDE_FULL_SESSION="true", KDE_SESSION_VERSION="5")
        if self.x11:
            self._require("kwin_x11", "plasmashell", "kded5", PLASMA_DESKTOP)
            self.shell_process = self._spawn("kwin", ["kwin_x11", "--replace"], self.base_env)
            wait_for(lambda: self._kwin_ready(), 90, "KWin to start", seen=self._shell_state)
        else:
            self._start_kwin_wayland()
        self._sink = self._spawn("kwin-sink", [PYTHON, os.path.join(HERE, "kwin_script_sink.py"), SINK],
                                 self.base_env, stdout=subprocess.PIPE)
        if read_line(self._sink.stdout, 60, "the KWin script sink to start") != b"ready":
            raise SessionError("the KWin script sink did not start; see kwin-sink.log")

    def _start_kwin_wayland(self):
        self._require("/usr/bin/kwin_wayland", "Xwayland", "plasmashell", "kded5", PLASMA_DESKTOP)
        # A copy without the file capability cap_sys_resource, which a
        # container may not grant: the kernel refuses to run the original.
        kwin = os.path.join(self.folder, "kwin_wayland")
        shutil.copy(os.path.realpath("/usr/bin/kwin_wayland"), kwin)
        self.shell_process = self._spawn("kwin", [kwin, "--virtual", "--width", str(WIDTH), "--height", str(HEIGHT),
                                                  "--xwayland", "--socket", "wayland-0"], self.base_env)
        self.base_env["WAYLAND_DISPLAY"] = "wayland-0"
        wait_for(lambda: self._kwin_ready() and self._x_lock_of(self.shell_process.pid), 90, "KWin to start",
                 seen=self._shell_state)
        self._find_xwayland_display()

    def start_plasma_shell(self):
        # Its accessibility on, for its notification popups to be read and pressed over AT-SPI.
        self._spawn("accessibility-bus", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                    self.base_env)
        wait_for(lambda: self.session_bus.name_has_owner("org.a11y.Bus"), 60, "the accessibility bus")
        env = dict(self.base_env, QT_QPA_PLATFORM="xcb" if self.x11 else "wayland",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        daemons = ["/usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd", "kded5"]
        for daemon in daemons:
            self._spawn(os.path.basename(daemon), [daemon], env)
        wait_for(lambda: self.session_bus.name_has_owner("org.kde.StatusNotifierWatcher"), 60,
                 "kded5's StatusNotifierWatcher")
        self._spawn("plasmashell", ["plasmashell", "--no-respawn"], env)
        # As Plasma's autostart does: XEmbed tray icons of X11 programs shown as StatusNotifierItems.
        self._spawn("xembedsniproxy", ["xembedsniproxy"], dict(self.base_env, QT_QPA_PLATFORM="xcb"))
        wait_for(lambda: self._plasma_tray_ready(), 120, "plasmashell's notification area")
        # Its desktop and panel shown before a test's own windows come: a desktop window that
        # maps later takes the focus from them.
        wait_for(lambda: self._plasma_desktop_shown(), 120, "plasmashell's desktop and panel")

    PLASMA_DESKTOP_SHOWN = """
        // Its class is org.kde.plasmashell on Wayland, plasmashell on X11.
        var shell = workspace.clientList().filter(function (c) {
          return String(c.resourceClass).indexOf("plasmashell") !== -1; });
        callDBus("%s", "/", "%s", "Report", JSON.stringify({
          desktop: shell.some(function (c) { return c.desktopWindow; }),
          panel: shell.some(function (c) { return c.dock; })}));
    """ % (SINK, SINK)

    def _plasma_desktop_shown(self):
        shown = json.loads(self.kwin_script(self.PLASMA_DESKTOP_SHOWN))
        return shown["desktop"] and shown["panel"]

    def _plasma_tray_ready(self):
        watcher = self.session_bus.get_object("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher")
        return bool(watcher.Get("org.kde.StatusNotifierWatcher", "IsStatusNotifierHostRegistered",
                                dbus_interface="org.freedesktop.DBus.Properties"))

    def _kwin_ready(self):
        if self.shell_process.poll() is not None:
            raise ShellMissing("KWin ended with %s: %s" % (self.shell_process.returncode, self._log_tail()))
        return self.session_bus.name_has_owner("org.kde.KWin")

    def _x_lock_of(self, pid):
        numbers = []
        for lock in glob.glob("/tmp/.X*-lock"):
            try:
                with open(lock) as file:
                    if int(file.read().strip() or 0) == pid:
                        numbers.append(int(lock[len("/tmp/.X"):-len("-lock")]))
            except (OSError, ValueError):
                continue
        return sorted(numbers)

    def _find_xwayland_display(self):
        # The shell holds the lock of the display its XWayland serves.
        numbers = wait_for(lambda: self._x_lock_of(self.shell_process.pid), 60, "the shell's XWayland display")
        self.display = ":%d" % numbers[0]
        self.base_env["DISPLAY"] = self.display
        for authority in glob.glob(os.path.join(self.runtime, ".mutter-Xwaylandauth.*")) + \
                glob.glob(os.path.join(self.runtime, "xauth_*")):
            self.base_env["XAUTHORITY"] = authority

    def _log_tail(self):
        name = "gnome-shell" if self.shell.startswith("gnome") else "kwin"
        try:
            with open(os.path.join(self.folder, name + ".log"), errors="replace") as file:
                return file.read()[-3000:]
        except OSError:
            return "(no log)"

    def _shell_state(self):
        return self._log_tail()[-800:]

    # --- the program ---

    def program_environment(self, **extra):
        env = super().program_environment()
        # The program chooses its platform as it does in a user's session.
        del env["QT_QPA_PLATFORM"]
        env.update(extra)
        return env

    # --- the shell's own view of the windows ---

    def eval(self, script):
        """GNOME Shell: evaluates JavaScript in the shell and returns its value (JSON)."""
        shell = self.session_bus.get_object("org.gnome.Shell", "/org/gnome/Shell")
        ok, result = shell.Eval(script, dbus_interface="org.gnome.Shell", timeout=30)
        if not ok:
            raise SessionError("GNOME Shell's Eval failed: %s" % result)
        return json.loads(str(result)) if result else None

    GNOME_WINDOWS = """
        (() => {
          const tracker = imports.gi.Shell.WindowTracker.get_default();
          const focus = global.display.focus_window;
          const all = global.display.list_all_windows().filter(w => w.get_pid() !== global.backend.get_pid?.()
                                                                   && w.get_wm_class() !== 'Gnome-shell');
          return global.display.sort_windows_by_stacking(all).map(w => {
            const r = w.get_frame_rect();
            const inner = w.frame_rect_to_client_rect(r);
            const app = tracker.get_window_app(w);
            return {title: w.get_title(), pid: w.get_pid(), x: r.x, y: r.y, width: r.width, height: r.height,
                    focused: w === focus, above: w.is_above(), minimized: w.minimized,
                    fullscreen: w.is_fullscreen(), x11: w.get_client_type() === 1,
                    app: app ? app.get_id() : null, shown: !w.minimized && w.showing_on_its_workspace(),
                    clientX: inner.x, clientY: inner.y};
          });
        })()"""

    KWIN_WINDOWS = """
        var active = workspace.activeClient;
        var shown = workspace.clientList().filter(function (c) { return c.normalWindow || c.dialog || c.utility; });
        shown.sort(function (a, b) { return a.stackingOrder - b.stackingOrder; });
        callDBus("%s", "/", "%s", "Report", JSON.stringify(shown.map(function (c) {
          var g = c.frameGeometry;
          return {title: c.caption, pid: c.pid, x: g.x, y: g.y, width: g.width, height: g.height,
                  focused: c === active, above: c.keepAbove, minimized: c.minimized, fullscreen: c.fullScreen,
                  x11: !c.wayland, app: c.desktopFileName, layer: c.stackingOrder, shown: !c.minimized && !c.hidden};
        })));
    """ % (SINK, SINK)

    def windows(self):
        """Every normal window, bottom to top, as dicts: title, pid, x, y, width, height, focused,
        above, minimized, fullscreen, x11, app, shown."""
        if self.shell.startswith("gnome"):
            return self.eval(self.GNOME_WINDOWS)
        return json.loads(self.kwin_script(self.KWIN_WINDOWS))

    def kwin_script(self, script, answers=True):
        """Plasma: runs a KWin script; returns what it reported to the sink, if it reports."""
        self._scripts += 1
        path = os.path.join(self.folder, "script-%d.js" % self._scripts)
        with open(path, "w") as file:
            file.write(script)
        scripting = self.session_bus.get_object("org.kde.KWin", "/Scripting")
        name = "nachtwerk-test-%d" % self._scripts
        number = scripting.loadScript(path, name, dbus_interface="org.kde.kwin.Scripting", signature="ss")
        try:
            # KWin 5.27 names the script's object by its number; earlier ones by its file.
            scripting.start(dbus_interface="org.kde.kwin.Scripting")
            return read_line(self._sink.stdout, 30, "the KWin script's answer").decode() if answers else None
        finally:
            scripting.unloadScript(name, dbus_interface="org.kde.kwin.Scripting")

    def program_windows(self, title=None):
        return [w for w in self.windows() if w["pid"] == self.program.pid and (title is None or w["title"] == title)]

    def wait_for_shown(self, title, timeout=60):
        return wait_for(lambda: [w for w in self.program_windows(title) if w["shown"]], timeout,
                        "the window %s to be shown" % title,
                        seen=lambda: "%s; %s" % (self.windows(), self._program_state()))[0]

    # What topmost() answers while no window is shown, as for a moment while the shell brings a
    # minimised window back: it matches no program and has no focus.
    NO_WINDOW = {"title": None, "pid": None, "focused": False, "minimized": False, "shown": False}

    def topmost(self):
        shown = [w for w in self.windows() if w["shown"]]
        return shown[-1] if shown else self.NO_WINDOW

    # --- a launch from the shell ---

    # GNOME Shell's launch of a program from the dash: its token, which mutter gives both as the
    # xdg-activation token and as the X11 startup id.
    GNOME_LAUNCH_TOKEN = """(() => {
        const Gio = imports.gi.Gio, GLib = imports.gi.GLib;
        const entry = new GLib.KeyFile();
        const text = '[Desktop Entry]\\nType=Application\\nName=Nachtwerk\\nExec=true\\nStartupNotify=true\\n';
        entry.load_from_data(text, text.length, GLib.KeyFileFlags.NONE);
        const context = global.create_app_launch_context(global.display.get_current_time_roundtrip(), -1);
        return context.get_startup_notify_id(Gio.DesktopAppInfo.new_from_keyfile(entry), []);
    })()"""

    def launch_token(self):
        """GNOME Shell: a token for a launch as from the dash, just now."""
        return self.eval(self.GNOME_LAUNCH_TOKEN)

    def launches(self):
        """GNOME Shell: the ids of the launches it still waits for (its busy cursor)."""
        return self.eval("imports.gi.Shell.WindowTracker.get_default().get_startup_sequences().map(s => s.get_id())")

    # --- the tray, as the shell shows it ---

    GNOME_TRAY_LABELS = """
        Object.values(Main.panel.statusArea).filter(i => i && i._indicator && i._indicator.id === %s)
            .map(i => i._label ? i._label.get_text() : '')"""

    def tray_labels(self, item_id):
        """GNOME Shell with the AppIndicator extension: the label beside each icon of the item with
        this Id in the top bar ('' where it shows none)."""
        return self.eval(self.GNOME_TRAY_LABELS % json.dumps(item_id))

    # --- input ---

    def press_key(self, key):
        """A key pressed and released: "Escape", "Return", ..."""
        if self.shell.startswith("gnome"):
            self.eval("""(() => {
                const Clutter = imports.gi.Clutter, GLib = imports.gi.GLib;
                const key = Clutter['KEY_%s'];
                global.nachtwerkKeyboard.notify_keyval(GLib.get_monotonic_time(), key, Clutter.KeyState.PRESSED);
                global.nachtwerkKeyboard.notify_keyval(GLib.get_monotonic_time(), key, Clutter.KeyState.RELEASED);
                return true; })()""" % key)
        else:
            # KWin hands its fake input only to clients it granted; the keyboard goes through
            # the X server (XWayland on Wayland) to the X window KWin focused.
            self.xdotool("key", key)

    def click(self, window, position=None):
        """The user clicks into the window: at position inside it, else in its middle."""
        if position is not None and (self.x11 or not self.shell.startswith("gnome")):
            # Into an X window of the program, through the X server (XWayland on Wayland).
            x_windows = self.xdotool("search", "--all", "--onlyvisible", "--pid", window["pid"],
                                     "--name", "^%s$" % window["title"])
            if not x_windows:
                raise SessionError("the window %s is not on the X display" % window["title"])
            self.xdotool("mousemove", "--window", x_windows[0], position[0], position[1], "click", "1")
            return
        if position is None:
            x, y = window["x"] + window["width"] // 2, window["y"] + window["height"] // 2
        else:
            x, y = window["clientX"] + position[0], window["clientY"] + position[1]
        if self.x11 or self.shell.startswith("gnome"):
            self._click_at(x, y)
        else:
            # KWin hands its fake input only to clients it granted; what it does on a click into
            # a window is to activate it.
            self.activate(window)

    def _click_at(self, x, y):
        """A click at that point of the screen, on GNOME or an X11 session."""
        if self.x11:
            self.xdotool("mousemove", x, y, "click", "1")
        else:
            # Moved twice: the window under the pointer learns of it before the button, even when
            # the pointer was there already, as after a click that went astray.
            for dx in (1, 0):
                self.eval("""(() => {
                    const Clutter = imports.gi.Clutter, GLib = imports.gi.GLib;
                    global.nachtwerkPointer.notify_absolute_motion(GLib.get_monotonic_time(), %d, %d);
                    return true; })()""" % (x - dx, y))
                time.sleep(0.05)
            for state in ("PRESSED", "RELEASED"):
                self.eval("""(() => {
                    const Clutter = imports.gi.Clutter, GLib = imports.gi.GLib;
                    global.nachtwerkPointer.notify_button(GLib.get_monotonic_time(), Clutter.BUTTON_PRIMARY,
                                                          Clutter.ButtonState.%s);
                    return true; })()""" % state)

    def activate(self, window):
        """The shell brings the window to the front, as the dash, the overview, Alt+Tab or the task
        bar do."""
        self._act_on(window, gnome="Main.activateWindow(w);",
                     kwin="c.minimized = false; workspace.activeClient = c;")

    def minimise(self, window):
        """The user minimises the window with its title bar's button."""
        self._act_on(window, gnome="w.minimize();", kwin="c.minimized = true;")

    def _act_on(self, window, gnome, kwin):
        """Runs the shell's own code on the window (w in GNOME Shell, c in a KWin script)."""
        pid, title = window["pid"], json.dumps(window["title"])
        if self.shell.startswith("gnome"):
            self.eval("""(() => {
                const w = global.display.list_all_windows().find(w => w.get_pid() === %d && w.get_title() === %s);
                %s return true; })()""" % (pid, title, gnome))
        else:
            self.kwin_script("""
                workspace.clientList().forEach(function (c) {
                  if (c.pid === %d && c.caption === %s) { %s }
                });""" % (pid, title, kwin), answers=False)

    # --- the shell's own notices ---

    # GNOME Shell's banner once it has slid in, with the place of each of its buttons.
    GNOME_BANNER = """
        (() => {
          const MessageTray = imports.ui.messageTray, St = imports.gi.St;
          const tray = imports.ui.main.messageTray;
          if (!tray._banner || tray._notificationState !== MessageTray.State.SHOWN) return [];
          const buttons = [];
          const walk = actor => {
            if (actor instanceof St.Button && actor.label && actor.mapped && actor.reactive) {
              const [x, y] = actor.get_transformed_position(), [width, height] = actor.get_transformed_size();
              buttons.push({label: actor.label, x: Math.round(x + width / 2), y: Math.round(y + height / 2)});
            }
            actor.get_children().forEach(walk);
          };
          walk(tray._banner);
          return [{texts: [tray._notification.title, tray._notification.bannerBodyText], buttons}];
        })()"""

    def notices(self):
        """The notices the shell's own notification server shows now, each as {"texts": [...],
        "buttons": [labels]}: GNOME's banner, read in the shell; Plasma's popups, over AT-SPI."""
        if self.shell.startswith("gnome"):
            return [dict(notice, buttons=[button["label"] for button in notice["buttons"]])
                    for notice in self.eval(self.GNOME_BANNER)]
        return json.loads(self._plasma_notices("read"))

    def press_notice_button(self, label):
        """Presses the button of that label on the notice shown: on GNOME a click on it; on
        Plasma, whose popups take no input from a test on Wayland, the button's own action over
        AT-SPI, as a screen reader presses it."""
        if self.shell.startswith("gnome"):
            buttons = [button for notice in self.eval(self.GNOME_BANNER) for button in notice["buttons"]
                       if button["label"] == label]
            if not buttons:
                raise SessionError("no button %s on a notice shown" % label)
            self._click_at(buttons[0]["x"], buttons[0]["y"])
        elif self._plasma_notices("press", label) != "pressed":
            raise SessionError("no button %s on a notice shown" % label)

    def _plasma_notices(self, *arguments):
        result = subprocess.run([PYTHON, os.path.join(HERE, "plasma_notices.py")] + list(arguments),
                                env=self.base_env, capture_output=True, text=True, timeout=60)
        if result.returncode not in (0, 1):
            raise SessionError("reading Plasma's notices failed: %s" % result.stderr)
        return result.stdout.strip()

    # --- a window of another program, full screen ---

    def start_fullscreen_window(self):
        """A window of another program (a native Wayland client) over the whole screen, as a film
        or a game is; returns its dict once the shell shows it full screen."""
        helper = os.environ["NACHTWERK_FULLSCREEN_WINDOW"]
        env = dict(self.base_env, QT_QPA_PLATFORM="xcb" if self.x11 else "wayland")
        process = self._spawn("fullscreen-window", [helper], env)
        shown = lambda: [w for w in self.windows() if w["pid"] == process.pid and w["fullscreen"]]
        window = wait_for(shown, 60, "the full-screen window", seen=self.windows)[0]
        # Started from the launcher it would have the focus; started without the launcher's token, a
        # shell's focus stealing prevention may leave it behind the focused window on a loaded
        # machine. The user then brings it to the front from the task bar.
        if not window["focused"]:
            self.activate(window)
        return wait_for(lambda: [w for w in shown() if w["focused"]], 30,
                        "the full-screen window to have the focus", seen=self.windows)[0]
