#!/usr/bin/python3
"""Prints, as JSON, the label texts of a shown window found by its title over AT-SPI.

Run with the session's environment; waits up to the given seconds for the window.
"""
import json
import sys
import time

import pyatspi


def labels(node, found):
    if node is None:
        return found
    if node.getRole() == pyatspi.ROLE_LABEL and node.name:
        found.append(node.name)
    for child in node:
        labels(child, found)
    return found


def find_window(title):
    desktop = pyatspi.Registry.getDesktop(0)
    for application in desktop:
        if application is None:
            continue
        for window in application:
            if window is not None and window.name == title and \
                    window.getState().contains(pyatspi.STATE_SHOWING):
                return window
    return None


def main(title, timeout):
    deadline = time.monotonic() + timeout
    while True:
        window = find_window(title)
        if window is not None:
            print(json.dumps(labels(window, [])))
            return 0
        if time.monotonic() > deadline:
            print("no shown window named %s" % title, file=sys.stderr)
            return 1
        time.sleep(0.1)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], float(sys.argv[2])))
