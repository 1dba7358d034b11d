#!/usr/bin/python3
"""The NSIS installer under wine64: a silent per-user install, the installed
program with its settings beside it, a silent uninstall.

Usage: installer_test.py Nachtwerk-3.0-setup-win64.exe [unittest arguments]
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


def only(paths, what):
    if len(paths) != 1:
        raise AssertionError("%s: expected one, found %s" % (what, paths))
    return paths[0]


class InstallerTest(unittest.TestCase):
    def test_silent_install_per_user_and_uninstall(self):
        with WineSession(None, "installer") as session:
            status, _ = session.run_wine("setup", [INSTALLER, "/S"], 180)
            self.assertEqual(status, 0)
            users = os.path.join(session.prefix, "drive_c", "users", "*", "AppData")
            folder = only(glob.glob(os.path.join(users, "Local", "Programs", "Nachtwerk")), "install folder")
            self.assertEqual(sorted(os.listdir(folder)), ["Nachtwerk.exe", "Uninstall.exe", "notify.wav"])
            link = only(glob.glob(os.path.join(users, "Roaming", "Microsoft", "Windows", "Start Menu", "Programs",
                                               "Nachtwerk.lnk")), "Start-menu entry")
            status, output = session.run_wine("reg", ["reg", "query", UNINSTALL_KEY, "/v", "DisplayName"], 60)
            self.assertEqual(status, 0)
            self.assertIn("Nachtwerk 3.0", output)

            # The installed program keeps its settings beside it: the folder is the user's own.
            program = session.start_program(executable=os.path.join(folder, "Nachtwerk.exe"))
            main_window = session.wait_for_window(MAIN_WINDOW, 120)
            session.xdotool("windowactivate", "--sync", main_window)
            wait_for(lambda: session.xdotool("getactivewindow") == str(main_window), SOON,
                     "the main window to become active")
            time.sleep(1)
            session.keys("Return")
            settings = os.path.join(folder, "Nachtwerk.ini")
            wait_for(lambda: os.path.exists(settings), SOON, "arming to save the settings beside the program")
            session.xdotool("windowactivate", "--sync", main_window)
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
            self.assertFalse(os.path.exists(link))
            status, _ = session.run_wine("reg", ["reg", "query", UNINSTALL_KEY], 60)
            self.assertNotEqual(status, 0, "the uninstall entry is still there")
            # Nothing of the user's is lost: the settings stay.
            self.assertEqual(os.listdir(folder), ["Nachtwerk.ini"])


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    INSTALLER = os.path.realpath(sys.argv[1])
    if not os.path.isfile(INSTALLER):
        print("SKIPPED: %s has not been made; scripts/package-windows.sh makes it" % INSTALLER)
        sys.exit(77)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
