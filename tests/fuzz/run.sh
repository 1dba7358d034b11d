#!/usr/bin/env bash
# Builds the settings reader's fuzzer with clang and runs it for SECONDS
# (default 60); further arguments go to libFuzzer (-len_control=0, ...).
# Findings land in build-fuzz/artifacts; the seed corpus in tests/fuzz/corpus
# stays as it is, new inputs go to build-fuzz/corpus.
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build-fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DNACHTWERK_BUILD_GUI=OFF -DNACHTWERK_FUZZ=ON >/dev/null
cmake --build "$build" --target settings_reader_fuzzer
mkdir -p "$build/corpus" "$build/artifacts"
"$build/tests/fuzz/settings_reader_fuzzer" "$build/corpus" "$root/tests/fuzz/corpus" \
  -max_total_time="$seconds" -max_len=131072 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$build/artifacts/" -print_final_stats=1 "${@:2}"
