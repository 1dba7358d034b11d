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

run_suite() {
  local preset=$1 folder=$2
  (cd "$root" && cmake --preset "$preset" > /dev/null)
  cmake --build "$root/$folder" --parallel "$jobs"
  (cd "$root/$folder" && ctest --output-on-failure --parallel "$jobs" --timeout 900)
}

run_suite debug build
if [ "${NACHTWERK_SKIP_SANITIZERS:-0}" != 1 ]; then
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
  run_suite sanitize build-sanitize
fi
if [ "${NACHTWERK_SKIP_WINDOWS:-0}" != 1 ]; then
  "$root/scripts/test-windows.sh"
fi
