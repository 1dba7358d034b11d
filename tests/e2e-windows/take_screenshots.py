#!/usr/bin/python3
"""Takes the README's screenshots of the Windows program under wine on a private desktop.

Usage: take_screenshots.py NACHTWERK.EXE OUTPUT_FOLDER

With no tray host on the desktop, wine shows the icon in a window of its own
("Wine System Tray"), whose menu the picture shows. The power-off is never
reached: the warning window is cancelled.
"""
import os
import subprocess
import sys
import time

from wine_session import WineSession, wait_for


def grab(session, path, window=None, crop=None, frame=False):
    args = ["import"] + (["-frame"] if frame else []) + ["-window", str(window or "root")]
    if crop:
        args += ["-crop", crop, "+repage"]
    subprocess.run(args + [path], env=session.env, check=True)
    print("wrote", path)


def main(program, output):
    os.makedirs(output, exist_ok=True)
    with WineSession(program, "screenshots") as session:
        session.start_program()
        main_window = session.wait_for_window("Nachtwerk 3.0", 120)
        session.xdotool("windowactivate", "--sync", main_window)
        time.sleep(2)  # the clock boxes fill at the first tick
        session.xdotool("mousemove", 0, 700)
        grab(session, os.path.join(output, "windows-main-window.png"), main_window)

        # Info, in the window with wine's own frame: the client area starts at 3, 19.
        session.click(main_window, 3 + 71, 19 + 169)
        about = session.wait_for_window("Info", 30)
        time.sleep(1)
        session.xdotool("mousemove", 0, 700)
        grab(session, os.path.join(output, "windows-about-window.png"), about, frame=True)
        session.xdotool("windowactivate", "--sync", about)
        session.keys("alt+F4")
        wait_for(lambda: not session.visible_windows("Info"), 10, "the about window to close")

        session.xdotool("windowactivate", "--sync", main_window)
        time.sleep(1)
        # "Countdown", then its minutes field.
        session.click(main_window, 3 + 103, 19 + 140)
        time.sleep(0.5)
        session.click(main_window, 3 + 49, 19 + 51)
        session.keys("ctrl+a")
        session.type_text("1")
        time.sleep(0.5)
        session.keys("Return")
        wait_for(lambda: not session.visible_windows("Nachtwerk 3.0"), 30, "arming to hide the main window")

        # Half way through the last minute the icon is half red.
        time.sleep(32)
        session.open_tray_menu()
        time.sleep(1)
        grab(session, os.path.join(output, "windows-tray-menu.png"), crop="200x125+0+0")
        session.xdotool("key", "Escape")

        warning = session.wait_for_window("EndeForm", 90)
        time.sleep(0.5)
        grab(session, os.path.join(output, "windows-warning-window.png"), warning)
        session.click(warning, 147 + 44, 200 + 12)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
