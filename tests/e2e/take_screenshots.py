#!/usr/bin/python3
"""Takes the README's screenshots of the real program on a private desktop.

Usage: take_screenshots.py PROGRAM OUTPUT_FOLDER

The tray is a real XEmbed tray (trayer) at the top right of the screen, so
the picture shows the icon and its menu as a panel draws them. The power
requests would go to a mock logind; the warning window is cancelled anyway.
"""
import os
import subprocess
import sys
import time

from desktop_session import DesktopSession, wait_for


def grab(session, path, window=None, crop=None):
    args = ["import", "-window", "root"] if window is None else ["import", "-frame", "-window", window]
    if crop:
        args += ["-crop", crop, "+repage"]
    subprocess.run(args + [path], env=session.base_env, check=True)
    print("wrote", path)


def geometry(session, window):
    """(x, y, width, height) of a window's client area on the screen."""
    values = {}
    for line in session.xdotool("getwindowgeometry", "--shell", window):
        key, _, value = line.partition("=")
        values[key] = int(value) if value.lstrip("-").isdigit() else value
    return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]


def click(session, window, x, y, button=1):
    session.xdotool("mousemove", "--window", window, x, y)
    time.sleep(0.3)
    session.xdotool("click", button)


def main(program, output):
    os.makedirs(output, exist_ok=True)
    with DesktopSession(program, "screenshots", tray="xembed") as session:
        session.start_program()
        main_window = session.wait_for_window("Nachtwerk 3.0")
        session.xdotool("windowactivate", "--sync", main_window)
        time.sleep(2)  # the clock boxes fill at the first tick
        session.xdotool("mousemove", 0, 700)
        grab(session, os.path.join(output, "main-window.png"), main_window)

        # The Info button, in client coordinates of the main window.
        click(session, main_window, 71, 169)
        about = session.wait_for_window("Info")
        time.sleep(1)
        session.xdotool("mousemove", 0, 700)
        grab(session, os.path.join(output, "about-window.png"), about)
        session.xdotool("windowactivate", "--sync", about)
        session.xdotool("key", "alt+F4")
        wait_for(lambda: not session.visible_windows("Info"), 10, "the about window to close")

        # Arm a one-minute countdown: "Countdown", then the minutes field.
        session.xdotool("windowactivate", "--sync", main_window)
        click(session, main_window, 115, 140)
        time.sleep(0.5)
        click(session, main_window, 58, 51)
        session.keys("ctrl+a")
        session.type_text("1")
        session.keys("Return")
        wait_for(lambda: not session.visible_windows("Nachtwerk 3.0"), 10, "arming to hide the main window")

        # Half way through the last minute: the icon is half red; open its menu.
        time.sleep(30)
        tray = wait_for(session._xembed_tray_running, 10, "the tray")[0]
        x, y, width, height = geometry(session, tray)
        session.xdotool("mousemove", x + width - 12, y + height // 2)
        time.sleep(0.3)
        session.xdotool("click", 3)
        time.sleep(1.5)
        # The panel's corner of the 1024-pixel-wide screen, with the menu below it.
        grab(session, os.path.join(output, "tray-menu.png"), crop="200x125+824+0")
        session.xdotool("key", "Escape")

        warning = session.wait_for_window("EndeForm", 90)
        time.sleep(0.5)
        grab(session, os.path.join(output, "warning-window.png"), warning)
        session.xdotool("windowactivate", "--sync", warning)
        session.keys("Escape")
        wait_for(lambda: not session.visible_windows("EndeForm"), 10, "the warning window to close")
        if session.power_requests():
            sys.exit("the warning window was not cancelled in time")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
