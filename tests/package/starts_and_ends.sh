#!/usr/bin/env bash
# Usage: starts_and_ends.sh LOG ACTIONS COMMAND [ARGUMENTS...]
# Starts the program on the display it is given and waits up to 60 s for its
# main window "Nachtwerk 3.0" to show. Then runs each line of the file ACTIONS,
# "STATUS COMMAND...", against the running program: the command must end
# with that status within 60 s. Then it ends the program. The output goes to LOG.
set -uo pipefail
log=$1
actions=$2
shift 2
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
failed=0
while read -r expected action; do
  output=$(timeout 60 $action 2>&1)
  status=$?
  echo "$action: status $status${output:+, said: $output}"
  if [ "$status" -ne "$expected" ]; then
    echo "\"$action\" ended with status $status, not $expected" >&2
    failed=1
  fi
done <"$actions"
if ! kill -0 "$program" 2>/dev/null; then
  echo "the program ended during the actions:" >&2
  cat "$log" >&2
  exit 1
fi
kill -TERM "$program"
wait "$program"
exit $failed
