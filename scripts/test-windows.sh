#!/usr/bin/env bash
# Cross-builds the core and the Win32 services for 64-bit (x64) and 32-bit
# (i686) Windows with mingw-w64 and runs their tests under wine. The 32-bit
# tests need wine32 (i386); where it is missing they are built, not run, and
# the run says so. Installs what is missing of scripts/debian-packages-windows.txt.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

install_missing() {
    local wanted missing=() package sudo=""
    mapfile -t wanted < <(grep -v '^\s*#' "$root/scripts/debian-packages-windows.txt" | grep -v '^\s*$')
    for package in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return
    echo "Installing: ${missing[*]}"
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
}
install_missing

# Debian keeps wine64 and wineserver out of PATH.
export PATH="$PATH:/usr/lib/wine"
# A wine prefix of the tests' own: whatever a test does to it stays there.
export WINEPREFIX="$root/build-windows-wine" WINEARCH=win64 WINEDEBUG=-all
# wine gives the programs the host's time zone; the summer-time tests want Berlin's.
export TZ=Europe/Berlin

# wineserver and the services it starts would inherit ctest's pipes and hold
# finished tests open: the prefix is started before and ended after the tests.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i > /dev/null 2>&1
    wineserver -w   # the server that made the prefix ends, so that the next one stays
fi
wineserver -p 2> /dev/null || true   # already running for this prefix: fine
wine64 cmd /c exit > /dev/null 2>&1
trap 'wineserver -k || true' EXIT

build() {
    local preset=$1
    (cd "$root" && cmake --preset "$preset" > /dev/null)
    cmake --build "$root/build-$preset" --parallel "$jobs"
}

# A Windows program that cannot run (an i686 one without wine32) exits 0 in
# silence: only a test program's own output shows that it ran.
lists_its_tests() {
    local emulator=$1 program=$2 output
    output=$("$emulator" "$program" --gtest_list_tests 2> /dev/null || true)
    grep -qE '^[A-Za-z_][A-Za-z0-9_/]*\.' <<< "$output"
}

run_tests() {
    local preset=$1 emulator=$2 program
    for program in $(find "$root/build-$preset/tests" -name '*.exe' | sort); do
        if ! lists_its_tests "$emulator" "$program"; then
            echo "$preset: $(basename "$program") gave no output under $emulator" >&2
            return 1
        fi
    done
    (cd "$root/build-$preset" && ctest --output-on-failure --no-tests=error --parallel "$jobs" --timeout 600)
}

build windows-x64
# The packages first: the installer's test installs the one made here.
"$root/scripts/package-windows.sh"
run_tests windows-x64 wine64

build windows-i686
any_i686=$(find "$root/build-windows-i686/tests" -name '*.exe' | head -n 1)
if lists_its_tests wine "$any_i686"; then
    run_tests windows-i686 wine
else
    echo "SKIPPED: the 32-bit (i686) Windows tests were built but not run: wine32 (i386) is not installed," \
         "and without it a 32-bit program does not run under wine."
fi
