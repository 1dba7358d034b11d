#!/usr/bin/python3
"""End-to-end tests of commands given at every moment, against the real program on a private
desktop: during the warning count, to an armed program, while a box of the start-up is open,
to a program that is stopped (SIGSTOP) and to one whose session bus daemon restarted. No power
request may arrive that the user or the caller was told would not come.

Usage: every_way_in_test.py PROGRAM [unittest arguments, e.g. EveryWayInTest.test_re_arm_during_the_warning]
"""
import os
import sys
import time
import unittest

from desktop_session import LOGIND, LOGIND_PATH, DesktopSession, wait_for

PROGRAM = None
MAIN_WINDOW = "Nachtwerk 3.0"
WARNING_WINDOW = "EndeForm"
MESSAGE_BOX = "Nachtwerk"
# The running program as its earlier version, which knows Command without the launcher's token.
EARLIER_VERSION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "earlier_version.py")
# The name the running program owns on the session bus.
PROGRAM_NAME = "org.nachtwerk.nachtwerk"
# For what a loaded machine does in a moment.
SOON = 30
# A one-minute countdown's warning, on a loaded machine.
UNTIL_WARNING = 120
# Past the five seconds of the warning, with some to spare.
PAST_THE_WARNING = 10
# A second start against a program that does not answer is told within 10 s; a loaded machine adds some.
TOLD_NOT_ANSWERING = 15


class EveryWayInTest(unittest.TestCase):
    def command(self, session, arguments, timeout=120):
        result = session.run_command(arguments, timeout=timeout)
        return result

    def assert_command(self, session, arguments, status, stdout=None, stderr=""):
        """A second start with these arguments; stdout is compared whole, stderr must contain the text."""
        result = self.command(session, arguments)
        what = "nachtwerk %s gave %r" % (" ".join(arguments), result)
        self.assertEqual(result[0], status, what)
        if stdout is not None:
            self.assertEqual(result[1], stdout, what)
        if stderr:
            self.assertIn(stderr, result[2], what)
        else:
            self.assertEqual(result[2], "", what)
        return result

    def warning_counting(self, session):
        """Arms a one-minute power-off and waits until its warning is two seconds into the count."""
        session.start_program(["--countdown", "1", "--aus", "--start"])
        tray = session.tray()
        wait_for(lambda: tray.tooltip() == "Restzeit: 1 Minuten", SOON, "the armed countdown", seen=tray.tooltip)
        session.wait_for_window(WARNING_WINDOW, UNTIL_WARNING)
        time.sleep(2)
        return tray

    def test_a_re_arm_during_the_warning_arms_the_new_schedule_and_the_old_action_never_runs(self):
        with DesktopSession(PROGRAM, "re-arm-in-warning") as session:
            tray = self.warning_counting(session)
            self.assert_command(session, ["--countdown", "30", "--standby", "--start"], 0, stdout="")
            wait_for(lambda: not session.visible_windows(WARNING_WINDOW), SOON, "the warning window to close")
            time.sleep(PAST_THE_WARNING)
            self.assertEqual(session.power_requests(), [])
            self.assert_command(session, ["--status"], 0, stdout="Restzeit: 30 Minuten\n")
            self.assertEqual(tray.tooltip(), "Restzeit: 30 Minuten")
            self.assert_command(session, ["--stop"], 0)
            self.assertEqual(session.power_requests(), [])

    def test_spaeter_during_the_warning_moves_the_moment_to_minutes_from_now(self):
        with DesktopSession(PROGRAM, "later-in-warning") as session:
            self.warning_counting(session)
            self.assert_command(session, ["--spaeter", "5"], 0, stdout="")
            time.sleep(PAST_THE_WARNING)
            self.assertEqual(session.power_requests(), [])
            self.assert_command(session, ["--status"], 0, stdout="Restzeit: 5 Minuten\n")
            self.assert_command(session, ["--stop"], 0)
            self.assertEqual(session.power_requests(), [])

    def test_options_without_start_leave_an_armed_schedule_unchanged(self):
        with DesktopSession(PROGRAM, "options-while-armed") as session:
            logind = session.system_bus.get_object(LOGIND, LOGIND_PATH)
            logind.AddMethod("org.freedesktop.login1.Manager", "CanSuspend", "", "s", "ret = 'na'",
                             dbus_interface="org.freedesktop.DBus.Mock")
            session.start_program(["--countdown", "1", "--aus", "--start"])
            tray = session.tray()
            wait_for(lambda: tray.tooltip() == "Restzeit: 1 Minuten", SOON, "the armed countdown", seen=tray.tooltip)
            self.assert_command(session, ["--standby"], 1, stdout="", stderr="Angaben ohne --start")
            self.assert_command(session, ["--countdown", "30"], 1, stdout="", stderr="nachtwerk --stop")
            self.assert_command(session, ["--start", "--stop"], 2, stdout="", stderr="--start und --stop")
            self.assertEqual(tray.tooltip(), "Restzeit: 1 Minuten")
            # The power-off runs at its moment: the standby was never armed, nor checked.
            requests = wait_for(session.power_requests, UNTIL_WARNING, "the power-off")
            self.assertEqual([name for name, _ in requests], ["PowerOff"])
            calls = logind.GetCalls(dbus_interface="org.freedesktop.DBus.Mock")
            self.assertNotIn("CanSuspend", [str(name) for _, name, _ in calls])

    def test_commands_are_served_while_a_start_up_box_is_open(self):
        with DesktopSession(PROGRAM, "start-up-box") as session:
            with open(session.settings_file, "wb") as file:
                file.write(b"[Zeit]\r\nModus=Countdown\r\nCountdown=abc\r\n")
            session.start_program()
            box = session.wait_for_window(MESSAGE_BOX)
            self.assert_command(session, ["--status"], 1, stdout="Nachtwerk\n")
            self.assert_command(session, ["--countdown", "5", "--aus", "--start"], 0, stdout="")
            self.assert_command(session, ["--status"], 0, stdout="Restzeit: 5 Minuten\n")
            self.assert_command(session, ["--stop"], 0, stdout="")
            # A plain second start is answered at once; the main window, built after the box,
            # comes when the box is confirmed.
            self.assert_command(session, [], 0, stdout="")
            session.xdotool("windowactivate", "--sync", box)
            session.keys("Return")
            session.wait_for_window(MAIN_WINDOW)
            self.assert_command(session, ["--status"], 1)
            self.assertEqual(session.power_requests(), [])

    def test_a_running_program_of_the_earlier_version_is_handed_the_command_as_it_knows_it(self):
        # As after an upgrade while the program ran: its Command takes no launcher's token.
        with DesktopSession(PROGRAM, "earlier-version") as session:
            earlier = session.spawn("earlier-version", [sys.executable, EARLIER_VERSION])
            wait_for(lambda: session.session_bus.name_has_owner(PROGRAM_NAME), SOON, "the earlier version's name")
            self.assert_command(session, ["--status"], 0, stdout="Restzeit: 7 Minuten\n")
            self.assert_command(session, [], 0, stdout="Restzeit: 7 Minuten\n")
            self.assertIsNone(earlier.poll())
            self.assertEqual(session.log_lines("earlier-version")[1:], ["['--status']", "[]"])

    def test_a_stopped_program_is_told_as_not_answering_and_its_late_commands_are_dropped(self):
        with DesktopSession(PROGRAM, "stopped-program") as session:
            session.start_program(["--countdown", "30", "--aus", "--start"])
            tray = session.tray()
            wait_for(lambda: tray.tooltip() == "Restzeit: 30 Minuten", SOON, "the armed countdown", seen=tray.tooltip)
            session.pause(session.program)
            try:
                for arguments in (["--countdown", "1", "--aus", "--start"], ["--status"], ["--stop"]):
                    began = time.monotonic()
                    self.assert_command(session, arguments, 3, stdout="", stderr="antwortet aber nicht")
                    self.assertLess(time.monotonic() - began, TOLD_NOT_ANSWERING, arguments)
            finally:
                session.resume(session.program)
            # Running again, the program drops what came after its callers stopped waiting:
            # the 30-minute countdown runs on, neither re-armed to one minute nor stopped.
            wait_for(lambda: "nach der Frist" in session.program_output(), SOON, "the log line of a dropped command",
                     seen=session.program_output)
            self.assert_command(session, ["--status"], 0)
            self.assertTrue(tray.tooltip().startswith("Restzeit: "), tray.tooltip())
            self.assertNotEqual(tray.tooltip(), "Restzeit: 1 Minuten")
            time.sleep(60 + PAST_THE_WARNING)
            self.assertEqual(session.power_requests(), [])
            self.assert_command(session, ["--stop"], 0)

    def arm_and_restart_the_session_bus(self, session, minutes):
        """Arms a power-off in so many minutes from the command line, then restarts the session bus daemon."""
        session.start_program(["--countdown", str(minutes), "--aus", "--start"])
        tray = session.tray()
        wait_for(lambda: tray.tooltip() == "Restzeit: %d Minuten" % minutes, SOON, "the armed countdown",
                 seen=tray.tooltip)
        session.restart_session_bus()

    def assert_no_power_request_by_then(self, session, minutes):
        """Past the armed moment and its warning, no power request came and the program still runs."""
        time.sleep(minutes * 60 + PAST_THE_WARNING)
        self.assertEqual(session.power_requests(), [])
        self.assertIsNone(session.program.poll(), "the program ended")

    def test_after_the_session_bus_restarted_the_program_answers_and_can_be_stopped(self):
        with DesktopSession(PROGRAM, "session-bus-restart") as session:
            self.arm_and_restart_the_session_bus(session, 2)
            # While the bus is gone, and after, the main window is the way back; with the tray
            # gone it shows the time left as its title.
            wait_for(lambda: [window for window in session.client_windows() if not session.is_minimised(window)],
                     SOON, "the main window to be shown", seen=session.client_windows)
            status = wait_for(lambda: self.command(session, ["--status"], timeout=60)[0] == 0, SOON,
                              "the program answering on the new session bus")
            self.assertTrue(status)
            self.assert_command(session, ["--stop"], 0)
            self.assert_command(session, ["--status"], 1)
            self.assert_no_power_request_by_then(session, 2)

    def test_after_the_session_bus_restarted_the_tray_item_is_registered_again_and_its_stop_stops(self):
        with DesktopSession(PROGRAM, "session-bus-restart-tray") as session:
            self.arm_and_restart_the_session_bus(session, 1)
            # The panel's watcher went with the old bus; the one of the new bus, come up after the
            # program was back there, takes the item again.
            wait_for(lambda: session.session_bus.name_has_owner(PROGRAM_NAME), SOON,
                     "the program back on the new session bus")
            session.start_watcher()
            tray = session.tray(SOON)
            wait_for(lambda: tray.tooltip().startswith("Restzeit: "), SOON, "the armed tooltip on the new bus",
                     seen=tray.tooltip)
            self.assertEqual([entry[1] for entry in tray.menu_entries()], ["Öffnen", "Start", "Stop", "Beenden"])
            tray.click("Stop")
            wait_for(lambda: tray.tooltip() == "Nachtwerk nicht aktiv", SOON, "the idle tooltip", seen=tray.tooltip)
            self.assert_command(session, ["--status"], 1, stdout="Nachtwerk nicht aktiv\n")
            self.assert_no_power_request_by_then(session, 1)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    PROGRAM = sys.argv[1]
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
