#!/usr/bin/python3
"""End-to-end tests of the real program on a private desktop.

Usage: program_test.py PROGRAM [unittest arguments, e.g. ProgramTest.test_cancel]
"""
import os
import re
import sys
import time
import unittest

from desktop_session import DesktopSession, wait_for

PROGRAM = None
MAIN_WINDOW = "Nachtwerk 3.0"
WARNING_WINDOW = "EndeForm"
IDLE_TOOLTIP = "Nachtwerk nicht aktiv"
SECONDS_TOOLTIP = re.compile(r"Restzeit: (\d+) Sekunden")
# Long enough for a loaded machine; the countdown itself takes 60 s.
UNTIL_WARNING = 120


def tooltip_is(tray, text):
    return lambda: tray.tooltip() == text


def seconds_left(tray):
    """The seconds the tooltip counts in the last minute, or None before it."""
    shown = SECONDS_TOOLTIP.fullmatch(tray.tooltip())
    return int(shown.group(1)) if shown else None


class ProgramTest(unittest.TestCase):
    def start(self, session):
        session.start_program()
        tray = session.tray()
        main_window = session.wait_for_window(MAIN_WINDOW)
        return tray, main_window

    def assert_program_running(self, session):
        self.assertIsNone(session.program.poll(), "the program ended:\n" + session.program_output())

    def test_countdown_armed_from_the_keyboard_and_cancelled_runs_no_action(self):
        with DesktopSession(PROGRAM, "cancel") as session:
            tray, main_window = self.start(session)
            idle_picture = tray.icon_bytes(22)
            self.assertEqual(tray.tooltip(), "Nachtwerk")

            session.xdotool("windowactivate", "--sync", main_window)
            # The last control in the focus order is "Countdown"; Space chooses it.
            # The action is "Aus" already, the default of a missing settings file.
            session.keys("shift+Tab", "space")
            # Round to the first control, which is now the minutes field.
            session.keys("Tab", "ctrl+a")
            session.type_text("1")
            session.keys("Return")

            wait_for(tooltip_is(tray, "Restzeit: 1 Minuten"), 10, "the armed tooltip")
            armed_picture = tray.icon_bytes(22)
            self.assertNotEqual(armed_picture, idle_picture)
            wait_for(lambda: not session.visible_windows(MAIN_WINDOW), 10, "arming to hide the main window")

            seconds = wait_for(lambda: seconds_left(tray), 10, "the seconds tooltip")
            self.assertTrue(1 <= seconds <= 59, seconds)
            # From 55 seconds left the picture counts down the last minute.
            wait_for(lambda: (seconds_left(tray) or 60) <= 50, 30, "50 seconds left")
            self.assertNotEqual(tray.icon_bytes(22), armed_picture)

            warning = session.wait_for_window(WARNING_WINDOW, UNTIL_WARNING)
            texts = session.accessible_texts(WARNING_WINDOW)
            session.xdotool("windowactivate", "--sync", warning)
            session.keys("Escape")
            self.assertIn("Ausschalten...", texts)

            wait_for(lambda: not session.visible_windows(WARNING_WINDOW), 10, "the warning window to close")
            wait_for(tooltip_is(tray, IDLE_TOOLTIP), 10, "the idle tooltip")
            self.assertEqual(tray.icon_bytes(22), idle_picture)
            with open(session.settings_file, encoding="cp1252") as file:
                settings = file.read()
            self.assertIn("Ausschalt-Modus=Ausschalten", settings)
            self.assertIn("Modus=Countdown", settings)

            # Well past the end of the cancelled grace period.
            time.sleep(7)
            self.assertEqual(session.power_requests(), [])
            self.assert_program_running(session)

            tray.click("Beenden")
            self.assertEqual(session.program.wait(30), 0)
            wait_for(lambda: not session.tray_items(), 10, "the tray icon to go")

    def test_power_off_when_the_grace_period_ends(self):
        with DesktopSession(PROGRAM, "poweroff") as session:
            with open(session.settings_file, "w", encoding="cp1252", newline="\r\n") as file:
                file.write("[Modus]\nAusschalt-Modus=Ausschalten\n[Zeit]\nModus=Countdown\nCountdown=1\n")
            tray, _ = self.start(session)
            self.assertEqual([entry[1] for entry in tray.menu_entries()], ["Öffnen", "Start", "Stop", "Beenden"])

            tray.click("Start")
            wait_for(tooltip_is(tray, "Restzeit: 1 Minuten"), 10, "the armed tooltip")
            wait_for(lambda: not session.visible_windows(MAIN_WINDOW), 10, "arming to hide the main window")
            # A left click on the icon brings the main window back; the schedule runs on.
            tray.activate()
            session.wait_for_window(MAIN_WINDOW, 10)
            wait_for(lambda: seconds_left(tray), 10, "the seconds tooltip")

            session.wait_for_window(WARNING_WINDOW, UNTIL_WARNING)
            self.assertIn("Ausschalten...", session.accessible_texts(WARNING_WINDOW))
            self.assertEqual(session.power_requests(), [])

            wait_for(session.power_requests, 30, "the power-off request")
            wait_for(tooltip_is(tray, IDLE_TOOLTIP), 10, "the idle tooltip")
            wait_for(lambda: not session.visible_windows(WARNING_WINDOW), 10, "the warning window to close")
            time.sleep(2)
            self.assertEqual([(name, [bool(arg) for arg in args]) for name, args in session.power_requests()],
                             [("PowerOff", [False])])
            self.assert_program_running(session)

    def test_tray_icon_comes_back_with_its_state_when_the_panel_restarts(self):
        with DesktopSession(PROGRAM, "panel") as session:
            with open(session.settings_file, "w", encoding="cp1252", newline="\r\n") as file:
                file.write("[Modus]\nAusschalt-Modus=Ausschalten\n[Zeit]\nModus=Countdown\nCountdown=3\n")
            tray, _ = self.start(session)
            idle_picture = tray.icon_bytes(22)
            tray.click("Start")
            wait_for(tooltip_is(tray, "Restzeit: 3 Minuten"), 10, "the armed tooltip")
            wait_for(lambda: not session.visible_windows(MAIN_WINDOW), 10, "arming to hide the main window")

            session.restart_tray_host()
            tray = session.tray()
            self.assertEqual(tray.tooltip(), "Restzeit: 3 Minuten")
            self.assertNotEqual(tray.icon_bytes(22), idle_picture)
            self.assertEqual([entry[1] for entry in tray.menu_entries()], ["Öffnen", "Start", "Stop", "Beenden"])
            # The schedule runs on in the background; the window stays where the user left it.
            time.sleep(1)
            self.assertEqual(session.visible_windows(MAIN_WINDOW), [])

            tray.click("Stop")
            wait_for(tooltip_is(tray, IDLE_TOOLTIP), 10, "the idle tooltip")
            self.assertEqual(tray.icon_bytes(22), idle_picture)
            tray.click("Beenden")
            self.assertEqual(session.program.wait(30), 0)
            self.assertEqual(session.power_requests(), [])


if __name__ == "__main__":
    if len(sys.argv) < 2 or not os.path.isfile(sys.argv[1]):
        sys.exit(__doc__)
    PROGRAM = sys.argv[1]
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
