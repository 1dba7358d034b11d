#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite twice:
# once as built for use, once under AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer, then the Windows builds under wine
# (scripts/test-windows.sh). Set NACHTWERK_SKIP_SANITIZERS=1 or
# NACHTWERK_SKIP_WINDOWS=1 for a quicker run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" debian-packages.txt debian-packages-tests.txt debian-packages-desktops.txt
jobs=$(nproc)
# Most end-to-end cases wait on real countdowns rather than compute, so on a
# small machine eight tests run at once (measured on two processors), else
# one a processor; the busy ones (the desktop shells) claim two places each.
test_jobs=$(( jobs > 8 ? jobs : 8 ))

# The tests' options (timeouts, the sanitizers' settings) are the CMake test
# presets' (CMakePresets.json), so that "ctest --preset debug" runs the same.
run_suite() {
  local preset=$1 folder=$2
  (cd "$root" && cmake --preset "$preset" > /dev/null)
  cmake --build "$root/$folder" --parallel "$jobs"
  (cd "$root" && ctest --preset "$preset" --parallel "$test_jobs")
}

run_suite debug build
if [ "${NACHTWERK_SKIP_SANITIZERS:-0}" != 1 ]; then
  run_suite sanitize build-sanitize
fi
if [ "${NACHTWERK_SKIP_WINDOWS:-0}" != 1 ]; then
  "$root/scripts/test-windows.sh"
fi
