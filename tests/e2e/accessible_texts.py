#!/usr/bin/python3
"""Reads one program's shown windows over AT-SPI, on request.

Usage: accessible_texts.py PID. Run with the session's environment. Prints
"ready" once the accessibility registry answers, then answers each line
{"query": "texts" or "nodes", "title": ..., "timeout": seconds} on stdin with
one line of JSON on stdout: {"texts": [label names]}, {"nodes": [[role, name,
[states], text or null], ...]} (the window first, then its descendants in
order) or {"error": "..."}. Staying up between requests spares the
interpreter's start and the import, which is what a grace period cannot wait for.
"""
import json
import sys
import time

import pyatspi

POLL_INTERVAL = 0.05
STATES = {pyatspi.STATE_ACTIVE: "active", pyatspi.STATE_CHECKED: "checked",
          pyatspi.STATE_FOCUSED: "focused", pyatspi.STATE_SHOWING: "showing"}


def labels(node, found):
    if node is None:
        return found
    if node.getRole() == pyatspi.ROLE_LABEL and node.name:
        found.append(node.name)
    for child in node:
        labels(child, found)
    return found


def text_of(node):
    try:
        return node.queryText().getText(0, -1)
    except NotImplementedError:
        return None


def nodes(node, found):
    if node is None:
        return found
    states = node.getState()
    found.append([node.getRoleName(), node.name, [name for state, name in STATES.items() if states.contains(state)],
                  text_of(node)])
    for child in node:
        nodes(child, found)
    return found


class Reader:
    def __init__(self, pid):
        self.pid = pid
        self.application = None  # found once, looked for again only if it goes

    def _program(self):
        if self.application is not None:
            try:
                self.application.name  # a call to the program: does it still answer?
                return self.application
            except Exception:
                self.application = None
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.get_process_id() == self.pid:
                self.application = application
                return application
        return None

    def _shown_window(self, title):
        application = self._program()
        if application is None:
            return None
        for window in application:
            if window is not None and window.name == title and \
                    window.getState().contains(pyatspi.STATE_SHOWING):
                return window
        return None

    def answer(self, query, title, timeout):
        deadline = time.monotonic() + timeout
        while True:
            window = self._shown_window(title)
            if window is not None:
                if query == "nodes":
                    return {"nodes": nodes(window, [])}
                return {"texts": labels(window, [])}
            if time.monotonic() > deadline:
                return {"error": "no shown window named %s of the program %d after %ss" % (title, self.pid, timeout)}
            time.sleep(POLL_INTERVAL)


def main(pid):
    reader = Reader(pid)
    pyatspi.Registry.getDesktop(0).childCount  # connects to the accessibility bus now
    print("ready", flush=True)
    for line in sys.stdin:
        request = json.loads(line)
        try:
            answer = reader.answer(request["query"], request["title"], float(request["timeout"]))
        except Exception as error:  # the window went while it was read, say
            answer = {"error": "reading %s failed: %r" % (request["title"], error)}
        print(json.dumps(answer), flush=True)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(int(sys.argv[1])))
