#!/usr/bin/python3
"""Plasma's notification popups, read and pressed over AT-SPI, as a screen reader does.

Usage: plasma_notices.py read | press LABEL. Run with the session's environment;
plasmashell must have been started with its accessibility on. "read" prints one
line of JSON: a list of the popups shown, each {"texts": [...], "buttons": [...]},
the texts being its labels' names and its text fields' contents, the buttons its
actions' (the header's own buttons left out). "press" presses the shown action
button of that label and prints "pressed", or exits with 1 if there is none.
"""
import json
import sys

import pyatspi

# The buttons of a popup's header, not of the notice.
HEADER_BUTTONS = {"Configure", "Minimize", "Close"}


def descendants(node):
    for child in node:
        if child is not None:
            yield child
            yield from descendants(child)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def popups():
    """The shown frames of plasmashell that hold a notification."""
    for application in pyatspi.Registry.getDesktop(0):
        if application is None or application.name != "plasmashell":
            continue
        for frame in application:
            if frame is not None and showing(frame) and \
                    any(node.getRole() == pyatspi.ROLE_NOTIFICATION for node in descendants(frame)):
                yield frame


def action_buttons(frame):
    return [node for node in descendants(frame) if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and showing(node)
            and node.name not in HEADER_BUTTONS]


def texts(frame):
    found = []
    for node in descendants(frame):
        if node.getRole() == pyatspi.ROLE_LABEL and node.name:
            found.append(node.name)
        elif node.getRole() == pyatspi.ROLE_TEXT:
            text = node.queryText()
            # The rich text field ends its text with a space of its own.
            found.append(text.getText(0, text.characterCount).strip())
    return found


def main():
    if sys.argv[1:2] == ["read"]:
        print(json.dumps([{"texts": texts(frame), "buttons": [button.name for button in action_buttons(frame)]}
                          for frame in popups()]))
        return 0
    if len(sys.argv) == 3 and sys.argv[1] == "press":
        for frame in popups():
            for button in action_buttons(frame):
                if button.name == sys.argv[2]:
                    button.queryAction().doAction(0)  # "Press"
                    print("pressed")
                    return 0
        return 1
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main())
