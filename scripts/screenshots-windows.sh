#!/usr/bin/env bash
# Takes the README's screenshots of the Windows program under wine on a
# private desktop (main window, about window, the tray icon's menu, warning
# window) and commits them in docs/screenshots/.
# Usage: scripts/screenshots-windows.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/docs/screenshots"
(cd "$root" && cmake --preset windows-x64 > /dev/null)
cmake --build "$root/build-windows-x64" --target nachtwerk_windows
/usr/bin/python3 "$root/tests/e2e-windows/take_screenshots.py" "$root/build-windows-x64/app/win32/Nachtwerk.exe" "$out"

"$root/scripts/commit-screenshots.sh" "Screenshots of the Windows program under wine" \
  windows-main-window.png windows-about-window.png windows-tray-menu.png windows-warning-window.png
