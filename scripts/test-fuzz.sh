#!/usr/bin/env bash
# Fuzzes the script reader and the whole replay with libFuzzer under AddressSanitizer and UBSan,
# each for FUZZ_SECONDS (60 by default), starting from the bundled scripts. Needs no display.
# New inputs the fuzzers find stay in build/fuzz/corpus-*, so a later, longer run goes on from
# there:  FUZZ_SECONDS=1800 scripts/test-fuzz.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh cmake ninja-build clang-14 libfuzzer-14-dev clang-format
clang-format --dry-run --Werror fuzz/*.cpp

seconds=${FUZZ_SECONDS:-60}
build=build/fuzz

echo "== build the fuzz targets (clang, ASan, UBSan, no Qt)"
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDOKASUKA_QT=OFF -DDOKASUKA_TESTS=OFF -DDOKASUKA_FUZZ=ON -DDOKASUKA_WERROR=ON >/dev/null
cmake --build "$build" --target script_fuzz replay_fuzz

# Seeds: the bundled scripts, and a few lines that exercise the corners of the text format.
seeds="$build/seeds"
rm -rf "$seeds" && mkdir -p "$seeds"
cp scripts/walkthrough.txt tests/scripts/*.txt "$seeds/"
printf '\xef\xbb\xbfclick Form1.Command1\r\nclick Form2.Command2\rdump\n' >"$seeds/line-ends.txt"
printf 'set F5.Text4 "500"\nclick Form1.Image1\npath Form3 0 0 7000 4000 -50 9000\nwait 2.5\ndump Form3\n' \
  >"$seeds/set-and-path.txt"

export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The reader works a line at a time, so short inputs find as much there; a replay needs room
# for a long road into the game.
for run in script_fuzz:4096 replay_fuzz:24000; do
  target=${run%%:*}
  echo "== $target for ${seconds} s"
  mkdir -p "$build/corpus-$target" "$build/crashes"
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -max_len="${run##*:}" \
    -dict=fuzz/script.dict -print_final_stats=1 -artifact_prefix="$build/crashes/$target-" \
    "$build/corpus-$target" "$seeds" 2>"$build/$target.log" || {
    tail -n 60 "$build/$target.log"
    echo "$target found a fault; the input is in $build/crashes/" >&2
    exit 1
  }
  grep -E '^stat::number_of_executed_units|^#[0-9]+ *DONE' "$build/$target.log" || true
done
echo "fuzzing found nothing"
