#!/usr/bin/env bash
# Builds the Windows program for 64 and 32 bit (Release, stripped) and makes
#   dist/Nachtwerk-3.0-win64.zip, dist/Nachtwerk-3.0-win32.zip   portable: the
#       program, notify.wav and README.md (what the about window's links open)
#       in a folder Nachtwerk, settings beside them;
#   dist/Nachtwerk-3.0-setup-win64.exe, dist/Nachtwerk-3.0-setup-win32.exe   NSIS
#       installers of the 64- and the 32-bit program, per user into
#       %LOCALAPPDATA%\Programs\Nachtwerk, with a Start-menu entry and an uninstaller.
# Needs mingw-w64, nsis and zip (scripts/debian-packages-windows.txt).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dist="$root/dist"
version=3.0
jobs=$(nproc)

# The presets windows-x64-release and windows-i686-release (CMakePresets.json).
release_build() {
    local preset=$1
    (cd "$root" && cmake --preset "$preset" > /dev/null && cmake --build --preset "$preset" --parallel "$jobs")
}

# The program's folder of one architecture: the stripped program, its sound and
# the README that the about window's links open beside the program.
stage() {
    local triplet=$1 folder=$2 stage=$3
    rm -rf "$stage"
    mkdir -p "$stage/Nachtwerk"
    "$triplet-w64-mingw32-strip" -o "$stage/Nachtwerk/Nachtwerk.exe" "$folder/app/win32/Nachtwerk.exe"
    cp "$root/resources/notify.wav" "$root/README.md" "$stage/Nachtwerk/"
    # The same bytes for the same sources: fixed times in the archive.
    touch -d "2026-01-01 00:00:00 UTC" "$stage/Nachtwerk" "$stage/Nachtwerk/"*
}

portable_zip() {
    local stage=$1 archive=$2
    rm -f "$archive"
    (cd "$stage" && TZ=UTC zip -q -X -r "$archive" Nachtwerk)
}

mkdir -p "$dist"
work="$root/build-windows-package"
release_build windows-x64-release
release_build windows-i686-release
stage x86_64 "$root/build-windows-x64-release" "$work/win64"
stage i686 "$root/build-windows-i686-release" "$work/win32"
portable_zip "$work/win64" "$dist/Nachtwerk-$version-win64.zip"
portable_zip "$work/win32" "$dist/Nachtwerk-$version-win32.zip"
installer() {
    local arch=$1 stage=$2 archive=$3
    (cd "$root/resources/win32" && makensis -V2 -INPUTCHARSET UTF8 -DARCH="$arch" -DSOURCE="$stage/Nachtwerk" \
        -DOUTFILE="$archive" Nachtwerk.nsi)
}
installer amd64 "$work/win64" "$dist/Nachtwerk-$version-setup-win64.exe"
installer x86 "$work/win32" "$dist/Nachtwerk-$version-setup-win32.exe"
ls -l "$dist"/Nachtwerk-$version-*
