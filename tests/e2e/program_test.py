#!/usr/bin/python3
"""End-to-end tests of the real program on a private desktop.

Usage: program_test.py PROGRAM [unittest arguments, e.g. ProgramTest.test_cancel]
"""
import os
import re
import sys
import time
import unittest

from desktop_session import LOGIND, LOGIND_PATH, DesktopSession, wait_for

PROGRAM = None
MAIN_WINDOW = "Nachtwerk 3.0"
WARNING_WINDOW = "EndeForm"
IDLE_TOOLTIP = "Nachtwerk nicht aktiv"
ONE_MINUTE_TOOLTIP = "Restzeit: 1 Minuten"
SECONDS_TOOLTIP = re.compile(r"Restzeit: (\d+) Sekunden")
DATE = re.compile(r"\d\d\.\d\d\.\d{4}")
# Long enough for a loaded machine; the countdown itself takes 60 s.
UNTIL_WARNING = 120
# For what a loaded machine does in a moment: a window going, a tooltip changing.
SOON = 30
# The program's message boxes carry its bare name.
MESSAGE_BOX = "Nachtwerk"
# How soon a refusal must be on screen.
TOLD_WITHIN = 3


def tooltip_is(tray, text):
    return lambda: tray.tooltip() == text


def seconds_in(tooltip):
    """The seconds a tooltip of the last minute counts, or None for any other text."""
    shown = SECONDS_TOOLTIP.fullmatch(tooltip)
    return int(shown.group(1)) if shown else None


def seconds_left(tray):
    return seconds_in(tray.tooltip())


def tooltips_since(tray, moment):
    """The texts the tray icon showed from that monotonic moment on, each change once."""
    texts = []
    for _, text in tray.tooltip_history(since=moment):
        if not texts or texts[-1] != text:
            texts.append(text)
    return texts


def wait_for_tooltip_shown(tray, moment, text, timeout=SOON):
    """Waits until the icon has shown text since the moment, however briefly."""
    return wait_for(lambda: text in tooltips_since(tray, moment), timeout, "the tooltip " + text,
                    seen=lambda: tooltips_since(tray, moment))


def replace_logind_method(session, member, in_signature, out_signature, code):
    """From now on the mock logind answers member with the Python code (which may set ret)."""
    logind = session.system_bus.get_object(LOGIND, LOGIND_PATH)
    logind.AddMethod("org.freedesktop.login1.Manager", member, in_signature, out_signature, code,
                     dbus_interface="org.freedesktop.DBus.Mock")


def wait_for_message_box(session, since, what):
    """Waits for the program's message box and returns how long after the moment it was seen."""
    wait_for(lambda: session.visible_windows(MESSAGE_BOX), SOON, what)
    return time.monotonic() - since


def focused_control(session, title):
    """(role, name, text) of the control with the keyboard focus in the program's active window, or None."""
    nodes = session.accessible_nodes(title)
    if "active" not in nodes[0].states:
        return None
    for node in nodes[1:]:
        if "focused" in node.states:
            return node.role, node.name, node.text
    return None


def is_date_field(control):
    return control is not None and control[0] == "spin button" and DATE.fullmatch(control[2] or "") is not None


def is_checked(session, title, role, name):
    return any(node.role == role and node.name == name and "checked" in node.states
               for node in session.accessible_nodes(title))


class ProgramTest(unittest.TestCase):
    def start(self, session):
        session.start_program()
        tray = session.tray()
        main_window = session.wait_for_window(MAIN_WINDOW)
        # Started now, the reader is at hand when a grace period leaves no time.
        session.prepare_accessible_texts()
        return tray, main_window

    def assert_program_running(self, session):
        self.assertIsNone(session.program.poll(), "the program ended:\n" + session.program_output())

    def assert_one_minute_counted_down(self, texts, then):
        """texts shown from arming a one-minute countdown on: the minute, the seconds falling, then the text then."""
        self.assertGreaterEqual(len(texts), 3, texts)
        self.assertEqual(texts[0], ONE_MINUTE_TOOLTIP, texts)
        self.assertEqual(texts[-1], then, texts)
        seconds = [seconds_in(text) for text in texts[1:-1]]
        self.assertNotIn(None, seconds, texts)
        # When the seconds tick of the last moment comes before the minutes
        # tick, the counter has wrapped and shows 60 once more.
        if len(seconds) > 1 and seconds[-1] == 60:
            seconds.pop()
        self.assertTrue(all(1 <= second <= 59 for second in seconds), texts)
        self.assertEqual(seconds, sorted(set(seconds), reverse=True), "the seconds do not count down: %s" % texts)

    def test_countdown_armed_from_the_keyboard_and_cancelled_runs_no_action(self):
        with DesktopSession(PROGRAM, "cancel") as session:
            tray, main_window = self.start(session)
            idle_picture = tray.icon_bytes(22)
            self.assertEqual(tray.tooltip(), "Nachtwerk")

            session.xdotool("windowactivate", "--sync", main_window)
            # Keys sent before the program itself has put the focus on its
            # first control, the date field, go astray.
            wait_for(lambda: is_date_field(focused_control(session, MAIN_WINDOW)), SOON,
                     "the date field to have the focus", seen=lambda: focused_control(session, MAIN_WINDOW))
            # The last stop in the focus order is the chosen mode, "Zeit"; the
            # arrow keys go on to the right through "tägl." to "Countdown" and
            # choose it (the buttons stand in a row, so Down finds none).
            # The action is "Aus" already, the default of a missing settings file.
            session.keys("shift+Tab", "Right", "Right")
            wait_for(lambda: is_checked(session, MAIN_WINDOW, "radio button", "Countdown"), SOON,
                     "the mode Countdown to be chosen", seen=lambda: focused_control(session, MAIN_WINDOW))
            # Round to the first control, which is now the minutes field.
            session.keys("Tab", "ctrl+a")
            session.type_text("1")
            wait_for(lambda: focused_control(session, MAIN_WINDOW) == ("spin button", "Countdown", "1"), SOON,
                     "the minutes field to have the focus and read 1", seen=lambda: focused_control(session, MAIN_WINDOW))
            armed_at = time.monotonic()
            session.keys("Return")

            wait_for_tooltip_shown(tray, armed_at, ONE_MINUTE_TOOLTIP)
            # The armed picture stays until 55 seconds are left.
            armed_picture = tray.icon_bytes(22)
            self.assertNotEqual(armed_picture, idle_picture)
            wait_for(lambda: not session.visible_windows(MAIN_WINDOW), SOON, "arming to hide the main window")

            # From 55 seconds left the picture counts down the last minute.
            wait_for(lambda: (seconds_left(tray) or 60) <= 50, 60, "the tooltip to show 50 seconds left or fewer",
                     seen=tray.tooltip)
            self.assertNotEqual(tray.icon_bytes(22), armed_picture)

            warning = session.wait_for_window(WARNING_WINDOW, UNTIL_WARNING)
            seen_at = time.monotonic()
            # All of this within the five seconds of grace: the texts first,
            # since Esc hides them, then Esc.
            texts = session.accessible_texts(WARNING_WINDOW)
            session.xdotool("windowactivate", "--sync", warning)
            session.keys("Escape")
            escape_after = time.monotonic() - seen_at
            self.assertIn("Ausschalten...", texts)

            wait_for(lambda: not session.visible_windows(WARNING_WINDOW), SOON, "the warning window to close")
            wait_for(tooltip_is(tray, IDLE_TOOLTIP), SOON, "the idle tooltip", seen=tray.tooltip)
            self.assertEqual(tray.icon_bytes(22), idle_picture)
            # Nothing new while the warning window was shown; idle after the cancel.
            self.assert_one_minute_counted_down(tooltips_since(tray, armed_at), IDLE_TOOLTIP)
            with open(session.settings_file, encoding="cp1252") as file:
                settings = file.read()
            self.assertIn("Ausschalt-Modus=Ausschalten", settings)
            self.assertIn("Modus=Countdown", settings)

            # Well past the end of the cancelled grace period.
            time.sleep(7)
            self.assertEqual(session.power_requests(), [],
                             "Esc went %.1f s after the warning window was seen" % escape_after)
            self.assert_program_running(session)

            tray.click("Beenden")
            self.assertEqual(session.program.wait(60), 0)
            wait_for(lambda: not session.tray_items(), SOON, "the tray icon to go", seen=session.tray_items)

    def test_power_off_when_the_grace_period_ends(self):
        with DesktopSession(PROGRAM, "poweroff") as session:
            with open(session.settings_file, "w", encoding="cp1252", newline="\r\n") as file:
                file.write("[Modus]\nAusschalt-Modus=Ausschalten\n[Zeit]\nModus=Countdown\nCountdown=1\n")
            tray, _ = self.start(session)
            self.assertEqual([entry[1] for entry in tray.menu_entries()], ["Öffnen", "Start", "Stop", "Beenden"])

            armed_at = time.monotonic()
            tray.click("Start")
            wait_for_tooltip_shown(tray, armed_at, ONE_MINUTE_TOOLTIP)
            wait_for(lambda: not session.visible_windows(MAIN_WINDOW), SOON, "arming to hide the main window")
            # A left click on the icon brings the main window back; the schedule runs on.
            tray.activate()
            session.wait_for_window(MAIN_WINDOW, SOON)

            session.wait_for_window(WARNING_WINDOW, UNTIL_WARNING)
            self.assertEqual(session.power_requests(), [], "a power request before the grace period ended")
            self.assertIn("Ausschalten...", session.accessible_texts(WARNING_WINDOW))

            wait_for(session.power_requests, 60, "the power-off request")
            wait_for(tooltip_is(tray, IDLE_TOOLTIP), SOON, "the idle tooltip", seen=tray.tooltip)
            wait_for(lambda: not session.visible_windows(WARNING_WINDOW), SOON, "the warning window to close")
            self.assert_one_minute_counted_down(tooltips_since(tray, armed_at), IDLE_TOOLTIP)
            # No second request comes after the first.
            time.sleep(2)
            self.assertEqual([(name, [bool(arg) for arg in args]) for name, args in session.power_requests()],
                             [("PowerOff", [False])])
            self.assert_program_running(session)

    def test_refused_power_off_is_told_with_the_tray_idle(self):
        with DesktopSession(PROGRAM, "refused") as session:
            with open(session.settings_file, "w", encoding="cp1252", newline="\r\n") as file:
                file.write("[Modus]\nAusschalt-Modus=Ausschalten\n[Zeit]\nModus=Countdown\nCountdown=1\n")
            replace_logind_method(session, "PowerOff", "b", "",
                                  "raise dbus.exceptions.DBusException('Access denied', "
                                  "name='org.freedesktop.DBus.Error.AccessDenied')")
            tray, _ = self.start(session)
            tray.click("Start")
            wait_for(tooltip_is(tray, ONE_MINUTE_TOOLTIP), SOON, "the armed tooltip", seen=tray.tooltip)

            session.wait_for_window(WARNING_WINDOW, UNTIL_WARNING)
            wait_for(session.power_requests, 60, "the power-off request", interval=0.05)
            requested_at = time.monotonic()
            told_after = wait_for_message_box(session, requested_at, "the message about the refused power-off")
            self.assertLessEqual(told_after, TOLD_WITHIN)
            self.assertEqual(session.visible_windows(WARNING_WINDOW), [])
            wait_for(tooltip_is(tray, IDLE_TOOLTIP), SOON, "the idle tooltip", seen=tray.tooltip)
            texts = session.accessible_texts(MESSAGE_BOX)
            self.assertTrue(any("Der Computer konnte nicht ausgeschaltet werden." in text and "Access denied" in text
                                for text in texts), texts)

            # The message stays until it is closed; the program goes on idle.
            time.sleep(2)
            self.assertTrue(session.visible_windows(MESSAGE_BOX))
            session.xdotool("windowactivate", "--sync", session.visible_windows(MESSAGE_BOX)[0])
            session.keys("Return")
            wait_for(lambda: not session.visible_windows(MESSAGE_BOX), SOON, "the message to close")
            self.assertEqual(tray.tooltip(), IDLE_TOOLTIP)
            self.assertEqual([name for name, _ in session.power_requests()], ["PowerOff"])
            self.assert_program_running(session)

    def test_hibernation_that_is_not_available_arms_nothing(self):
        with DesktopSession(PROGRAM, "unavailable") as session:
            with open(session.settings_file, "w", encoding="cp1252", newline="\r\n") as file:
                file.write("[Modus]\nAusschalt-Modus=Ruhezustand\n[Zeit]\nModus=Countdown\nCountdown=1\n")
            replace_logind_method(session, "CanHibernate", "", "s", "ret = 'na'")
            tray, main_window = self.start(session)
            tooltip_before = tray.tooltip()
            session.xdotool("windowactivate", "--sync", main_window)
            wait_for(lambda: is_checked(session, MAIN_WINDOW, "radio button", "Ruhezust."), SOON,
                     "the action Ruhezust. to be chosen")

            pressed_at = time.monotonic()
            tray.click("Start")
            told_after = wait_for_message_box(session, pressed_at, "the message about hibernation")
            self.assertLessEqual(told_after, TOLD_WITHIN)
            texts = session.accessible_texts(MESSAGE_BOX)
            self.assertIn("Der Ruhezustand ist auf diesem Computer nicht verfügbar.", texts)

            session.xdotool("windowactivate", "--sync", session.visible_windows(MESSAGE_BOX)[0])
            session.keys("Return")
            wait_for(lambda: not session.visible_windows(MESSAGE_BOX), SOON, "the message to close")
            # Nothing armed: the window stays open and the tray never counted.
            time.sleep(2)
            self.assertTrue(session.visible_windows(MAIN_WINDOW))
            self.assertEqual(tooltips_since(tray, pressed_at - 1)[-1:], [tooltip_before])
            self.assertNotIn(ONE_MINUTE_TOOLTIP, tooltips_since(tray, pressed_at - 1))
            self.assertEqual(session.power_requests(), [])
            self.assert_program_running(session)

    def close_message_box(self, session):
        session.xdotool("windowactivate", "--sync", session.visible_windows(MESSAGE_BOX)[0])
        session.keys("Return")
        wait_for(lambda: not session.visible_windows(MESSAGE_BOX), SOON, "the message to close")

    def test_the_default_program_that_is_not_there_arms_nothing_and_says_so(self):
        with DesktopSession(PROGRAM, "no-program") as session:
            # "Programm" chosen, with the settings file's default program C:\Windows\NOTEPAD.EXE.
            with open(session.settings_file, "w", encoding="cp1252", newline="\r\n") as file:
                file.write("[Modus]\nAusschalt-Modus=Programm\n[Zeit]\nModus=Countdown\nCountdown=1\n")
            tray, main_window = self.start(session)
            tooltip_before = tray.tooltip()
            session.xdotool("windowactivate", "--sync", main_window)
            wait_for(lambda: is_checked(session, MAIN_WINDOW, "radio button", "Programm"), SOON,
                     "the action Programm to be chosen")
            saved_before = open(session.settings_file, "rb").read()

            pressed_at = time.monotonic()
            session.keys("Return")  # OK
            wait_for_message_box(session, pressed_at, "the message about the program")
            self.assertIn("Das Programm „C:\\Windows\\NOTEPAD.EXE“ gibt es nicht.", session.accessible_texts(MESSAGE_BOX))
            # While it is open, nothing looks armed.
            self.assertEqual(tray.tooltip(), tooltip_before)
            self.assertTrue(session.visible_windows(MAIN_WINDOW))
            self.close_message_box(session)

            time.sleep(2)
            self.assertTrue(session.visible_windows(MAIN_WINDOW))
            self.assertEqual(tooltips_since(tray, pressed_at - 1)[-1:], [tooltip_before])
            self.assertNotIn(ONE_MINUTE_TOOLTIP, tooltips_since(tray, pressed_at - 1))
            self.assertEqual(open(session.settings_file, "rb").read(), saved_before)
            self.assert_program_running(session)

    def test_a_program_removed_after_arming_is_told_at_the_moment(self):
        with DesktopSession(PROGRAM, "removed-program") as session:
            program = os.path.join(session.home, "Programme", "Sicherung für Anna.sh")
            started = os.path.join(session.folder, "started")
            os.makedirs(os.path.dirname(program))
            with open(program, "w") as file:
                file.write("#!/bin/sh\ntouch '%s'\n" % started)
            os.chmod(program, 0o755)
            with open(session.settings_file, "w", encoding="cp1252", newline="\r\n") as file:
                file.write("[Modus]\nAusschalt-Modus=Programm\n[Zeit]\nModus=Countdown\nCountdown=1\n"
                           "[Optionen]\nProgramm=%s\n" % program)
            tray, _ = self.start(session)
            tray.click("Start")
            wait_for(tooltip_is(tray, ONE_MINUTE_TOOLTIP), SOON, "the armed tooltip", seen=tray.tooltip)
            os.remove(program)

            session.wait_for_window(WARNING_WINDOW, UNTIL_WARNING)
            self.assertIn("Externes Programm wird gestartet...", session.accessible_texts(WARNING_WINDOW))
            wait_for(lambda: not session.visible_windows(WARNING_WINDOW), 60, "the end of the grace period")
            told_after = wait_for_message_box(session, time.monotonic(), "the message about the program")
            self.assertLessEqual(told_after, TOLD_WITHIN)
            wait_for(tooltip_is(tray, IDLE_TOOLTIP), SOON, "the idle tooltip", seen=tray.tooltip)
            texts = session.accessible_texts(MESSAGE_BOX)
            self.assertTrue(any("Das Programm konnte nicht gestartet werden." in text and
                                "„%s“ gibt es nicht." % program in text for text in texts), texts)
            self.close_message_box(session)
            self.assertFalse(os.path.exists(started))
            self.assertEqual(session.power_requests(), [])
            self.assert_program_running(session)

    def test_tray_icon_comes_back_with_its_state_when_the_panel_restarts(self):
        with DesktopSession(PROGRAM, "panel") as session:
            with open(session.settings_file, "w", encoding="cp1252", newline="\r\n") as file:
                file.write("[Modus]\nAusschalt-Modus=Ausschalten\n[Zeit]\nModus=Countdown\nCountdown=3\n")
            tray, _ = self.start(session)
            idle_picture = tray.icon_bytes(22)
            tray.click("Start")
            wait_for(tooltip_is(tray, "Restzeit: 3 Minuten"), SOON, "the armed tooltip", seen=tray.tooltip)
            wait_for(lambda: not session.visible_windows(MAIN_WINDOW), SOON, "arming to hide the main window")

            session.restart_tray_host()
            tray = session.tray()
            self.assertEqual(tray.tooltip(), "Restzeit: 3 Minuten")
            self.assertNotEqual(tray.icon_bytes(22), idle_picture)
            self.assertEqual([entry[1] for entry in tray.menu_entries()], ["Öffnen", "Start", "Stop", "Beenden"])
            # The schedule runs on in the background, and the main window is
            # on screen, as after the notification area was re-created.
            session.wait_for_window(MAIN_WINDOW, SOON)
            self.assertEqual(tray.tooltip(), "Restzeit: 3 Minuten")

            tray.click("Stop")
            wait_for(tooltip_is(tray, IDLE_TOOLTIP), SOON, "the idle tooltip", seen=tray.tooltip)
            self.assertEqual(tray.icon_bytes(22), idle_picture)
            tray.click("Beenden")
            self.assertEqual(session.program.wait(60), 0)
            self.assertEqual(session.power_requests(), [])

    def test_a_bad_number_in_the_settings_costs_neither_the_sound_nor_the_program(self):
        with DesktopSession(PROGRAM, "badnumber") as session:
            # Both are there: arming checks the sound it will play.
            sound = os.path.join(session.home, "Musik", "wach auf.wav")
            program = os.path.join(session.home, "Programme", "Wecker für Anna.sh")
            for path in (sound, program):
                os.makedirs(os.path.dirname(path), exist_ok=True)
                open(path, "w").close()
            with open(session.settings_file, "w", encoding="cp1252", newline="\r\n") as file:
                file.write("; Annas Einstellungen\n[Modus]\nAusschalt-Modus=Wecker\n[Zeit]\nModus=Countdown\n"
                           "Counter=6O\n[Optionen]\nSound=%s\nProgramm=%s\n" % (sound, program))
            session.start_program()
            # The error box of the load, under the program's title, comes
            # while the windows are made, before the tray icon.
            box = session.wait_for_window("Nachtwerk")
            self.assertIn("'6O' ist kein gültiger Integerwert.", session.accessible_texts("Nachtwerk"))
            session.xdotool("windowactivate", "--sync", box)
            session.keys("Return")
            wait_for(lambda: not session.visible_windows("Nachtwerk"), SOON, "the error box to close")
            session.wait_for_window(MAIN_WINDOW)
            tray = session.tray()

            tray.click("Start")
            wait_for(tooltip_is(tray, ONE_MINUTE_TOOLTIP), SOON, "the armed tooltip", seen=tray.tooltip)
            with open(session.settings_file, encoding="cp1252", newline="") as file:
                settings = file.read()
            self.assertIn("\r\nSound=%s\r\n" % sound, settings)
            self.assertIn("\r\nProgramm=%s\r\n" % program, settings)
            self.assertIn("Ausschalt-Modus=Wecker\r\n", settings)
            self.assertIn("; Annas Einstellungen\r\n", settings)
            self.assertNotIn("Label7", settings)

            tray.click("Stop")
            wait_for(tooltip_is(tray, IDLE_TOOLTIP), SOON, "the idle tooltip", seen=tray.tooltip)
            tray.click("Beenden")
            self.assertEqual(session.program.wait(60), 0)


if __name__ == "__main__":
    if len(sys.argv) < 2 or not os.path.isfile(sys.argv[1]):
        sys.exit(__doc__)
    PROGRAM = sys.argv[1]
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
