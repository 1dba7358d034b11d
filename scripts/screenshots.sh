#!/usr/bin/env bash
# Takes the README's screenshots of the real program under Xvfb (main window,
# about window, tray icon with its menu in an XEmbed tray, warning window),
# draws the tray pictures, and commits them in docs/screenshots/.
# Usage: scripts/screenshots.sh [build folder]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
out="$root/docs/screenshots"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build "$build" --target nachtwerk tray_pictures_sheet
/usr/bin/python3 "$root/tests/e2e/take_screenshots.py" "$build/app/Nachtwerk" "$out"
QT_QPA_PLATFORM=offscreen "$build/tests/forms/tray_pictures_sheet" "$out/tray-pictures.png"

"$root/scripts/commit-screenshots.sh" "Screenshots of the windows, the tray menu and the tray pictures" \
  main-window.png about-window.png tray-menu.png warning-window.png tray-pictures.png
