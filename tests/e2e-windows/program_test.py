#!/usr/bin/python3
"""End-to-end tests of the real Nachtwerk.exe under wine64 on a private desktop.

Usage: program_test.py NACHTWERK.EXE [unittest arguments, e.g. ProgramTest.test_power_off_ends_the_prefix]
"""
import os
import re
import signal
import sys
import time
import unittest

from wine_session import WineSession, wait_for

PROGRAM = None
MAIN_WINDOW = "Nachtwerk 3.0"
MESSAGE_BOX = "Nachtwerk"
WARNING_WINDOW = "EndeForm"
# The warning window, 382 x 240, centred on the 1024 x 768 screen of the session.
WARNING_GEOMETRY = ((1024 - 382) // 2, (768 - 240) // 2, 382, 240)
ABBRECHEN = (147 + 89 // 2, 200 + 25 // 2)
# The open-folder picture in the main window, whose frame wine draws: its client area begins at 3, 19.
IMAGE1 = (3 + 2 + 70 + 10, 19 + 69 + 40 + 8)
DATE_FIELD = (3 + 5 + 2, 19 + 42 + 2, 3 + 5 + 60, 19 + 42 + 19)
INFO_BUTTON = (3 + 59 + 12, 19 + 157 + 12)
ABOUT_WINDOW = "Info"
# wine starts slowly on a loaded machine; the countdown itself takes 60 s.
UNTIL_STARTED = 120
UNTIL_WARNING = 120
SOON = 30

POWER_OFF_SETTINGS = ("[Modus]\nAusschalt-Modus=Ausschalten\n[Zeit]\nModus=Countdown\nStunde=7\nMinute=30\n"
                      "Countdown=1\n[Optionen]\nSound=notify.wav\nProgramm=C:\\Programme\\J\u00fcrgen\\Wecker.exe\n")
# What the save at arming leaves: the layout of the file it found, code page 1252, CR LF.
SAVED_POWER_OFF_SETTINGS = re.compile(
    rb"\[Modus\]\r\nAusschalt-Modus=Ausschalten\r\n\[Zeit\]\r\nModus=Countdown\r\nStunde=\d{1,2}\r\n"
    rb"Minute=\d{1,2}\r\nCountdown=1\r\n\[Optionen\]\r\nSound=notify\.wav\r\n"
    rb"Programm=C:\\Programme\\J\xfcrgen\\Wecker\.exe\r\n\Z")


def write_settings(session, text):
    with open(session.settings_file, "w", encoding="cp1252", newline="\r\n") as file:
        file.write(text)


def file_dialogs(session):
    return session.visible_windows("Open") + session.visible_windows("\u00d6ffnen")


def tray_picture(session, tray):
    """Which of the program's pictures wine's tray window shows: "idle" (green), "armed" (red) or None."""
    pixels = session.window_pixels(tray)
    red = green = 0
    for offset in range(0, len(pixels) - 2, 3):
        r, g, b = pixels[offset], pixels[offset + 1], pixels[offset + 2]
        red += r > 170 and g < 100 and b < 100
        green += g > 140 and r < 120 and b < 120
    if red > 20 and green < 5:
        return "armed"
    if green > 20 and red < 5:
        return "idle"
    return None


def red_pixels(session, window, left, top, right, bottom):
    """How many strongly red pixels the window shows in the rectangle."""
    pixels = session.window_pixels(window)
    width = session.geometry(window)[2]
    count = 0
    for y in range(top, bottom):
        for x in range(left, right):
            r, g, b = pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]
            count += r > 200 and g < 90 and b < 90
    return count


def wait_for_balloon(session, before, timeout):
    """The tray icon's balloon: a window that wine maps beside its tray window."""
    def balloons():
        return [window for window in session.mapped_windows() - before
                if session.geometry(window)[2] > 100 and session.geometry(window)[3] > 30]
    return wait_for(balloons, timeout, "the notice as the tray icon's balloon", interval=0.5)[0]


def read_settings(session):
    with open(session.settings_file, "rb") as file:
        return file.read()


class ProgramTest(unittest.TestCase):
    def start(self, session):
        session.start_program()
        main_window = session.wait_for_window(MAIN_WINDOW, UNTIL_STARTED)
        # First shown with its outer top left corner here, not centred.
        self.assertEqual(session.geometry(main_window)[:2], (727, 119))
        session.activate(main_window, SOON)
        return main_window

    def wait_for_warning(self, session, armed_at):
        warning = session.wait_for_window(WARNING_WINDOW, UNTIL_WARNING)
        mapped_after = time.monotonic() - armed_at
        self.assertGreater(mapped_after, 55, "the warning window came %.1f s after arming" % mapped_after)
        self.assertEqual(session.geometry(warning), WARNING_GEOMETRY)
        return warning

    def test_countdown_armed_from_the_keyboard_cancelled_with_the_file_dialog_open(self):
        with WineSession(PROGRAM, "cancel") as session:
            self.start(session)
            # The last stop in the focus order is the chosen mode, "Zeit"; the
            # arrow keys go on to the right through "tägl." to "Countdown" and
            # choose it. Round to the first control, now the minutes field.
            # The action is "Aus" already, the default of a missing settings file.
            session.keys("shift+Tab", "Right", "Right", "Tab", "ctrl+a")
            session.type_text("1")
            time.sleep(0.5)
            armed_at = time.monotonic()
            session.keys("Return")
            wait_for(lambda: not session.visible_windows(MAIN_WINDOW), SOON, "arming to hide the main window")
            saved = read_settings(session).decode("cp1252")
            for line in ("Ausschalt-Modus=Ausschalten\r\n", "Modus=Countdown\r\n", "Countdown=1\r\n"):
                self.assertIn(line, saved)
            # Changed behind the program's back: "Abbrechen" loads the file again.
            write_settings(session, saved.replace("\r\n", "\n").replace("Countdown=1\n", "Countdown=7\n"))

            # A second start hands over to the running program, which shows its main window, and ends.
            second = session.start_program("second-start")
            self.assertEqual(second.wait(UNTIL_STARTED), 0)
            main_window = session.wait_for_window(MAIN_WINDOW, SOON)
            # The program asks for the focus; openbox does not move it without user input.
            session.xdotool("windowactivate", "--sync", main_window)
            # The open-folder picture opens the file dialog, still open when the schedule fires.
            session.click(main_window, *IMAGE1)
            wait_for(lambda: file_dialogs(session), SOON, "the file dialog")

            warning = self.wait_for_warning(session, armed_at)
            # The warning closes the dialog as cancelled and hides the main window.
            wait_for(lambda: not file_dialogs(session), SOON, "the warning to close the file dialog")
            wait_for(lambda: not session.visible_windows(MAIN_WINDOW), SOON, "the warning to hide the main window")
            # The red seconds count down: the window's pixels change within the five seconds.
            first = session.window_pixels(warning)
            wait_for(lambda: session.window_pixels(warning) != first, 4, "the seconds to count down")
            session.click(warning, *ABBRECHEN)
            wait_for(lambda: not session.visible_windows(WARNING_WINDOW), SOON, "the warning window to close")

            # Well past the end of the cancelled grace period: the prefix lives on.
            time.sleep(7)
            self.assertTrue(session.program_processes(), "the program ended although the warning was cancelled")
            self.assertIsNone(session.program.poll())

            session.start_program("third-start").wait(UNTIL_STARTED)
            main_window = session.wait_for_window(MAIN_WINDOW, SOON)
            session.activate(main_window, SOON)
            # Arming again saves what the cancel loaded, the cancelled dialog having changed nothing.
            session.keys("Return")
            wait_for(lambda: b"Countdown=7\r\n" in read_settings(session), SOON,
                     "the reloaded countdown minutes to be saved", interval=0.5)
            self.assertIn(b"Sound=notify.wav\r\n", read_settings(session))
            wait_for(lambda: not session.visible_windows(MAIN_WINDOW), SOON, "arming to hide the main window")

            # Closing the main window ends the program at once, armed as it is.
            session.start_program("fourth-start").wait(UNTIL_STARTED)
            main_window = session.wait_for_window(MAIN_WINDOW, SOON)
            session.activate(main_window, SOON)
            session.keys("alt+F4")
            self.assertEqual(session.program.wait(SOON), 0)
            wait_for(lambda: not session.program_processes(), SOON, "the program to end")

    def test_the_date_is_red_and_tab_in_the_about_text_moves_on_to_ok(self):
        with WineSession(PROGRAM, "looks") as session:
            main_window = self.start(session)
            # The date field of "Ausschalt-Zeit", in the client area that begins at 3, 19.
            wait_for(lambda: red_pixels(session, main_window, *DATE_FIELD) > 20, SOON, "the date in red")
            session.click(main_window, *INFO_BUTTON)
            about = session.wait_for_window(ABOUT_WINDOW, SOON)
            session.activate(about, SOON)
            # The text has the focus; Tab moves on to OK, whose Return closes the window.
            session.keys("Tab", "Return")
            wait_for(lambda: not session.visible_windows(ABOUT_WINDOW), SOON, "OK to close the about window")

    def test_the_five_minute_notice_is_the_tray_balloon_and_stop_withdraws_it(self):
        with WineSession(PROGRAM, "notice") as session:
            write_settings(session, POWER_OFF_SETTINGS.replace("Countdown=1", "Countdown=6"))
            self.start(session)
            armed_at = time.monotonic()
            session.keys("Return")
            wait_for(lambda: not session.visible_windows(MAIN_WINDOW), SOON, "arming to hide the main window")
            tray = session.wait_for_window("Wine System Tray", SOON)
            before = session.mapped_windows()
            balloon = wait_for_balloon(session, before, UNTIL_WARNING)
            appeared_at = time.monotonic()
            shown_after = appeared_at - armed_at
            self.assertGreater(shown_after, 55, "the 5-minute notice came %.1f s after arming" % shown_after)
            # "Stop" in the icon's menu, the third of four entries, withdraws it.
            session.xdotool("mousemove", "--window", tray, 9, 10)
            menu = session.open_tray_menu()
            _, _, width, height = session.geometry(menu)
            session.click(menu, width // 2, height * 5 // 8)
            wait_for(lambda: balloon not in session.mapped_windows(), SOON, "Stop to withdraw the notice")
            # wine's balloon leaves by itself after 10 s: it must have gone before that.
            self.assertLess(time.monotonic() - appeared_at, 9, "the notice stayed after Stop")
            self.assertIsNone(session.program.poll())

    def test_an_alarm_that_cannot_wake_the_computer_is_armed_and_says_so_in_a_balloon(self):
        with WineSession(PROGRAM, "wake") as session:
            # wine sets a waitable timer but cannot resume the computer by it, as some machines cannot.
            hour = (time.localtime().tm_hour + 3) % 24
            write_settings(session, "[Modus]\nAusschalt-Modus=Wecker\n[Zeit]\nModus=T\u00e4glich\nStunde=%d\n"
                                    "Minute=0\nCountdown=1\n[Optionen]\nSound=notify.wav\n" % hour)
            self.start(session)
            session.keys("Return")
            wait_for(lambda: not session.visible_windows(MAIN_WINDOW), SOON, "arming to hide the main window")
            tray = session.wait_for_window("Wine System Tray", SOON)
            before = session.mapped_windows()
            wait_for_balloon(session, before, SOON)
            self.assertEqual(tray_picture(session, tray), "armed")
            self.assertIsNone(session.program.poll())

    def assert_command(self, session, arguments, status, stdout=None, stderr=None):
        """A later start with these arguments; stdout is compared whole, stderr must contain the text."""
        result = session.run_program(arguments)
        what = "Nachtwerk.exe %s gave %r" % (" ".join(arguments), result)
        self.assertEqual(result[0], status, what)
        if stdout is not None:
            self.assertEqual(result[1], stdout, what)
        if stderr is not None:
            self.assertIn(stderr, result[2], what)
        # One program throughout: the later start has ended.
        self.assertEqual(len(session.program_processes()), 1, what)
        return result

    def test_later_starts_hand_their_command_line_to_the_running_program(self):
        with WineSession(PROGRAM, "commands") as session:
            self.start(session)
            self.assert_command(session, ["--countdown", "2", "--aus", "--start"], 0, stdout="", stderr="")
            wait_for(lambda: not session.visible_windows(MAIN_WINDOW), SOON, "arming to hide the main window")
            self.assert_command(session, ["--status"], 0, stdout="Restzeit: 2 Minuten\n")
            saved = read_settings(session)
            self.assertIn(b"Countdown=2\r\n", saved)
            # A bad command line changes nothing, in the settings file neither.
            self.assert_command(session, ["--countdown", "5000"], 2, stdout="",
                                stderr="Ung\u00fcltige Minutenzahl \u201e5000\u201c")
            self.assertEqual(read_settings(session), saved)
            self.assert_command(session, ["--stop"], 0)
            self.assert_command(session, ["--status"], 1, stdout="Nachtwerk nicht aktiv\n")

            # The 5-minute notice of a 6-minute countdown is the tray icon's balloon; a click on it shows the window.
            session.wait_for_window("Wine System Tray", SOON)
            before = session.mapped_windows()
            armed_at = time.monotonic()
            self.assert_command(session, ["--countdown", "6", "--aus", "--start"], 0)
            balloon = wait_for_balloon(session, before, UNTIL_WARNING)
            self.assertGreater(time.monotonic() - armed_at, 55)
            clicker = os.environ.get("NACHTWERK_CLICK_BALLOON")
            if clicker:
                # wine's tray does not tell the program of a click on the balloon: the helper does, as Windows would.
                self.assertEqual(session.run_wine("click", [os.path.realpath(clicker)], 120)[0], 0)
                session.wait_for_window(MAIN_WINDOW, SOON)
            self.assertEqual(len(session.program_processes()), 1)
            self.assertIsNone(session.program.poll())

    def test_a_later_start_is_answered_while_a_box_of_the_start_up_is_open(self):
        with WineSession(PROGRAM, "startup-box") as session:
            # A countdown that is no whole number: the first load tells it in a box.
            write_settings(session, POWER_OFF_SETTINGS.replace("Countdown=1", "Countdown=abc"))
            session.start_program()
            session.wait_for_window(MESSAGE_BOX, UNTIL_STARTED)
            # The tooltip before the first load's end is the program's name.
            self.assert_command(session, ["--status"], 1, stdout="Nachtwerk\n")
            self.assert_command(session, ["--countdown", "5", "--aus", "--start"], 0, stdout="")
            self.assert_command(session, ["--status"], 0, stdout="Restzeit: 5 Minuten\n")
            self.assertTrue(session.visible_windows(MESSAGE_BOX))

    def test_power_off_when_the_grace_period_ends_ends_the_prefix(self):
        with WineSession(PROGRAM, "poweroff") as session:
            write_settings(session, POWER_OFF_SETTINGS)
            self.start(session)
            # The minutes field has the focus; OK is the default button.
            armed_at = time.monotonic()
            session.keys("Return")
            wait_for(lambda: not session.visible_windows(MAIN_WINDOW), SOON, "arming to hide the main window")
            self.assertRegex(read_settings(session), SAVED_POWER_OFF_SETTINGS)

            self.wait_for_warning(session, armed_at)
            self.assertTrue(session.program_processes())
            # ExitWindowsEx under wine ends every process of the prefix, and only those.
            wait_for(lambda: not session.prefix_processes(), 60, "the prefix's processes to end",
                     seen=session.prefix_processes, interval=0.5)
            self.assertGreater(time.monotonic() - armed_at, 64, "the power-off came before the grace period ended")
            self.assertIsNotNone(session.program.wait(SOON))
            self.assertRegex(read_settings(session), SAVED_POWER_OFF_SETTINGS)

    def test_beenden_in_the_tray_menu_during_the_warning_ends_the_program_and_runs_no_action(self):
        with WineSession(PROGRAM, "quit") as session:
            write_settings(session, POWER_OFF_SETTINGS)
            bystander = session.start_bystander()
            self.start(session)
            armed_at = time.monotonic()
            session.keys("Return")
            wait_for(lambda: not session.visible_windows(MAIN_WINDOW), SOON, "arming to hide the main window")
            self.wait_for_warning(session, armed_at)

            # "Beenden", the last entry of the menu "Öffnen", "Start", "Stop", "Beenden".
            menu = session.open_tray_menu()
            _, _, width, height = session.geometry(menu)
            session.click(menu, width // 2, height - 8)
            self.assertEqual(session.program.wait(SOON), 0)
            self.assertFalse(session.program_processes())
            # Well past the end of the grace period: no power-off ended the prefix.
            time.sleep(8)
            self.assertIsNone(bystander.poll(), "the prefix ended: the power-off ran after Beenden")
            self.assertTrue(session.visible_windows(".*Notepad"))

    def test_alt_f4_on_the_warning_cancels_it_and_runs_no_action(self):
        with WineSession(PROGRAM, "closewarning") as session:
            write_settings(session, POWER_OFF_SETTINGS)
            bystander = session.start_bystander()
            self.start(session)
            armed_at = time.monotonic()
            session.keys("Return")
            wait_for(lambda: not session.visible_windows(MAIN_WINDOW), SOON, "arming to hide the main window")
            warning = self.wait_for_warning(session, armed_at)
            # Quickly: the warning counts only five seconds.
            session.activate(warning, SOON, settle=0)
            session.keys("alt+F4")
            wait_for(lambda: not session.visible_windows(WARNING_WINDOW), SOON, "the warning window to close")
            # Well past the end of the grace period: no power-off ended the prefix.
            time.sleep(8)
            self.assertIsNone(bystander.poll(), "the prefix ended: the power-off ran after Alt+F4")
            self.assertIsNone(session.program.poll(), "the program ended although the warning was cancelled")

    def test_tray_icon_keeps_its_picture_and_menu_when_the_task_bar_announces_a_restart(self):
        broadcaster = os.environ.get("NACHTWERK_BROADCAST_TASKBAR_CREATED")
        if not broadcaster:
            self.skipTest("NACHTWERK_BROADCAST_TASKBAR_CREATED names no broadcast_taskbar_created.exe")
        with WineSession(PROGRAM, "taskbar") as session:
            write_settings(session, POWER_OFF_SETTINGS.replace("Countdown=1", "Countdown=3"))
            self.start(session)
            tray = session.wait_for_window("Wine System Tray", SOON)
            wait_for(lambda: tray_picture(session, tray) == "idle", SOON, "the idle picture in the tray")
            session.keys("Return")
            wait_for(lambda: not session.visible_windows(MAIN_WINDOW), SOON, "arming to hide the main window")
            wait_for(lambda: tray_picture(session, tray) == "armed", SOON, "the armed picture in the tray")

            status, _ = session.run_wine("broadcast", [os.path.realpath(broadcaster)], 120)
            self.assertEqual(status, 0)
            # Deleted and added again (wine itself keeps the icons): the armed picture is there.
            time.sleep(3)
            self.assertEqual(tray_picture(session, tray), "armed")
            # And it still answers: "Stop" in its menu, the third of four entries.
            menu = session.open_tray_menu()
            _, _, width, height = session.geometry(menu)
            session.click(menu, width // 2, height * 5 // 8)
            wait_for(lambda: tray_picture(session, tray) == "idle", SOON, "the idle picture after Stop")
            self.assertIsNone(session.program.poll())

if __name__ == "__main__":
    if len(sys.argv) < 2 or not os.path.isfile(sys.argv[1]):
        sys.exit(__doc__)
    PROGRAM = sys.argv[1]
    # A test stopped from outside still ends its prefix and desktop.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
