"""A private desktop and wine prefix for one end-to-end test of the Windows program.

Each session has its own X server (Xvfb, display chosen by the server
itself), openbox, and a wine prefix of its own, so that whatever the program
does to the prefix (ExitWindowsEx ends every process of it) stays there and
never reaches the host or another test. The program runs from a copy in the
session's folder, so that its settings file is written there. A 64-bit
program runs under the host's wine64, a 32-bit one under the 32-bit wine of
scripts/wine32.sh.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from desktop_session import SessionError, read_line, wait_for  # noqa: E402

WINE_FOLDER = "/usr/lib/wine"
WINE32 = os.path.join(HERE, "..", "..", "scripts", "wine32.sh")


def is_32_bit(program):
    """Whether a Windows program is PE32 (i386) rather than PE32+ (x64), read from its header."""
    with open(program, "rb") as exe:
        header = exe.read(4096)
    pe = int.from_bytes(header[0x3C:0x40], "little")
    return header[pe + 4:pe + 6] == b"\x4c\x01"  # IMAGE_FILE_MACHINE_I386


class Wine:
    """The wine that runs programs of one architecture: commands for wine, wineboot and wineserver."""

    def __init__(self, thirty_two_bit):
        self.arch = "win32" if thirty_two_bit else "win64"
        self.prefix_command = [os.path.realpath(WINE32), "run"] if thirty_two_bit else []
        self.loader = "wine" if thirty_two_bit else "wine64"

    def wine(self, *args):
        return self.prefix_command + [self.loader] + list(args)

    def tool(self, name, *args):
        return self.prefix_command + [name] + list(args)


def process_state(pid):
    """The one-letter state of a process, or None when it is gone."""
    try:
        with open("/proc/%d/stat" % pid, "rb") as stat:
            return stat.read().rsplit(b")", 1)[1].split()[0].decode()
    except (FileNotFoundError, ProcessLookupError, IndexError):
        return None


class WineSession:
    def __init__(self, program, name="wine", architecture_of=None):
        """program: Nachtwerk.exe, copied into the session's folder; None for none.
        architecture_of: the Windows program whose architecture picks the wine (the program by default)."""
        self.program_source = os.path.realpath(program) if program else None
        self.wine = Wine(is_32_bit(architecture_of or program))
        self.folder = tempfile.mkdtemp(prefix="nachtwerk-wine-%s-" % name)
        self.processes = []  # (name, Popen), ended in reverse order
        self.logs = []
        self.program = None

    # --- set-up and tear-down ---

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close(failed=True)
            raise
        return self

    def __exit__(self, exc_type, *exc):
        self.close(failed=exc_type is not None)
        return False

    def _spawn(self, name, args, env, **kwargs):
        log = open(os.path.join(self.folder, name + ".log"), "ab")
        self.logs.append(log)
        kwargs.setdefault("stdout", log)
        # No pipe of the test runner reaches wine or its server: they would
        # hold finished tests open.
        process = subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL, stderr=log, start_new_session=True,
                                   **kwargs)
        self.processes.append((name, process))
        return process

    def _start(self):
        self.prefix = os.path.join(self.folder, "prefix")
        self.desktop_env = {
            "PATH": "/usr/local/bin:/usr/bin:/bin:" + WINE_FOLDER,
            "HOME": os.path.join(self.folder, "home"),
            "LANG": "C.UTF-8",
        }
        # Only wine's processes carry the prefix: that is how they are found.
        self.env = dict(self.desktop_env, **{
            "WINEPREFIX": self.prefix,
            "WINEARCH": self.wine.arch,
            "WINEDEBUG": "-all",
            # No Mono or Gecko installer dialogs in a new prefix.
            "WINEDLLOVERRIDES": "mscoree=;mshtml=",
        })
        # wine's C library misreads the host's TZ; without it the system zone holds.
        os.makedirs(self.desktop_env["HOME"])
        self._start_x_server()
        self._spawn("openbox", ["openbox", "--sm-disable"], self.desktop_env)
        self._create_prefix()
        wait_for(self._window_manager_running, 60, "the window manager")
        if self.program_source is not None:
            self._copy_program()

    def _copy_program(self):
        self.app_folder = os.path.join(self.folder, "app")
        os.makedirs(self.app_folder)
        self.executable = os.path.join(self.app_folder, "Nachtwerk.exe")
        # A copy, not a link: the settings file goes beside the real path.
        shutil.copy2(self.program_source, self.executable)
        sound = os.path.join(os.path.dirname(self.program_source), "notify.wav")
        if os.path.exists(sound):
            shutil.copy2(sound, self.app_folder)
        self.settings_file = os.path.join(self.app_folder, "Nachtwerk.ini")

    def _start_x_server(self):
        read_end, write_end = os.pipe()
        self._spawn("xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp", "-noreset"], self.desktop_env, pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end, "rb") as pipe:
            number = read_line(pipe, 60, "Xvfb to tell its display")
        self.display = ":" + number.decode()
        self.desktop_env["DISPLAY"] = self.env["DISPLAY"] = self.display

    def _create_prefix(self):
        # A new prefix takes a few seconds, longer on a loaded machine. Once in
        # a while a first boot fails among many wine servers starting at once:
        # the half-made prefix is cleared and made again.
        for attempt in (1, 2):
            boot = self._spawn("wineboot", self.wine.tool("wineboot", "-i"), self.env)
            try:
                status = boot.wait(300)
            except subprocess.TimeoutExpired:
                raise SessionError("wineboot -i took more than 300 s")
            if status == 0:
                return
            subprocess.run(self.wine.tool("wineserver", "-k"), env=self.env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
            shutil.rmtree(self.prefix, ignore_errors=True)
        with open(os.path.join(self.folder, "wineboot.log"), "rb") as log:
            said = log.read().decode("utf-8", "replace")
        raise SessionError("wineboot -i ended with %d twice: %s" % (status, said))

    def _window_manager_running(self):
        result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                capture_output=True, text=True)
        return "window id" in result.stdout

    def close(self, failed=False):
        keep = failed and bool(os.environ.get("NACHTWERK_E2E_KEEP"))
        if keep:
            print("kept %s" % self.folder, file=sys.stderr)
        if hasattr(self, "prefix"):
            # Ends this prefix's server and with it every process of the prefix, only those.
            subprocess.run(self.wine.tool("wineserver", "-k"), env=self.env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        for name, process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait(10)
        for log in self.logs:
            log.close()
        if not keep:
            shutil.rmtree(self.folder, ignore_errors=True)

    # --- the program ---

    def start_program(self, name="program", executable=None):
        """Starts Nachtwerk.exe (the copy, or the one given) from its folder under wine; returns the wine process."""
        executable = executable or self.executable
        process = self._spawn(name, self.wine.wine(executable), self.env, cwd=os.path.dirname(executable))
        if self.program is None:
            self.program = process
        return process

    def start_bystander(self):
        """Starts wine's notepad in the prefix: a process that only the end of the prefix ends."""
        process = self._spawn("notepad", self.wine.wine("notepad"), self.env, cwd=self.folder)
        wait_for(lambda: self.visible_windows(".*Notepad"), 120, "wine's notepad to start")
        return process

    def run_wine(self, name, args, timeout):
        """Runs a program under wine to its end; returns its exit status and output."""
        result = subprocess.run(self.wine.wine(*args), env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                                timeout=timeout, cwd=self.folder)
        with open(os.path.join(self.folder, name + ".log"), "ab") as log:
            log.write(result.stdout + result.stderr)
        return result.returncode, result.stdout.decode("utf-8", "replace")

    def run_program(self, arguments, timeout=120):
        """A later start of the session's Nachtwerk.exe with these arguments, from its folder, to its end:
        (exit status, standard output, standard error)."""
        result = subprocess.run(self.wine.wine(self.executable, *arguments), env=self.env, stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=timeout, cwd=self.app_folder)
        with open(os.path.join(self.folder, "later-starts.log"), "ab") as log:
            log.write(b"%r\n" % (arguments,) + result.stdout + result.stderr)
        return (result.returncode, result.stdout.decode("utf-8", "replace"),
                result.stderr.decode("utf-8", "replace"))

    def prefix_processes(self):
        """PIDs of the live processes of this wine prefix (the wine server included)."""
        found = []
        marker = ("WINEPREFIX=" + self.prefix).encode()
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            pid = int(entry)
            try:
                with open("/proc/%d/environ" % pid, "rb") as environ:
                    if marker not in environ.read().split(b"\0"):
                        continue
            except (FileNotFoundError, PermissionError, ProcessLookupError):
                continue
            if process_state(pid) not in (None, "Z", "X"):
                found.append(pid)
        return found

    def program_processes(self):
        """PIDs of this prefix's processes that run Nachtwerk.exe."""
        found = []
        for pid in self.prefix_processes():
            try:
                with open("/proc/%d/cmdline" % pid, "rb") as cmdline:
                    if b"Nachtwerk.exe" in cmdline.read():
                        found.append(pid)
            except (FileNotFoundError, ProcessLookupError):
                continue
        return found

    # --- the desktop ---

    def xdotool(self, *args):
        result = subprocess.run(["xdotool"] + [str(arg) for arg in args], env=self.env,
                                capture_output=True, text=True, timeout=60)
        return result.stdout.strip()

    def visible_windows(self, title):
        """X windows mapped with exactly this title."""
        output = self.xdotool("search", "--onlyvisible", "--name", "^%s$" % title)
        return [int(line) for line in output.split()] if output else []

    def wait_for_window(self, title, timeout):
        windows = wait_for(lambda: self.visible_windows(title), timeout, "the window %r to be mapped" % title,
                           interval=0.2)
        return windows[0]

    def activate(self, window, timeout=30, settle=1.0):
        """Makes the window the active one and waits until it is: keys go to the active window only."""
        self.xdotool("windowactivate", "--sync", window)
        wait_for(lambda: self.xdotool("getactivewindow") == str(window), timeout,
                 "the window %s to become active" % window)
        # wine hands the activation to the program through its own event queue,
        # and the program then puts the focus on its first control. A key that
        # the window manager handles (Alt+F4) needs no settling.
        time.sleep(settle)

    def mapped_windows(self):
        return set(self.xdotool("search", "--onlyvisible", "--classname", ".").split())

    def open_tray_menu(self):
        """Right-clicks the program's icon in wine's tray window; returns the menu's X window."""
        tray = self.wait_for_window("Wine System Tray", 30)
        before = self.mapped_windows()
        # The icon is the first in wine's tray window.
        self.click(tray, 9, 10, button=3)
        return int(wait_for(lambda: sorted(self.mapped_windows() - before), 30, "the tray menu")[0])

    def geometry(self, window):
        """(left, top, width, height) of a window on the screen."""
        values = {}
        for line in self.xdotool("getwindowgeometry", "--shell", window).splitlines():
            key, _, value = line.partition("=")
            values[key] = int(value)
        return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]

    def keys(self, *keys):
        for key in keys:
            self.xdotool("key", "--clearmodifiers", key)
            # wine takes the keys through its own X event queue: one at a time.
            time.sleep(0.3)

    def type_text(self, text):
        self.xdotool("type", "--delay", "100", text)

    def click(self, window, x, y, button=1):
        """A click (left by default) at position x, y of the window."""
        self.xdotool("mousemove", "--window", window, x, y)
        time.sleep(0.2)
        self.xdotool("click", button)

    def screenshot(self, path, window="root"):
        subprocess.run(["import", "-window", str(window), path], env=self.env, check=True, timeout=60,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def window_pixels(self, window):
        """The window's pixels as raw RGB bytes, for comparing two moments."""
        result = subprocess.run(["import", "-window", str(window), "-depth", "8", "rgb:-"], env=self.env,
                                capture_output=True, timeout=60)
        return result.stdout
