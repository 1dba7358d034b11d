#!/usr/bin/env bash
# Usage: starts_and_ends.sh LOG COMMAND [ARGUMENTS...]
# Starts the program on the display it is given, waits up to 60 s for its main
# window "Nachtwerk 3.0" to show, then ends it. The output goes to LOG.
set -uo pipefail
log=$1
shift
"$@" >"$log" 2>&1 &
program=$!
waited=0
until xdotool search --onlyvisible --name '^Nachtwerk 3\.0$' >/dev/null 2>&1; do
  if ! kill -0 "$program" 2>/dev/null; then
    echo "the program ended before its main window showed:" >&2
    cat "$log" >&2
    exit 1
  fi
  if [ $((waited += 1)) -gt 600 ]; then
    echo "no main window \"Nachtwerk 3.0\" after 60 s:" >&2
    cat "$log" >&2
    kill -KILL "$program"
    exit 1
  fi
  sleep 0.1
done
kill -TERM "$program"
wait "$program"
exit 0
