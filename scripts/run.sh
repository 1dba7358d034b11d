#!/usr/bin/env bash
# Installs what is missing, builds and starts the program.
# Without a display (no DISPLAY or WAYLAND_DISPLAY) it starts under Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" debian-packages.txt
# The Release build of its own folder, so that the tests' Debug build stays as it is.
(cd "$root" && cmake --preset release > /dev/null)
cmake --build "$root/build-release" --parallel --target nachtwerk
program="$root/build-release/app/Nachtwerk"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$program"
fi
exec "$program"
