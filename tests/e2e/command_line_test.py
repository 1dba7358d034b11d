#!/usr/bin/python3
"""End-to-end tests of the command line and the notices before the action, against the real
program on a private desktop.

Usage: command_line_test.py PROGRAM [unittest arguments, e.g. CommandLineTest.test_notices]
"""
import os
import re
import sys
import unittest

from desktop_session import LOGIND, LOGIND_PATH, DesktopSession, wait_for

PROGRAM = None
MAIN_WINDOW = "Nachtwerk 3.0"
MESSAGE_BOX = "Nachtwerk"
IDLE_TOOLTIP = "Nachtwerk nicht aktiv"
NOTICE_TEXT = re.compile(r"Der Computer wird um \d\d:\d\d Uhr ausgeschaltet\.")
# For what a loaded machine does in a moment: a tooltip changing, a command answered.
SOON = 30
# A notice comes whole minutes after arming; a loaded machine may be a little late.
MINUTE_AND_SOME = 90


def settings_bytes(session):
    with open(session.settings_file, "rb") as file:
        return file.read()


def tooltip_is(tray, text):
    return lambda: tray.tooltip() == text


class CommandLineTest(unittest.TestCase):
    def assert_command(self, session, arguments, status, stdout=None, stderr=None):
        """Runs a second start with these arguments; stdout is compared whole, stderr must contain the text."""
        result = session.run_command(arguments)
        what = "nachtwerk %s gave %r" % (" ".join(arguments), result)
        self.assertEqual(result[0], status, what)
        if stdout is not None:
            self.assertEqual(result[1], stdout, what)
        if stderr is not None:
            self.assertIn(stderr, result[2], what)
        else:
            self.assertEqual(result[2], "", what)
        return result

    @staticmethod
    def missing_sound(session):
        return os.path.join(session.home, "Musik", "weg.wav")

    def test_commands_reach_the_running_program_and_bad_ones_change_nothing(self):
        with DesktopSession(PROGRAM, "command-line") as session:
            with open(session.settings_file, "w", encoding="cp1252", newline="\r\n") as file:
                file.write("[Optionen]\nSound=%s\n" % self.missing_sound(session))
            # The first start carries its command out itself and waits in the tray, no window shown.
            session.start_program(["--countdown", "5", "--aus", "--start"])
            tray = session.tray()
            wait_for(tooltip_is(tray, "Restzeit: 5 Minuten"), SOON, "the armed countdown's tooltip",
                     seen=tray.tooltip)
            self.assertEqual(session.visible_windows(MAIN_WINDOW), [])
            saved = settings_bytes(session)
            self.assertIn(b"Countdown=5", saved)

            bad = [
                (["--zeit", "25:00", "--start"], "Ungültige Uhrzeit „25:00“"),
                (["--zeit", "30.02.2027", "10:00", "--aus", "--start"], "Ungültiges Datum „30.02.2027“"),
                (["--countdown", "1440", "--start"], "Ungültige Minutenzahl „1440“"),
                (["--countdown", "0", "--start"], "Ungültige Minutenzahl „0“"),
                (["--spaeter", "fünf"], "Ungültige Minutenzahl „fünf“"),
                (["--gibtsnicht", "--start"], "Unbekannte Option „--gibtsnicht“"),
                (["--aus", "--standby", "--start"], "Nur eine Aktion ist möglich"),
                (["--programm", "fehlt.sh", "--start"], "Die Datei „fehlt.sh“ gibt es nicht"),
                (["--wecker", "fehlt.wav", "--start"], "Die Datei „fehlt.wav“ gibt es nicht"),
                (["--countdown"], "Der Option „--countdown“ fehlt ihr Wert"),
                (["--stop", "jetzt"], "Unerwartete Angabe „jetzt“"),
            ]
            for arguments, message in bad:
                with self.subTest(arguments=arguments):
                    self.assert_command(session, arguments, 2, stdout="", stderr=message)
                    self.assertEqual(settings_bytes(session), saved)
                    wait_for(tooltip_is(tray, "Restzeit: 5 Minuten"), SOON, "the tooltip at the notice", seen=tray.tooltip)

            self.assert_command(session, ["--status"], 0, stdout="Restzeit: 5 Minuten\n")
            # A postpone moves the running countdown on and saves nothing.
            self.assert_command(session, ["--spaeter", "3"], 0, stdout="")
            wait_for(tooltip_is(tray, "Restzeit: 8 Minuten"), SOON, "the postponed tooltip", seen=tray.tooltip)
            self.assertEqual(settings_bytes(session), saved)
            # A past moment arms nothing and leaves the running countdown as it was.
            self.assert_command(session, ["--zeit", "01.01.2020", "10:00", "--start"], 1,
                                stderr="Die Zeit liegt in der Vergangenheit.")
            self.assert_command(session, ["--status"], 0, stdout="Restzeit: 8 Minuten\n")
            self.assertEqual(settings_bytes(session), saved)
            # A sound the alarm cannot play arms nothing either, and says why: a
            # FIFO given by the command line's own check, the saved sound that
            # is gone by the check at arming.
            fifo = os.path.join(session.home, "Röhre.wav")
            os.mkfifo(fifo)
            self.assert_command(session, ["--wecker", fifo, "--start"], 2, stdout="",
                                stderr="„%s“ ist keine gewöhnliche Datei" % fifo)
            self.assert_command(session, ["--wecker", "--countdown", "5", "--start"], 1, stdout="",
                                stderr="Die Sounddatei „%s“ gibt es nicht." % self.missing_sound(session))
            self.assert_command(session, ["--status"], 0, stdout="Restzeit: 8 Minuten\n")
            self.assertEqual(settings_bytes(session), saved)

            self.assert_command(session, ["--stop"], 0, stdout="")
            wait_for(tooltip_is(tray, IDLE_TOOLTIP), SOON, "the idle tooltip", seen=tray.tooltip)
            self.assert_command(session, ["--status"], 1, stdout=IDLE_TOOLTIP + "\n")
            self.assert_command(session, ["--spaeter", "5"], 1, stdout="", stderr="kein Zeitpunkt gestartet")

            self.assert_command(session, ["--countdown", "1", "--aus", "--start", "--status"], 0,
                                stdout="Restzeit: 1 Minuten\n")
            self.assertIn(b"Countdown=1", settings_bytes(session))
            self.assert_command(session, ["--status"], 0)
            self.assert_command(session, ["--stop"], 0)
            wait_for(tooltip_is(tray, IDLE_TOOLTIP), SOON, "the idle tooltip", seen=tray.tooltip)

            # Values alone show the main window with them; --help and --version answer at once.
            self.assert_command(session, ["--taeglich", "7:30"], 0, stdout="")
            session.wait_for_window(MAIN_WINDOW)
            self.assertIn("--spaeter MINUTEN", self.assert_command(session, ["--help"], 0)[1])
            self.assert_command(session, ["--version"], 0, stdout="Nachtwerk 3.0\n")

            # The system's check comes first, as for the tray's Start; its answer goes to the caller.
            logind = session.system_bus.get_object(LOGIND, LOGIND_PATH)
            logind.AddMethod("org.freedesktop.login1.Manager", "CanHibernate", "", "s", "ret = 'na'",
                             dbus_interface="org.freedesktop.DBus.Mock")
            self.assert_command(session, ["--ruhezustand", "--countdown", "5", "--start", "--status"], 1,
                                stdout=IDLE_TOOLTIP + "\n",
                                stderr="Der Ruhezustand ist auf diesem Computer nicht verfügbar.")
            self.assertEqual(session.visible_windows(MESSAGE_BOX), [])

            # No notification service runs on this desktop: the moment of the 1-minute notice
            # passes, and the program goes on answering and counting.
            self.assert_command(session, ["--countdown", "2", "--aus", "--start"], 0)
            wait_for(lambda: (tray.tooltip() or "").endswith("Sekunden"), MINUTE_AND_SOME,
                     "the last minute's tooltip", seen=tray.tooltip)
            self.assert_command(session, ["--status"], 0, stderr=None)
            self.assert_command(session, ["--stop"], 0)

            self.assertIsNone(session.program.poll(), "the running program ended")
            self.assertEqual(session.power_requests(), [])

    def test_notices_postpone_and_stop_the_countdown(self):
        with DesktopSession(PROGRAM, "notices") as session:
            session.start_notification_service()
            session.start_program(["--countdown", "6", "--aus", "--start"])
            tray = session.tray()
            wait_for(tooltip_is(tray, "Restzeit: 6 Minuten"), SOON, "the armed countdown's tooltip",
                     seen=tray.tooltip)

            # Five minutes before the moment: one notice with its two buttons.
            first = wait_for(lambda: session.notification_calls("Notify"), MINUTE_AND_SOME,
                             "the 5-minute notice")
            self.assertEqual(len(first), 1)
            app_name, replaces, icon, summary, body, actions, _, _ = first[0]
            self.assertEqual((str(app_name), int(replaces), str(icon), str(summary)),
                             ("Nachtwerk", 0, "nachtwerk", "Nachtwerk"))
            self.assertRegex(str(body), NOTICE_TEXT)
            self.assertEqual([str(action) for action in actions], ["stop", "Stop", "later", "5 Minuten später"])
            wait_for(tooltip_is(tray, "Restzeit: 5 Minuten"), SOON, "the tooltip at the notice", seen=tray.tooltip)

            # "5 Minuten später": five more minutes, and the notice leaves the screen.
            session.invoke_notification_action(1, "later")
            wait_for(tooltip_is(tray, "Restzeit: 10 Minuten"), SOON, "the postponed tooltip", seen=tray.tooltip)
            wait_for(lambda: session.notification_calls("CloseNotification"), SOON, "the notice withdrawn")
            self.assertEqual(int(session.notification_calls("CloseNotification")[0][0]), 1)

            # The notices follow the new moment: five minutes before it comes the next one.
            notices = wait_for(lambda: session.notification_calls("Notify")[1:], 5 * 60 + MINUTE_AND_SOME,
                               "the notice before the postponed moment")
            self.assertRegex(str(notices[0][4]), NOTICE_TEXT)
            self.assertNotEqual(str(notices[0][4]), str(body))
            session.invoke_notification_action(2, "stop")
            wait_for(tooltip_is(tray, IDLE_TOOLTIP), SOON, "the stopped schedule's tooltip", seen=tray.tooltip)
            wait_for(lambda: len(session.notification_calls("CloseNotification")) == 2, SOON,
                     "the second notice withdrawn")

            self.assert_command(session, ["--status"], 1, stdout=IDLE_TOOLTIP + "\n")
            self.assertEqual(session.power_requests(), [])


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    PROGRAM = sys.argv[1]
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
