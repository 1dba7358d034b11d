#!/bin/sh
# Runs a Windows test program under wine on an X display of its own (Xvfb)
# and in a wine prefix of its own beside the program: wine creates windows
# only on a display, and a prefix whose desktop process began without one
# (as the other tests' prefix does) creates none.
# Usage: on-own-display.sh PREFIX EMULATOR... PROGRAM
set -eu
export WINEPREFIX="$1"
shift
export WINEDEBUG=-all
exec xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24 -nolisten tcp" sh -c '
    # The server must not hold the test runner'"'"'s pipes open after the test.
    wineserver -p < /dev/null > /dev/null 2>&1
    [ -f "$WINEPREFIX/system.reg" ] || wineboot -i < /dev/null > /dev/null 2>&1
    status=0
    "$@" || status=$?
    wineserver -k 2> /dev/null || true
    exit $status' sh "$@"
