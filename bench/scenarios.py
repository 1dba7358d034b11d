"""What one private desktop measures: each scenario starts a program, drives it and returns its figures.

A scenario returns {figure name: [values]}; times are in seconds, memory in KiB.
The shared lock keeps desktop set-ups and program start-ups one at a time,
so that a start-up is not timed while another desktop is being built.
"""
import contextlib
import datetime
import re
import time

from process_figures import CpuMeter, memory_kib
from timed_desktop import MAIN_WINDOW, WARNING_WINDOW, SessionError, TimedDesktop

GRACE_PERIOD = 5.0
IDLE_BEFORE_MEMORY = 3.0
CPU_WINDOW = 60.0
START_TIMEOUT = 60.0
ARM_TIMEOUT = 10.0
# Armed, the CPU window starts this long after the OK key: past the text
# cursor's blink, which stops 5 s after the last key, so that the window
# shows what each further minute costs.
AFTER_INPUT = 6.0


def sleep_until(moment):
    delay = moment - time.time()
    if delay > 0:
        time.sleep(delay)


def timed_start(desktop, title, has_tray):
    """The start-up figures of a program just started: its window shown, as the X server told it and
    as polled with xdotool every 10 ms, and its tray icon's registration. Returns (window, figures)."""
    deadline = time.time() + START_TIMEOUT
    found, window = desktop.wait_found(title, deadline)
    shown = desktop.wait_shown(title, desktop.started_at, deadline)
    figures = {"start_window": [shown - desktop.started_at], "start_window_polled": [found - desktop.started_at]}
    if has_tray:
        figures["start_tray"] = [desktop.tray_registered(START_TIMEOUT) - desktop.started_at]
    return window, figures


class Scenario:
    """Set-up and start-up common to all scenarios; subclasses measure."""

    def __init__(self, name, program, busy):
        self.name = name
        self.program = program
        self.busy = busy

    def run(self):
        with contextlib.ExitStack() as stack:
            with self.busy:
                desktop = stack.enter_context(TimedDesktop(self.program, self.name))
            return self.measure(desktop)

    def start(self, desktop):
        """Starts Nachtwerk; returns (main window, start-up figures)."""
        with self.busy:
            desktop.start_nachtwerk()
            return timed_start(desktop, MAIN_WINDOW, True)

    def arm(self, desktop, window, expected_tooltip, key="Return"):
        """Presses the key that arms and checks by the tooltip that a schedule runs; returns the key's moment.

        Arming waits for logind's answer whether the action can be done."""
        pressed = desktop.press(window, key)
        # Arming may wait for logind's answer to whether the action can be done.
        deadline = time.time() + ARM_TIMEOUT
        while True:
            tooltip = desktop.tooltip()
            if expected_tooltip(tooltip):
                return pressed
            if time.time() > deadline:
                raise SessionError("not armed as expected; the tooltip reads %r" % tooltip)
            time.sleep(0.1)

    def cpu_over(self, desktop, start, state):
        """CPU time and wake-ups over the CPU window from start, as figures named for the state."""
        sleep_until(start)
        meter = CpuMeter(desktop.process.pid)
        meter.start()
        sleep_until(start + CPU_WINDOW)
        counted = meter.stop()
        return {"cpu_" + state: [counted["cpu"]], "wakes_main_" + state: [counted["wakes_main"]],
                "wakes_all_" + state: [counted["wakes_all"]], "threads_ended_" + state: [counted["threads_ended"]]}

    def warning_and_action(self, desktop, expected_at, figures, lateness_name, counted_from):
        """Waits for the warning window from a second before its moment, then for the power-off."""
        sleep_until(expected_at - 1.0)
        shown = desktop.wait_shown(WARNING_WINDOW, expected_at - 1.0, expected_at + 120)
        figures[lateness_name] = [shown - counted_from]
        requested = desktop.power_request("PowerOff", GRACE_PERIOD + 60)
        if requested is None:
            raise SessionError("no power-off request after the warning window")
        figures["late_action"] = [requested - shown - GRACE_PERIOD]
        return figures

    @staticmethod
    def settings(mode_lines, action="Ausschalten"):
        return ["[Modus]", "Ausschalt-Modus=" + action, "[Zeit]"] + mode_lines


class OtherProgram:
    """Starting a program other than Nachtwerk in a desktop: the baseline, or one to compare with.

    One that shows no window (the baseline hidden) is started once its tray icon is registered."""

    def __init__(self, command, has_tray, shows_window=True):
        self.command = command
        self.has_tray = has_tray
        self.shows_window = shows_window

    def start(self, desktop, busy):
        with busy:
            desktop.start_other(self.command)
            if not self.shows_window:
                return {"start_tray": [desktop.tray_registered(START_TIMEOUT) - desktop.started_at]}
            return timed_start(desktop, None, self.has_tray)[1]


class StartAlone(Scenario):
    """Start-up and memory after start, with the program alone: no other desktop of the benchmark runs.

    Pss shares each library page among the processes that map it, so it is
    only the program's own figure when no other Qt program runs beside it."""

    def __init__(self, name, program, busy, other=None):
        super().__init__(name, program, busy)
        self.other = other

    def measure(self, desktop):
        figures = self.other.start(desktop, self.busy) if self.other else self.start(desktop)[1]
        time.sleep(IDLE_BEFORE_MEMORY)
        memory = memory_kib(desktop.process.pid)
        figures.update({"vmrss": [memory["VmRSS"]], "rssanon": [memory["RssAnon"]], "pss": [memory["Pss"]]})
        return figures


class Idle(Scenario):
    """CPU while idle with the main window open: for Nachtwerk or another program."""

    def __init__(self, name, program, busy, other=None):
        super().__init__(name, program, busy)
        self.other = other

    def measure(self, desktop):
        if self.other:
            self.other.start(desktop, self.busy)
        else:
            self.start(desktop)
        time.sleep(IDLE_BEFORE_MEMORY)
        return self.cpu_over(desktop, time.time(), "idle")


class ArmedZeit(Scenario):
    """CPU while a `Zeit` schedule far enough ahead runs.

    The main window opens on the date field with the next minute set; Up moves
    the date one day on. On a month's last day the date cannot step, so Tab
    and Up move the hour on instead."""

    ARMED = re.compile(r"Abschalten am: (\d+)\.(\d+)\.(\d+) um (\d+):(\d+) Uhr")

    def measure(self, desktop):
        window, _ = self.start(desktop)
        today = datetime.date.today()
        if (today + datetime.timedelta(days=1)).month == today.month:
            desktop.press(window, "Up")
        else:
            desktop.press(window, "Tab")
            desktop.press(window, "Up")
        pressed = self.arm(desktop, window, lambda tip: self.moment_after(tip, time.time() + CPU_WINDOW + 5))
        return self.cpu_over(desktop, pressed + AFTER_INPUT, "zeit")

    def moment_after(self, tooltip, earliest):
        armed = self.ARMED.fullmatch(tooltip)
        if not armed:
            return False
        day, month, year, hour, minute = (int(part) for part in armed.groups())
        return datetime.datetime(year, month, day, hour, minute).timestamp() > earliest


class ArmedDaily(Scenario):
    """CPU while a daily schedule two hours ahead runs."""

    def measure(self, desktop):
        hour = (datetime.datetime.now() + datetime.timedelta(hours=2)).hour
        desktop.write_settings(self.settings(["Modus=T\u00e4glich", "Stunde=%d" % hour, "Minute=0"]))
        window, _ = self.start(desktop)
        pressed = self.arm(desktop, window, lambda tip: tip == "Abschalten um: %d:00 Uhr" % hour)
        return self.cpu_over(desktop, pressed + AFTER_INPUT, "daily")


class CountdownFiring(Scenario):
    """A countdown of some minutes, timed from the OK key press; a 5-minute one also gives the armed CPU."""

    def __init__(self, name, program, busy, minutes):
        super().__init__(name, program, busy)
        self.minutes = minutes

    def measure(self, desktop):
        # Both keys: the program saves "Countdown"; hand-written files may say "Counter".
        desktop.write_settings(self.settings(["Modus=Countdown", "Countdown=%d" % self.minutes,
                                              "Counter=%d" % self.minutes]))
        window, _ = self.start(desktop)
        pressed = self.arm(desktop, window, lambda tip: tip.startswith("Restzeit: "))
        # The countdown runs from logind's answer whether the computer may be powered off.
        armed = desktop.power_answer("CanPowerOff", ARM_TIMEOUT)
        if armed is None:
            raise SessionError("logind's answer to CanPowerOff was not seen")
        figures = {"arming": [armed - pressed]}
        if self.minutes * 60 > CPU_WINDOW + 10:
            figures.update(self.cpu_over(desktop, pressed + AFTER_INPUT, "countdown"))
        expected = pressed + self.minutes * 60
        figures = self.warning_and_action(desktop, expected, figures, "err_cd%d" % self.minutes, expected)
        figures["err_cd%d_armed" % self.minutes] = [figures["err_cd%d" % self.minutes][0] - figures["arming"][0]]
        return figures


class MomentFiring(Scenario):
    """A `Zeit` or daily schedule for a given whole minute, timed against the real clock.

    `Zeit`: the main window opens with the minute after the clock's, so the
    program is started early in the minute before the moment. Daily: the
    settings file names the moment's hour and minute."""

    def __init__(self, name, program, busy, mode, moment):
        super().__init__(name, program, busy)
        self.mode = mode
        self.moment = moment  # epoch seconds of a whole minute

    def measure(self, desktop):
        local = datetime.datetime.fromtimestamp(self.moment)
        if self.mode == "zeit":
            desktop.write_settings(self.settings(["Modus=Zeit"]))
            sleep_until(self.moment - 58)
            armed = "Abschalten am: %s um " % local.strftime("%d.%m.%Y")
        else:
            desktop.write_settings(self.settings(["Modus=T\u00e4glich", "Stunde=%d" % local.hour,
                                                  "Minute=%d" % local.minute]))
            sleep_until(self.moment - 40)
            armed = "Abschalten um: %d:%02d Uhr" % (local.hour, local.minute)
        window, _ = self.start(desktop)
        if time.time() > self.moment - 5:
            raise SessionError("started too late for the moment %s" % local.strftime("%H:%M"))
        # In the moment's hour the first seconds tick already counts down.
        self.arm(desktop, window, lambda tip: tip.startswith(armed) or tip.startswith("Restzeit: "))
        return self.warning_and_action(desktop, self.moment, {}, "late_" + self.mode, self.moment)
