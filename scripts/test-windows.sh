#!/usr/bin/env bash
# Cross-builds the core and the Win32 services for 64-bit (x64) and 32-bit
# (i686) Windows with mingw-w64 and runs their tests under wine: the 64-bit
# ones under the machine's wine64, the 32-bit ones under the 32-bit wine of an
# i386 chroot (scripts/wine32.sh), made on the first run and kept in
# build-wine32/. Installs what is missing of scripts/debian-packages-windows.txt.
# Each step is a CMake preset (CMakePresets.json): configure and build
# windows-x64 / windows-i686, test the same names (unit tests) and
# windows-x64-e2e / windows-i686-e2e; this script installs what they need,
# starts the wine prefixes and runs them all.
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
# $1: the loader (wine64, wine); $2: how wine's programs are started ("" for
# the machine's own, or the 32-bit wine's wrapper).
start_prefix() {
    local loader=$1 wrapper=$2
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        $wrapper wineboot -i > /dev/null 2>&1
        $wrapper wineserver -w   # the server that made the prefix ends, so that the next one stays
    fi
    $wrapper wineserver -p 2> /dev/null || true   # already running for this prefix: fine
    $wrapper $loader cmd /c exit > /dev/null 2>&1
}
end_prefixes() {
    WINEPREFIX="$root/build-windows-wine" wineserver -k 2> /dev/null || true
    [ -f "$root/build-wine32/root/.nachtwerk-ready" ] &&
        WINEPREFIX="$root/build-windows-wine32" "$root/scripts/wine32.sh" run wineserver -k 2> /dev/null || true
}
trap end_prefixes EXIT
start_prefix wine64 ""

build() {
    local preset=$1
    (cd "$root" && cmake --preset "$preset" > /dev/null && cmake --build --preset "$preset" --parallel "$jobs")
}

# A Windows program that cannot run (an i686 one without wine32) exits 0 in
# silence: only a test program's own output shows that it ran.
lists_its_tests() {
    local emulator=$1 program=$2 output
    output=$($emulator "$program" --gtest_list_tests 2> /dev/null || true)
    grep -qE '^[A-Za-z_][A-Za-z0-9_/]*\.' <<< "$output"
}

# The test programs must say what they hold (a program that cannot run exits 0
# in silence), then the unit tests run, the end-to-end ones are left for later.
run_unit_tests() {
    local preset=$1 emulator=$2 program
    for program in $(find "$root/build-$preset/tests" -name '*.exe' | sort); do
        if ! lists_its_tests "$emulator" "$program"; then
            echo "$preset: $(basename "$program") gave no output under $emulator" >&2
            return 1
        fi
    done
    (cd "$root" && ctest --preset "$preset" --parallel "$jobs")
}

# The end-to-end tests mostly wait (a countdown of a minute, a notice five
# minutes ahead): both programs' run side by side, four at a time each.
run_e2e_tests() {
    local preset=$1
    (cd "$root" && ctest --preset "$preset-e2e") > "$root/build-$preset/e2e.log" 2>&1
}

build windows-x64
build windows-i686
# The packages first: the installers' tests install the ones made here.
"$root/scripts/package-windows.sh"
"$root/scripts/wine32.sh" prepare

run_unit_tests windows-x64 wine64
export WINEPREFIX="$root/build-windows-wine32" WINEARCH=win32
start_prefix wine "$root/scripts/wine32.sh run"
run_unit_tests windows-i686 "$root/scripts/wine32.sh run wine"

WINEPREFIX="$root/build-windows-wine" WINEARCH=win64 run_e2e_tests windows-x64 &
x64_e2e=$!
run_e2e_tests windows-i686 &
i686_e2e=$!
failed=0
wait "$x64_e2e" || failed=1
wait "$i686_e2e" || failed=1
cat "$root/build-windows-x64/e2e.log" "$root/build-windows-i686/e2e.log"
exit "$failed"
