#!/usr/bin/env bash
# Rebuilds the Windows program's .ico files in this folder from the Linux
# program's drawings and pictures (needs Qt 6 for Linux, as the Linux build).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The Linux program's pictures with the resources they read.
/usr/lib/qt6/libexec/rcc --name nachtwerk "$root/resources/nachtwerk.qrc" -o "$work/pictures.cpp"
g++ -std=c++17 -O1 -fPIC -I"$root/forms" "$here/make-icons.cpp" "$root/forms/TrayPictures.cpp" \
    "$root/forms/Pictures.cpp" "$work/pictures.cpp" \
    $(pkg-config --cflags --libs Qt6Widgets) -o "$work/make-icons"
QT_QPA_PLATFORM=offscreen "$work/make-icons" "$root/resources" "$here"
