#!/usr/bin/python3
"""End-to-end tests of the real program: every way to end it ends it at once,
nothing blocks the warning window, and the main window can always be brought back.

Usage: quit_and_way_back_test.py PROGRAM [unittest arguments]
"""
import os
import re
import subprocess
import sys
import time
import unittest

from desktop_session import DesktopSession, wait_for
from program_test import IDLE_TOOLTIP, MAIN_WINDOW, SOON, UNTIL_WARNING, WARNING_WINDOW, focused_control, \
    tooltip_is

PROGRAM = None
# The count has run this long when the user quits.
INTO_THE_COUNT = 1.5
# How soon the program must be gone after the user quit; the sanitizers' build
# adds a leak check of the whole memory at the exit (about 0.2 s here).
GONE_WITHIN = 0.5 + (1.5 if "ASAN_OPTIONS" in os.environ else 0)
# Longer than what is left of the five seconds of grace when the user acts.
PAST_THE_GRACE_PERIOD = 6
# The "Abbrechen" button of the warning window and the open-folder picture
# and the "Minimieren" button of the main window, by their centres.
CANCEL_BUTTON = (191, 212)
OPEN_FOLDER_PICTURE = (82, 117)
MINIMISE_BUTTON = (129, 169)
INFO_BUTTON = (71, 169)


def write_countdown(session, minutes, action="Ausschalten"):
    with open(session.settings_file, "w", encoding="cp1252", newline="\r\n") as file:
        file.write("[Modus]\nAusschalt-Modus=%s\n[Zeit]\nModus=Countdown\nCountdown=%d\n" % (action, minutes))


def shown_windows(session):
    """Every shown window of the program, whatever its title."""
    return session.xdotool("search", "--all", "--onlyvisible", "--pid", session.program.pid, "--name", "")


def click(session, window, position):
    session.xdotool("mousemove", "--window", window, position[0], position[1], "click", "1")


class QuitAndWayBackTest(unittest.TestCase):
    def start(self, session):
        session.start_program()
        tray = session.tray()
        return tray, session.wait_for_window(MAIN_WINDOW)

    def arm_from_the_tray(self, session, tray):
        tray.click("Start")
        wait_for(lambda: tray.tooltip() != "Nachtwerk", SOON, "the armed tooltip", seen=tray.tooltip)
        wait_for(lambda: not session.visible_windows(MAIN_WINDOW), SOON, "arming to hide the main window")

    def start_into_the_warning_count(self, session):
        """Arms a one-minute power-off from the tray and waits until its warning has counted a while."""
        write_countdown(session, 1)
        tray, main_window = self.start(session)
        self.arm_from_the_tray(session, tray)
        session.wait_for_window(WARNING_WINDOW, UNTIL_WARNING)
        time.sleep(INTO_THE_COUNT)
        return tray, main_window

    def assert_ends_at_once(self, session, quit_at):
        """The program ended with status 0 within GONE_WITHIN of quit_at, and no request follows."""
        status = session.program.wait(SOON)
        gone_after = time.monotonic() - quit_at
        self.assertEqual(status, 0, session.program_output())
        self.assertLess(gone_after, GONE_WITHIN, "the program ended %.2f s after the user quit" % gone_after)
        time.sleep(PAST_THE_GRACE_PERIOD)
        self.assertEqual(session.power_requests(), [])

    def start_with_the_minutes_field_focused(self, session):
        """Starts a three-minute countdown's settings and returns the main window once Enter would arm it."""
        write_countdown(session, 3)
        session.start_program()
        main_window = session.wait_for_window(MAIN_WINDOW)
        session.xdotool("windowactivate", "--sync", main_window)
        # Keys sent before the program has put the focus on the minutes field go astray.
        wait_for(lambda: focused_control(session, MAIN_WINDOW) == ("spin button", "Countdown", "3"), SOON,
                 "the minutes field to have the focus", seen=lambda: focused_control(session, MAIN_WINDOW))
        return main_window

    def minimise_with_minimieren(self, session, main_window):
        """Clicks "Minimieren" until the window is minimised: on a loaded machine a click soon after
        the window came back can go astray, and a click too many only repeats Minimieren."""
        def click_minimieren():
            if session.is_minimised(main_window):
                return True
            click(session, main_window, MINIMISE_BUTTON)
            return False
        wait_for(click_minimieren, SOON, "Minimieren to minimise the main window", interval=1,
                 seen=lambda: session.xprop(main_window, "WM_STATE"))

    def assert_program_running(self, session):
        self.assertIsNone(session.program.poll(), "the program ended:\n" + session.program_output())

    def test_beenden_from_the_tray_during_the_warning_count_ends_the_program_at_once(self):
        with DesktopSession(PROGRAM, "quit-tray") as session:
            tray, _ = self.start_into_the_warning_count(session)
            quit_at = time.monotonic()
            tray.click("Beenden")
            self.assert_ends_at_once(session, quit_at)

    def test_closing_the_main_window_during_the_warning_count_ends_the_program_at_once(self):
        with DesktopSession(PROGRAM, "quit-close") as session:
            tray, main_window = self.start_into_the_warning_count(session)
            tray.activate()
            # The warning window hides the main window again at its next paint,
            # which may come before any click could reach the close box.
            time.sleep(0.1)
            quit_at = time.monotonic()
            session.close_window(main_window)
            self.assert_ends_at_once(session, quit_at)

    def test_closing_the_warning_window_cancels_it_as_abbrechen_does(self):
        with DesktopSession(PROGRAM, "close-warning") as session:
            tray, _ = self.start_into_the_warning_count(session)
            session.close_window(session.wait_for_window(WARNING_WINDOW))
            wait_for(lambda: not session.visible_windows(WARNING_WINDOW), SOON, "the warning window to close")
            wait_for(lambda: tooltip_is(tray, IDLE_TOOLTIP), SOON, "the idle tooltip", seen=tray.tooltip)
            time.sleep(PAST_THE_GRACE_PERIOD)
            self.assertEqual(session.power_requests(), [])
            self.assert_program_running(session)

    def test_stop_from_the_tray_during_the_warning_count_with_the_panel_hung_cancels_it(self):
        with DesktopSession(PROGRAM, "stop-tray-warning") as session:
            tray, _ = self.start_into_the_warning_count(session)
            # The panel stops answering while the count runs; its menu, drawn already, is still clicked.
            session.pause(session.watcher)
            tray.click("Stop")
            wait_for(lambda: not session.visible_windows(WARNING_WINDOW), SOON, "the warning window to close")
            wait_for(tooltip_is(tray, IDLE_TOOLTIP), SOON, "the idle tooltip", seen=tray.tooltip)
            time.sleep(PAST_THE_GRACE_PERIOD)
            self.assertEqual(session.power_requests(), [])
            self.assert_program_running(session)
            # The panel back, the item it holds is still the program's, idle, and arms again.
            session.resume(session.watcher)
            self.assertEqual(session.program_tray(SOON).tooltip(), IDLE_TOOLTIP)
            self.arm_from_the_tray(session, tray)
            self.assertEqual(tray.tooltip(), "Restzeit: 1 Minuten")

    def test_beenden_with_a_file_dialog_or_the_about_window_open_ends_the_program_at_once(self):
        for opened, button in (("the file dialog", OPEN_FOLDER_PICTURE), ("the about window", INFO_BUTTON)):
            with self.subTest(opened=opened), DesktopSession(PROGRAM, "quit-open") as session:
                write_countdown(session, 1)
                tray, main_window = self.start(session)
                with open(session.settings_file, "rb") as file:
                    settings = file.read()
                click(session, main_window, button)
                wait_for(lambda: [window for window in shown_windows(session) if window != main_window], SOON,
                         opened)
                quit_at = time.monotonic()
                tray.click("Beenden")
                self.assert_ends_at_once(session, quit_at)
                with open(session.settings_file, "rb") as file:
                    self.assertEqual(file.read(), settings)

    def test_the_about_window_opens_centred_with_its_frame(self):
        with DesktopSession(PROGRAM, "about") as session:
            _, main_window = self.start(session)
            click(session, main_window, INFO_BUTTON)
            about = session.wait_for_window("Info")

            def frame_centre():
                extents = session.xprop(about, "_NET_FRAME_EXTENTS")
                if "=" not in extents:
                    return extents
                left, right, top, bottom = (int(value) for value in extents.split("=")[1].split(","))
                info = subprocess.run(["xwininfo", "-id", str(about)], env=session.base_env, capture_output=True,
                                      text=True).stdout
                field = lambda name: int(re.search(name + r":\s+(-?\d+)", info).group(1))
                x, y = field("Absolute upper-left X"), field("Absolute upper-left Y")
                width, height = field("Width"), field("Height")
                return (x - left + (left + width + right) / 2, y - top + (top + height + bottom) / 2)

            # The whole window, title bar and all, in the middle of the 1024 x 768 screen.
            wait_for(lambda: (lambda centre: isinstance(centre, tuple) and abs(centre[0] - 512) <= 1 and
                              abs(centre[1] - 384) <= 1)(frame_centre()), SOON,
                     "the about window centred with its frame", seen=frame_centre)
            self.assert_program_running(session)

    def cancel_with_a_file_dialog_open(self, cancel):
        """Fires a schedule while the open-folder picture's file dialog is open, then cancels
        the warning with cancel(session, warning window)."""
        with DesktopSession(PROGRAM, "dialog") as session:
            write_countdown(session, 1)
            tray, _ = self.start(session)
            self.arm_from_the_tray(session, tray)
            with open(session.settings_file, "rb") as file:
                settings = file.read()

            tray.click("Öffnen")
            main_window = session.wait_for_window(MAIN_WINDOW, SOON)
            click(session, main_window, OPEN_FOLDER_PICTURE)
            dialogs = wait_for(lambda: [window for window in shown_windows(session) if window != main_window],
                               SOON, "the file dialog")

            warning = session.wait_for_window(WARNING_WINDOW, UNTIL_WARNING)
            cancel(session, warning)
            wait_for(lambda: not session.visible_windows(WARNING_WINDOW), SOON, "the warning window to close")
            wait_for(tooltip_is(tray, IDLE_TOOLTIP), SOON, "the idle tooltip", seen=tray.tooltip)

            time.sleep(PAST_THE_GRACE_PERIOD)
            self.assertEqual(session.power_requests(), [])
            self.assert_program_running(session)
            # The dialog went as its cancel: nothing chosen, nothing saved.
            self.assertEqual([window for window in dialogs if window in shown_windows(session)], [])
            with open(session.settings_file, "rb") as file:
                self.assertEqual(file.read(), settings)

    def test_a_file_dialog_open_when_the_schedule_fires_never_blocks_abbrechen(self):
        self.cancel_with_a_file_dialog_open(lambda session, warning: click(session, warning, CANCEL_BUTTON))

    def test_a_file_dialog_open_when_the_schedule_fires_never_blocks_esc(self):
        def press_escape(session, warning):
            session.xdotool("windowactivate", "--sync", warning)
            session.keys("Escape")
            # A key left pressed in the X server would repeat into the next test.
            session.xdotool("keyup", "Escape")
        self.cancel_with_a_file_dialog_open(press_escape)

    def test_a_minimised_main_window_comes_back_from_the_tray(self):
        with DesktopSession(PROGRAM, "minimised") as session:
            tray, main_window = self.start(session)
            for bring_back in (tray.activate, lambda: tray.click("Öffnen")):
                # The program activates the window it shows once it sees it mapped; a minimise
                # that reached the window manager before that activation would be undone by it.
                session.wait_for_program_to_catch_up(main_window)
                session.xdotool("windowminimize", "--sync", main_window)
                wait_for(lambda: session.is_minimised(main_window), SOON, "the window manager to minimise it")
                bring_back()
                wait_for(lambda: not session.is_minimised(main_window) and session.visible_windows(MAIN_WINDOW),
                         SOON, "the main window to come back", seen=lambda: session.xprop(main_window, "WM_STATE"))
                wait_for(lambda: session.xdotool("getactivewindow") == [main_window], SOON,
                         "the main window to be active", seen=lambda: session.xdotool("getactivewindow"))

    def test_without_a_tray_the_main_window_is_minimised_instead_of_hidden(self):
        with DesktopSession(PROGRAM, "notray", tray="none") as session:
            main_window = self.start_with_the_minutes_field_focused(session)
            session.keys("Return")

            # Armed: still managed, minimised, titled with what the tooltip would say.
            wait_for(lambda: session.window_title(main_window) == "Restzeit: 3 Minuten", SOON,
                     "the armed title", seen=lambda: session.window_title(main_window))
            wait_for(lambda: session.is_minimised(main_window), SOON, "the main window to be minimised",
                     seen=lambda: session.xprop(main_window, "WM_STATE"))
            self.assertIn(main_window, session.client_windows())
            # A plain window, which task bars list, not a tool window of the program.
            self.assertNotIn("_NET_WM_STATE_SKIP_TASKBAR", session.xprop(main_window, "_NET_WM_STATE"))
            self.assertNotIn("window id", session.xprop(main_window, "WM_TRANSIENT_FOR"))

            # Brought back from the task bar, and stopped.
            session.xdotool("windowactivate", "--sync", main_window)
            wait_for(lambda: not session.is_minimised(main_window), SOON, "the main window to come back")
            session.keys("Escape")
            session.xdotool("keyup", "Escape")
            wait_for(lambda: session.window_title(main_window) == MAIN_WINDOW, SOON,
                     "the stopped schedule's title", seen=lambda: session.window_title(main_window))

            # "Minimieren" minimises it to the task bar too.
            self.minimise_with_minimieren(session, main_window)
            self.assertIn(main_window, session.client_windows())
            time.sleep(1)
            self.assertEqual(session.power_requests(), [])
            self.assert_program_running(session)

    def test_without_a_tray_a_window_brought_back_before_the_program_saw_it_go_minimises_again(self):
        with DesktopSession(PROGRAM, "notray-busy", tray="none") as session:
            main_window = self.start_with_the_minutes_field_focused(session)

            # Armed with Enter; the window manager minimises the window and the user brings it
            # back from the task bar while the program is too busy to see either change.
            session.pause(session.window_manager)
            session.keys("Return")
            # The armed title is set after the minimise was asked for.
            wait_for(lambda: session.window_title(main_window) == "Restzeit: 3 Minuten", SOON,
                     "the armed title", seen=lambda: session.window_title(main_window))
            session.pause(session.program)
            session.resume(session.window_manager)
            wait_for(lambda: session.is_minimised(main_window), SOON, "the main window to be minimised",
                     seen=lambda: session.xprop(main_window, "WM_STATE"))
            session.xdotool("windowactivate", "--sync", main_window)
            wait_for(lambda: not session.is_minimised(main_window), SOON, "the main window to come back")
            session.resume(session.program)
            session.wait_for_program_to_catch_up(main_window)

            self.minimise_with_minimieren(session, main_window)
            time.sleep(1)
            self.assertTrue(session.is_minimised(main_window))
            self.assert_program_running(session)

    def test_a_tray_that_comes_later_takes_the_main_window_again(self):
        with DesktopSession(PROGRAM, "tray-later", tray="none") as session:
            write_countdown(session, 3)
            session.start_program()
            main_window = session.wait_for_window(MAIN_WINDOW)
            self.minimise_with_minimieren(session, main_window)

            session.start_xembed_tray()
            # Hidden into the tray now, as the described behaviour has it: no longer managed.
            wait_for(lambda: main_window not in session.client_windows(), SOON,
                     "the main window to go into the tray", seen=session.client_windows)
            self.assert_program_running(session)

    def test_a_status_notifier_watcher_that_comes_later_gets_the_item_with_its_tooltip(self):
        with DesktopSession(PROGRAM, "watcher-later", tray="none") as session:
            write_countdown(session, 5)
            session.start_program()
            main_window = session.wait_for_window(MAIN_WINDOW)
            self.assertEqual(session.run_command(["--start"])[0], 0)
            # Without a tray the main window waits minimised.
            wait_for(lambda: session.is_minimised(main_window), SOON, "the main window to be minimised")
            self.assertEqual(session.tray_items(), [])

            session.start_watcher()
            tray = session.tray(SOON)
            self.assertEqual(tray.tooltip(), "Restzeit: 5 Minuten")
            self.assertEqual([entry[1] for entry in tray.menu_entries()], ["Öffnen", "Start", "Stop", "Beenden"])
            # The icon is in the tray now: the window goes there, no longer managed.
            wait_for(lambda: main_window not in session.client_windows(), SOON,
                     "the main window to go into the tray", seen=session.client_windows)
            tray.click("Stop")
            wait_for(lambda: tray.tooltip() == "Nachtwerk nicht aktiv", SOON, "the idle tooltip", seen=tray.tooltip)
            self.assertEqual(len(session.tray_items()), 1, session.tray_items())
            self.assertEqual(session.power_requests(), [])
            self.assert_program_running(session)

    def test_a_second_start_hands_over_to_the_running_program(self):
        with DesktopSession(PROGRAM, "second") as session:
            write_countdown(session, 3)
            tray, main_window = self.start(session)
            self.arm_from_the_tray(session, tray)
            armed_tooltip = tray.tooltip()

            second = session.start_second_program()
            self.assertEqual(second.wait(SOON), 0)
            self.assertEqual(session.wait_for_window(MAIN_WINDOW, SOON), main_window)
            wait_for(lambda: session.xdotool("getactivewindow") == [main_window], SOON,
                     "the main window to be active", seen=lambda: session.xdotool("getactivewindow"))
            time.sleep(1)
            self.assertEqual(len(session.tray_items()), 1, session.tray_items())
            self.assertEqual(tray.tooltip(), armed_tooltip)
            self.assert_program_running(session)

            tray.click("Stop")
            wait_for(tooltip_is(tray, IDLE_TOOLTIP), SOON, "the idle tooltip", seen=tray.tooltip)
            tray.click("Beenden")
            self.assertEqual(session.program.wait(SOON), 0)
            self.assertEqual(session.power_requests(), [])

    def test_a_second_start_ends_its_launch_and_takes_the_launchers_id_only_as_data(self):
        with DesktopSession(PROGRAM, "second-launch") as session:
            _, main_window = self.start(session)
            ran = os.path.join(session.folder, "hostile-id-ran")
            plain = "launcher/Nachtwerk/4711-0-host_TIME12345"
            hostile = 'x"$(touch${IFS}%s)\\";`touch${IFS}%s`' % (ran, ran)
            # (what the launcher set, the second start's arguments, the message that ends the launch)
            cases = [
                ({}, [], None),
                ({"DESKTOP_STARTUP_ID": ""}, [], None),
                ({"DESKTOP_STARTUP_ID": plain}, [], 'remove: ID="%s"' % plain),
                # A command that opens no window ends its launch too, or the busy cursor would stay.
                ({"DESKTOP_STARTUP_ID": plain + "1"}, ["--status"], 'remove: ID="%s1"' % plain),
                ({"DESKTOP_STARTUP_ID": hostile}, [],
                 'remove: ID="%s"' % hostile.replace("\\", "\\\\").replace('"', '\\"')),
                # Blanks or control characters make no token: it is left out.
                ({"DESKTOP_STARTUP_ID": "two words"}, [], None),
                ({"DESKTOP_STARTUP_ID": "line\nbreak"}, [], None),
                # On X11 the Wayland token has no use.
                ({"XDG_ACTIVATION_TOKEN": "wayland-token"}, [], None),
            ]
            with session.startup_messages() as startup_messages:
                for launcher, arguments, ended in cases:
                    with self.subTest(launcher=launcher, arguments=arguments):
                        session.xdotool("windowminimize", main_window)
                        wait_for(lambda: session.is_minimised(main_window), SOON, "the main window to be minimised")
                        before = len(startup_messages())
                        second = session.start_second_program(arguments, **launcher)
                        self.assertIn(second.wait(SOON), (0, 1) if arguments else (0,))
                        if not arguments:
                            wait_for(lambda: session.xdotool("getactivewindow") == [main_window], SOON,
                                     "the main window to be active", seen=lambda: session.xdotool("getactivewindow"))
                        # The program has sent all it sends for the second start once it has answered it.
                        session.wait_for_program_to_catch_up(main_window)
                        self.assertEqual(startup_messages()[before:], [ended] if ended else [])
            self.assertFalse(os.path.exists(ran))
            self.assert_program_running(session)


if __name__ == "__main__":
    if len(sys.argv) < 2 or not os.path.isfile(sys.argv[1]):
        sys.exit(__doc__)
    PROGRAM = sys.argv[1]
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
