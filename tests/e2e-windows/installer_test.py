#!/usr/bin/python3
"""The NSIS installer under wine (wine64 for the 64-bit one, the 32-bit wine for
the 32-bit one): a silent per-user install, the installed program with its
settings beside it, a silent uninstall, also while the program runs.

Usage: installer_test.py Nachtwerk-3.0-setup-win64.exe|Nachtwerk-3.0-setup-win32.exe [unittest arguments]
Exits with 77 (skipped) when the installer has not been made (scripts/package-windows.sh).
"""
import glob
import os
import signal
import sys
import time
import unittest

from wine_session import WineSession, wait_for

INSTALLER = None
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Nachtwerk"
MAIN_WINDOW = "Nachtwerk 3.0"
SOON = 60
INSTALLED_FILES = ["Nachtwerk.exe", "README.md", "Uninstall.exe", "notify.wav"]
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "README.md"), "rb") as readme:
    README_TITLE = readme.readline()


def only(paths, what):
    if len(paths) != 1:
        raise AssertionError("%s: expected one, found %s" % (what, paths))
    return paths[0]


class InstallerTest(unittest.TestCase):
    def install(self, session):
        """Installs silently; returns the install folder."""
        status, _ = session.run_wine("setup", [INSTALLER, "/S"], 180)
        self.assertEqual(status, 0)
        users = os.path.join(session.prefix, "drive_c", "users", "*", "AppData")
        folder = only(glob.glob(os.path.join(users, "Local", "Programs", "Nachtwerk")), "install folder")
        self.assertEqual(sorted(os.listdir(folder)), INSTALLED_FILES)
        # The about window's links open the README beside the program (the one
        # of the packages' build, which a later edit of the README may have changed).
        with open(os.path.join(folder, "README.md"), "rb") as installed:
            self.assertEqual(installed.readline(), README_TITLE)
        return folder

    def start_installed(self, session, folder):
        program = session.start_program(executable=os.path.join(folder, "Nachtwerk.exe"))
        session.wait_for_window(MAIN_WINDOW, 120)
        return program

    def test_silent_install_per_user_and_uninstall(self):
        with WineSession(None, "installer", architecture_of=INSTALLER) as session:
            folder = self.install(session)
            users = os.path.join(session.prefix, "drive_c", "users", "*", "AppData")
            link = only(glob.glob(os.path.join(users, "Roaming", "Microsoft", "Windows", "Start Menu", "Programs",
                                               "Nachtwerk.lnk")), "Start-menu entry")
            status, output = session.run_wine("reg", ["reg", "query", UNINSTALL_KEY, "/v", "DisplayName"], 60)
            self.assertEqual(status, 0)
            self.assertIn("Nachtwerk 3.0", output)

            # The installed program keeps its settings beside it: the folder is the user's own.
            program = session.start_program(executable=os.path.join(folder, "Nachtwerk.exe"))
            main_window = session.wait_for_window(MAIN_WINDOW, 120)
            session.activate(main_window, SOON)
            # A countdown: the default time of day is the minute shown at the start,
            # which a slow machine may see pass before Return (arming then refuses it).
            session.keys("shift+Tab", "Right", "Right", "Return")
            settings = os.path.join(folder, "Nachtwerk.ini")
            wait_for(lambda: os.path.exists(settings), SOON, "arming to save the settings beside the program")
            # Armed, the window hides; a later start shows it again, and closing it ends the program.
            wait_for(lambda: not session.visible_windows(MAIN_WINDOW), SOON, "arming to hide the main window")
            self.assertEqual(session.start_program("later", os.path.join(folder, "Nachtwerk.exe")).wait(SOON), 0)
            main_window = session.wait_for_window(MAIN_WINDOW, SOON)
            # Alt+F4 goes to the active window: until the main window is, it would close nothing.
            session.activate(main_window, SOON)
            session.keys("alt+F4")
            self.assertEqual(program.wait(SOON), 0)

            # The uninstaller copies itself away and works from there.
            status, _ = session.run_wine("uninstall", [os.path.join(folder, "Uninstall.exe"), "/S"], 180)
            self.assertEqual(status, 0)
            wait_for(lambda: not os.path.exists(os.path.join(folder, "Nachtwerk.exe")), SOON,
                     "the uninstaller to remove the program")
            wait_for(lambda: not os.path.exists(os.path.join(folder, "Uninstall.exe")), SOON,
                     "the uninstaller to remove itself")
            self.assertFalse(os.path.exists(os.path.join(folder, "notify.wav")))
            self.assertFalse(os.path.exists(os.path.join(folder, "README.md")))
            self.assertFalse(os.path.exists(link))
            status, _ = session.run_wine("reg", ["reg", "query", UNINSTALL_KEY], 60)
            self.assertNotEqual(status, 0, "the uninstall entry is still there")
            # Nothing of the user's is lost: the settings stay.
            self.assertEqual(os.listdir(folder), ["Nachtwerk.ini"])

    def test_uninstall_while_the_program_runs_ends_it_and_leaves_nothing_of_it(self):
        with WineSession(None, "uninstall-running", architecture_of=INSTALLER) as session:
            folder = self.install(session)
            program = self.start_installed(session, folder)
            status, _ = session.run_wine("uninstall", [os.path.join(folder, "Uninstall.exe"), "/S"], 180)
            self.assertEqual(status, 0)
            # Asked to end, the program ends as "Beenden" ends it.
            self.assertEqual(program.wait(SOON), 0)
            wait_for(lambda: not os.path.exists(folder), SOON, "the uninstaller to remove the whole folder")
            self.assertEqual(session.program_processes(), [])

    def test_uninstall_while_the_program_hangs_tells_and_removes_nothing(self):
        with WineSession(None, "uninstall-hung", architecture_of=INSTALLER) as session:
            folder = self.install(session)
            program = self.start_installed(session, folder)
            os.kill(program.pid, signal.SIGSTOP)
            try:
                # "_?=": the uninstaller works in place and ends with its status.
                windows_folder = "C:" + folder.split("drive_c", 1)[1].replace("/", "\\")
                status, _ = session.run_wine("uninstall", [os.path.join(folder, "Uninstall.exe"), "/S",
                                                           "_?=" + windows_folder], 180)
                self.assertEqual(status, 2, "the uninstaller must report that it could not finish")
                self.assertEqual(sorted(os.listdir(folder)), INSTALLED_FILES)
                status, _ = session.run_wine("reg", ["reg", "query", UNINSTALL_KEY], 60)
                self.assertEqual(status, 0, "the uninstall entry must stay while the program does")
            finally:
                os.kill(program.pid, signal.SIGCONT)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    INSTALLER = os.path.realpath(sys.argv[1])
    if not os.path.isfile(INSTALLER):
        print("SKIPPED: %s has not been made; scripts/package-windows.sh makes it" % INSTALLER)
        sys.exit(77)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
