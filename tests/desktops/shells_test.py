#!/usr/bin/python3
"""End-to-end tests of the real program on the desktop shells people run:
GNOME Shell (with and without the AppIndicator extension) and Plasma, on
Wayland, headless, each on private buses with a mock logind.

Usage: shells_test.py PROGRAM SHELL [unittest arguments]
  SHELL: gnome, gnome-appindicator or plasma, on Wayland, or gnome-x11,
  gnome-appindicator-x11 or plasma-x11, the shell on an X server of its own. The full-screen window's
  program is named by NACHTWERK_FULLSCREEN_WINDOW.
A shell that cannot be started fails the test with the reason;
NACHTWERK_SKIP_DESKTOPS=1 skips them all.
"""
import contextlib
import os
import sys
import time
import unittest

from shell_session import HEIGHT, WIDTH, ShellMissing, ShellSession, wait_for

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from program_test import MAIN_WINDOW, SOON, UNTIL_WARNING, WARNING_WINDOW  # noqa: E402
from quit_and_way_back_test import MINIMISE_BUTTON, PAST_THE_GRACE_PERIOD, write_countdown  # noqa: E402
from command_line_test import IDLE_TOOLTIP, MINUTE_AND_SOME, NOTICE_TEXT  # noqa: E402

PROGRAM = None
SHELL = None
# A click into the full-screen window this long into the count.
INTO_THE_COUNT = 0.5
# Clock ticks enough for the program to have undone an activation, had it wanted to.
SOME_TICKS = 3
# The shell hands the focus to a window just after it shows it, later on a loaded machine.
FOCUS_WITHIN = 3


class ShellsTest(unittest.TestCase):
    @contextlib.contextmanager
    def session(self, name, **options):
        if os.environ.get("NACHTWERK_SKIP_DESKTOPS") == "1":
            raise unittest.SkipTest("NACHTWERK_SKIP_DESKTOPS=1")
        session = ShellSession(PROGRAM, SHELL, name=name, **options)
        try:
            session.__enter__()
        except ShellMissing as error:
            self.fail("%s cannot be started here: %s" % (SHELL, error))
        try:
            yield session
        finally:
            session.close()

    def assert_centred_in_front_with_the_focus(self, session, title):
        # One reading of the windows for all that is asserted: the focus, the front, the place.
        def focused_window():
            shown = [w for w in session.windows() if w["shown"]]
            return shown if any(w["focused"] and w["title"] == title for w in shown) else None
        shown = wait_for(focused_window, FOCUS_WITHIN, "the window %s to have the focus" % title, interval=0.05,
                         seen=session.windows)
        window = shown[-1]
        self.assertEqual((window["title"], window["pid"]), (title, session.program.pid), shown)
        self.assertTrue(window["focused"], window)
        self.assertLessEqual(abs(window["x"] - (WIDTH - window["width"]) // 2), 1, window)
        self.assertLessEqual(abs(window["y"] - (HEIGHT - window["height"]) // 2), 1, window)
        return window

    def wait_for_topmost(self, session, condition, timeout, what):
        """Waits until the topmost window, read once each time, meets the condition; returns it."""
        def topmost_meeting():
            window = session.topmost()
            return window if condition(window) else None
        return wait_for(topmost_meeting, timeout, what, interval=0.05, seen=session.windows)

    def test_the_warning_stays_seen_over_a_clicked_full_screen_window_and_esc_cancels(self):
        with self.session("warning") as session:
            fullscreen = session.start_fullscreen_window()
            session.start_program(["--countdown", "1", "--aus", "--start"])
            if SHELL.startswith("plasma"):
                # Plasma's tray shows the tooltip: the time left.
                tray = session.tray()
                wait_for(lambda: tray.tooltip().startswith("Restzeit: "), SOON, "the armed tooltip",
                         seen=tray.tooltip)
            session.wait_for_shown(WARNING_WINDOW, UNTIL_WARNING)
            self.assert_centred_in_front_with_the_focus(session, WARNING_WINDOW)

            time.sleep(INTO_THE_COUNT)
            session.click(fullscreen)
            # The full-screen window may take the front for a moment; the warning takes it back.
            self.wait_for_topmost(session, lambda w: w["title"] == WARNING_WINDOW and w["focused"], FOCUS_WITHIN,
                                  "the warning window back in front with the focus")
            self.assert_centred_in_front_with_the_focus(session, WARNING_WINDOW)

            session.press_key("Escape")
            wait_for(lambda: not session.program_windows(WARNING_WINDOW) or
                     not any(w["shown"] for w in session.program_windows(WARNING_WINDOW)), SOON,
                     "Esc to close the warning", seen=session.windows)
            time.sleep(PAST_THE_GRACE_PERIOD)
            self.assertEqual(session.power_requests(), [])
            self.assertIsNone(session.program.poll(), session.program_output())

    def test_a_second_start_brings_the_window_to_the_front_over_a_full_screen_window_or_minimised(self):
        with self.session("second-start") as session:
            session.start_program()
            main_window = session.wait_for_shown(MAIN_WINDOW)
            # The program's own icon on the window, since a run from a folder has no desktop file
            # for the shell to take it from; its class names the desktop file, as both shells
            # match it (without regard to case) once one is installed.
            x_window = session.xdotool("search", "--all", "--pid", session.program.pid, "--name",
                                       "^%s$" % MAIN_WINDOW)[0]
            self.assertIn("_NET_WM_ICON(CARDINAL) = ", session.xprop(x_window, "_NET_WM_ICON"))
            self.assertIn('"nachtwerk"', session.xprop(x_window, "WM_CLASS").lower())

            fullscreen = session.start_fullscreen_window()
            # Covered by a full-screen window the user clicked into last (the shell refuses an
            # activation it takes for older than that click), then minimised.
            for hide in (lambda: session.click(fullscreen), lambda: session.minimise(main_window)):
                hide()
                wait_for(lambda: session.topmost()["pid"] != session.program.pid, SOON,
                         "the main window to be covered or minimised", seen=session.windows)
                self.assertEqual(session.start_second_program().wait(SOON), 0)
                front = self.wait_for_topmost(session, lambda w: w["pid"] == session.program.pid and w["focused"],
                                              SOON, "the main window in front with the focus")
                self.assertEqual(front["title"], MAIN_WINDOW)

    def test_a_second_start_from_the_shells_launcher_comes_to_the_front_after_a_click_elsewhere(self):
        # GNOME: a launch from the dash, with the token the shell gives it, a moment after the user
        # clicked into a full-screen window; the program as a native Wayland client (the user's
        # QT_QPA_PLATFORM=wayland) and through XWayland, as it runs by default.
        with self.session("launch-token") as session:
            fullscreen = session.start_fullscreen_window()
            for platform in ("xcb",) if session.x11 else ("wayland", "xcb"):
                program = session.start_program(QT_QPA_PLATFORM=platform)
                try:
                    with self.subTest(platform=platform):
                        self.come_to_the_front_with_the_launch_token(session, fullscreen, platform)
                finally:
                    program.terminate()
                    program.wait(SOON)

    def come_to_the_front_with_the_launch_token(self, session, fullscreen, platform):
        session.wait_for_shown(MAIN_WINDOW)
        session.activate(fullscreen)
        session.click(fullscreen)
        self.wait_for_topmost(session, lambda w: w["pid"] == fullscreen["pid"] and w["focused"], SOON,
                              "the full-screen window in front with the focus")
        token = session.launch_token()
        # Begun through the X server where one is there: the shell sees it a moment later.
        wait_for(lambda: token in session.launches(), SOON, "the launch to begin", seen=session.launches)

        second = session.start_second_program(XDG_ACTIVATION_TOKEN=token, DESKTOP_STARTUP_ID=token)
        self.assertEqual(second.wait(SOON), 0)
        front = self.wait_for_topmost(session, lambda w: w["pid"] == session.program.pid and w["focused"], SOON,
                                      "the main window in front with the focus")
        self.assertEqual((front["title"], front["x11"]), (MAIN_WINDOW, platform == "xcb"), front)
        # The launch is over: the shell's busy cursor stops.
        wait_for(lambda: token not in session.launches(), SOON, "the launch to end", seen=session.launches)

    def test_without_a_tray_the_window_brought_back_stays_and_the_power_request_comes(self):
        # GNOME without the extension; Plasma with KWin alone, as before its shell is up.
        with self.session("no-tray", plasma_shell=False) as session:
            write_countdown(session, 1)
            session.start_program()
            session.wait_for_shown(MAIN_WINDOW)
            status, _, error = session.run_command(["--start"])
            self.assertEqual(status, 0, error)
            # Minimised once, where it would hide into a tray, with the time left in its title (which
            # the shell may show a moment after the minimise).
            main_window = wait_for(lambda: [w for w in session.program_windows()
                                            if w["minimized"] and w["title"].startswith("Restzeit: ")], SOON,
                                   "the main window to be minimised with the time left in its title",
                                   seen=session.windows)[0]

            # Brought back by the shell (the dash, the overview, Alt+Tab, the task bar): it stays.
            session.activate(main_window)
            wait_for(lambda: session.topmost()["pid"] == session.program.pid, SOON,
                     "the main window to come back", seen=session.windows)
            time.sleep(SOME_TICKS)
            back = session.topmost()
            self.assertEqual(back["pid"], session.program.pid, session.windows())
            self.assertFalse(back["minimized"], back)

            # "Minimieren" still minimises it, with one click.
            session.click(back, MINIMISE_BUTTON)
            wait_for(lambda: all(w["minimized"] for w in session.program_windows()), SOON,
                     "Minimieren to minimise the window", seen=session.windows)

            # Not cancelled, the power request comes at the end of the five seconds.
            session.wait_for_shown(WARNING_WINDOW, UNTIL_WARNING)
            shown_at = time.monotonic()
            self.assert_centred_in_front_with_the_focus(session, WARNING_WINDOW)
            wait_for(session.power_requests, PAST_THE_GRACE_PERIOD + 4, "the power request", interval=0.05)
            self.assertGreaterEqual(time.monotonic() - shown_at, 4, "the power request came before the grace")
            self.assertEqual([name for name, _ in session.power_requests()], ["PowerOff"])

            if SHELL.startswith("plasma"):
                # Plasma's shell comes up late: its notification area takes the program's own item,
                # with the tooltip; Qt's XEmbed icon, which stood in, goes, and with it any stand-in
                # xembedsniproxy had made of it.
                session.start_plasma_shell()
                tray = session.program_tray()
                wait_for(lambda: tray.tooltip() == "Nachtwerk nicht aktiv", SOON, "the tooltip",
                         seen=tray.tooltip)
                wait_for(lambda: len(session.tray_items()) == 1, SOON, "the program's item alone",
                         seen=session.tray_items)

    def test_the_tray_tells_the_time_left_where_the_shell_shows_it_and_its_stop_stops(self):
        with self.session("tray") as session:
            session.start_program(["--countdown", "5", "--aus", "--start"])
            tray = session.program_tray()
            wait_for(lambda: tray.tooltip() == "Restzeit: 5 Minuten", SOON, "the armed tooltip", seen=tray.tooltip)
            if SHELL.startswith("gnome"):
                # The extension shows no tooltip: the time left stands beside the icon, in its words.
                wait_for(lambda: session.tray_labels("nachtwerk") == ["Restzeit: 5 Minuten"], SOON,
                         "the label beside the icon", seen=lambda: session.tray_labels("nachtwerk"))
            else:
                # Plasma shows the tooltip, so the item carries no label.
                self.assertEqual(str(tray.property("XAyatanaLabel")), "")

            tray.click("Stop")
            wait_for(lambda: tray.tooltip() == "Nachtwerk nicht aktiv", SOON, "the idle tooltip", seen=tray.tooltip)
            if SHELL.startswith("gnome"):
                wait_for(lambda: session.tray_labels("nachtwerk") == [""], SOON, "the label to go",
                         seen=lambda: session.tray_labels("nachtwerk"))
            status, _, _ = session.run_command(["--status"])
            self.assertEqual(status, 1)
            self.assertEqual(session.power_requests(), [])
            self.assertIsNone(session.program.poll(), session.program_output())

    def test_the_notices_on_the_shells_own_server_postpone_and_stop(self):
        with self.session("notices") as session:
            # Two minutes: the notice one minute before comes after one minute.
            session.start_program(["--countdown", "2", "--aus", "--start"])

            def notice_shown():
                return [notice for notice in session.notices() if "Nachtwerk" in notice["texts"]]

            def the_programs_notice():
                # Whole: the shell may show a popup a moment before its text and buttons.
                return [notice for notice in notice_shown()
                        if any(NOTICE_TEXT.fullmatch(text) for text in notice["texts"])
                        and sorted(notice["buttons"]) == ["5 Minuten später", "Stop"]]

            first = wait_for(the_programs_notice, MINUTE_AND_SOME, "the 1-minute notice with its text and buttons",
                             seen=session.notices)[0]

            # "5 Minuten später": six minutes left, and the notice leaves the screen.
            session.press_notice_button("5 Minuten später")
            wait_for(lambda: not notice_shown(), SOON, "the notice to go", seen=session.notices)
            status, remaining, error = session.run_command(["--status"])
            self.assertEqual((status, remaining), (0, "Restzeit: 6 Minuten\n"), error)

            # The notices follow the new moment: five minutes before it, one minute on, the next.
            second = wait_for(the_programs_notice, MINUTE_AND_SOME, "the 5-minute notice with its text and buttons",
                              seen=session.notices)[0]
            self.assertNotEqual(second["texts"], first["texts"])
            session.press_notice_button("Stop")
            wait_for(lambda: not notice_shown(), SOON, "the notice to go", seen=session.notices)
            status, idle, error = session.run_command(["--status"])
            self.assertEqual((status, idle), (1, IDLE_TOOLTIP + "\n"), error)
            self.assertEqual(session.power_requests(), [])
            self.assertIsNone(session.program.poll(), session.program_output())


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    SHELL = sys.argv.pop(1)
    unittest.main()
