#!/usr/bin/env bash
# Builds the settings file's two fuzzers with clang and runs each for half
# of SECONDS (default 60): the reader, then a load, one changed value and a
# save, the latter also on files at and past the size limit of 1 MiB. Further arguments go to libFuzzer (-len_control=0, ...).
# Findings land in build-fuzz/artifacts; the seed corpus in tests/fuzz/corpus
# stays as it is, new inputs go to build-fuzz/corpus-<fuzzer>.
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build-fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DNACHTWERK_BUILD_GUI=OFF -DNACHTWERK_FUZZ=ON >/dev/null
cmake --build "$build" --target settings_reader_fuzzer settings_save_fuzzer
mkdir -p "$build/artifacts" "$build/seeds"

# Seeds at the size limit of 1 MiB and just past it, made here rather than kept in the repository.
python3 - "$build/seeds" <<'PYTHON'
import sys
folder = sys.argv[1]
limit = 1024 * 1024
line = b"[Eigenes]\r\nZeile=" + b"x" * 40 + b"\r\n"
body = line * (limit // len(line))
tail = b"[Optionen]\r\nSound=/home/anna/wach.wav\r\n"
for name, size in (("at-the-limit.ini", limit), ("past-the-limit.ini", limit + 1)):
    content = body[: size - len(tail)] + tail
    with open("%s/%s" % (folder, name), "wb") as file:
        file.write(content)
PYTHON

# The reader on small inputs, many a second; the save, whose load meets the
# large ones too, up to just past the limit.
run() {
  local fuzzer=$1 max_len=$2; shift 2
  mkdir -p "$build/corpus-$fuzzer"
  "$build/tests/fuzz/$fuzzer" "$build/corpus-$fuzzer" "$root/tests/fuzz/corpus" "$@" \
    -max_total_time=$((seconds / 2)) -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/artifacts/$fuzzer-" -print_final_stats=1 "${extra[@]}"
}
extra=("${@:2}")
run settings_reader_fuzzer 131072
run settings_save_fuzzer $((1024 * 1024 + 80)) "$build/seeds"
