#!/usr/bin/python3
"""End-to-end tests of the wake from standby: the real program on a private desktop starts its
wake helper for a Zeit alarm, moves it, and leaves none behind however it stops or ends.
Run as root, the helper holds CAP_WAKE_ALARM; there is nothing to wake here, so the tests read
the helper's timer in /proc.

Usage: wake_test.py PROGRAM [unittest arguments]
"""
import os
import signal
import sys
import time
import unittest

from desktop_session import WAKE_HELPER, DesktopSession, wait_for

PROGRAM = None
IDLE_TOOLTIP = "Nachtwerk nicht aktiv"
WAKE_REFUSED = "Der Computer wird für diesen Zeitpunkt nicht aus dem Standby geweckt."
CLOCK_REALTIME_ALARM = "8"
# For what a loaded machine does in a moment: a helper started or ended, a command answered.
SOON = 30


def fields(path):
    result = {}
    try:
        with open(path) as file:
            for line in file:
                key, _, value = line.partition(":")
                result[key.strip()] = value.strip()
    except OSError:
        pass
    return result


def alarm_timers(pid):
    """The alarm timers (timerfds on CLOCK_REALTIME_ALARM) the process holds, as their fdinfo."""
    timers = []
    try:
        descriptors = os.listdir("/proc/%d/fd" % pid)
    except OSError:
        return timers
    for fd in descriptors:
        try:
            if os.readlink("/proc/%d/fd/%s" % (pid, fd)) != "anon_inode:[timerfd]":
                continue
        except OSError:
            continue
        info = fields("/proc/%d/fdinfo/%s" % (pid, fd))
        if info.get("clockid") == CLOCK_REALTIME_ALARM:
            timers.append(info)
    return timers


def helpers(session):
    """Every running copy of this session's helper: (pid, its arguments)."""
    path = os.path.join(session.app_folder, WAKE_HELPER)
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % entry, "rb") as file:
                arguments = file.read().split(b"\0")[:-1]
            state = fields("/proc/%s/status" % entry).get("State", "")
        except OSError:
            continue
        if arguments and arguments[0].decode(errors="replace") == path and not state.startswith("Z"):
            found.append((int(entry), [argument.decode() for argument in arguments[1:]]))
    return found


def moment_ahead(minutes):
    """The first whole minute at least this many minutes and some seconds ahead, for --zeit, so that
    its wake (a minute before) still lies ahead once a slow machine has armed it:
    (date text, time text, seconds since 1970)."""
    earliest = time.time() + minutes * 60 + 20
    start = time.localtime(earliest + (60 - earliest % 60) % 60)
    moment = time.mktime(start[:5] + (0,) + start[6:])
    return time.strftime("%d.%m.%Y", start), time.strftime("%H:%M", start), int(moment)


class WakeTest(unittest.TestCase):
    def setUp(self):
        if os.geteuid() != 0:
            self.skipTest("needs root, which holds CAP_WAKE_ALARM")

    def sound(self):
        return os.path.join(os.path.dirname(os.path.realpath(PROGRAM)), "notify.wav")

    def arm_alarm(self, session, minutes, *more):
        day, clock, moment = moment_ahead(minutes)
        result = session.run_command(["--zeit", day, clock, "--wecker", self.sound(), "--start"] + list(more))
        self.assertEqual(result[0], 0, result)
        return moment

    def wait_for_helper(self, session, argument):
        """The one helper, started with this moment; its alarm timer expires then, absolutely."""
        def only_that_helper():
            found = helpers(session)
            return found if len(found) == 1 and found[0][1] == [str(argument)] else None

        found = wait_for(only_that_helper, SOON, "the wake helper for %d" % argument, seen=lambda: helpers(session))
        pid = found[0][0]
        timers = wait_for(lambda: alarm_timers(pid), SOON, "the helper's alarm timer")
        self.assertEqual(len(timers), 1)
        self.assertEqual(timers[0]["settime flags"], "01")
        left = timers[0]["it_value"].strip("()").split(",")
        expiry = time.time() + int(left[0]) + int(left[1]) / 1e9
        self.assertAlmostEqual(expiry, argument, delta=1.0)
        return pid

    def assert_no_helper(self, session, what):
        wait_for(lambda: not helpers(session), SOON, "no helper after " + what, seen=lambda: helpers(session))
        if session.program is not None and session.program.poll() is None:
            self.assertEqual(alarm_timers(session.program.pid), [])

    def test_a_zeit_alarm_wakes_a_minute_before_and_no_way_out_leaves_a_helper(self):
        with DesktopSession(PROGRAM, "wake") as session:
            session.start_notification_service()
            session.start_program()
            tray = session.tray()

            moment = self.arm_alarm(session, 3)
            first = self.wait_for_helper(session, moment - 60)
            # "5 Minuten später" moves the wake with the moment: the helper is replaced.
            self.assertEqual(session.run_command(["--spaeter", "5"])[0], 0)
            self.wait_for_helper(session, moment + 5 * 60 - 60)
            wait_for(lambda: first not in [h[0] for h in helpers(session)], SOON, "the first helper's end")
            self.assertEqual(session.run_command(["--stop"])[0], 0)
            self.assert_no_helper(session, "Stop")

            # A countdown counts awake minutes, and a power action needs no waking: no helper.
            for arguments in (["--countdown", "10", "--wecker", self.sound(), "--start"],
                              ["--zeit"] + list(moment_ahead(3)[:2]) + ["--aus", "--start"]):
                with self.subTest(arguments=arguments):
                    self.assertEqual(session.run_command(arguments)[0], 0)
                    time.sleep(2)
                    self.assertEqual(helpers(session), [])
                    self.assertEqual(session.run_command(["--stop"])[0], 0)

            # Firing: the helper ends at its moment, and nothing is left once the alarm has sounded.
            moment = self.arm_alarm(session, 1)
            self.wait_for_helper(session, moment - 60)
            wait_for(lambda: tray.tooltip() == IDLE_TOOLTIP and time.time() > moment, 3 * 60,
                     "the fired alarm's end", seen=tray.tooltip)
            self.assert_no_helper(session, "firing")

            # The program is told nothing went wrong: no notice of a wake that could not be set.
            notices = [str(call[4]) for call in session.notification_calls("Notify")]
            self.assertNotIn(WAKE_REFUSED, notices)

            # "Beenden" from the tray ends the program and its helper.
            moment = self.arm_alarm(session, 3)
            self.wait_for_helper(session, moment - 60)
            tray.click("Beenden")
            session.program.wait(SOON)
            self.assert_no_helper(session, "Beenden")

            # Killed, the program cannot stop its helper: the helper's input closes, and it ends.
            session.start_program()
            tray = session.tray()
            moment = self.arm_alarm(session, 3)
            self.wait_for_helper(session, moment - 60)
            session.program.send_signal(signal.SIGKILL)
            session.program.wait(SOON)
            self.assert_no_helper(session, "kill -9")
            self.assertEqual(session.power_requests(), [])

    def test_a_wake_that_cannot_be_set_arms_as_before_and_is_told_once(self):
        with DesktopSession(PROGRAM, "wake-refused") as session:
            # A helper without the right: it ends with its error status.
            helper = os.path.join(session.app_folder, WAKE_HELPER)
            with open(helper, "w") as file:
                file.write("#!/bin/sh\necho 'Der Weckzeitgeber lässt sich nicht stellen' >&2\nexit 3\n")
            os.chmod(helper, 0o755)
            session.start_notification_service()
            session.start_program()
            tray = session.tray()

            day, clock, _ = moment_ahead(30)
            self.assertEqual(session.run_command(["--zeit", day, clock, "--wecker", self.sound(), "--start"])[0], 0)
            wait_for(lambda: WAKE_REFUSED in [str(call[4]) for call in session.notification_calls("Notify")], SOON,
                     "the notice that the computer is not woken")
            # Armed all the same.
            self.assertEqual(session.run_command(["--status"])[0], 0)

            # Once per session: later armings say it no more.
            self.assertEqual(session.run_command(["--spaeter", "5"])[0], 0)
            self.assertEqual(session.run_command(["--taeglich", "7:00", "--wecker", self.sound(), "--start"])[0], 0)
            time.sleep(2)
            notices = [str(call[4]) for call in session.notification_calls("Notify")]
            self.assertEqual(notices.count(WAKE_REFUSED), 1)
            self.assertEqual(session.run_command(["--stop"])[0], 0)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    PROGRAM = sys.argv[1]
    # The program runs in the system's time zone (its environment passes no TZ): the moments
    # given to it are worked out in the same zone.
    os.environ.pop("TZ", None)
    time.tzset()
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
