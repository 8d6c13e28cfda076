#!/usr/bin/env bash
# Continuing a whole game: `dokasuka2 --continue` on the log of the walkthrough, stopped on its
# last slide, from process start to the game's windows painted, next to a plain start to the title
# window and to the headless replay of the walkthrough, side by side in one run under Xvfb.
# Prints the medians and the ratios.
#
#   bench/continue.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-11}

scripts/ensure-packages.sh xvfb xauth >/dev/null
cmake --preset default -DDOKASUKA_BENCH=ON >/dev/null
cmake --build --preset default --target dokasuka2 >/dev/null
bin=build/default/dokasuka2

tmp=$(mktemp -d)
display=:83
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$tmp"' EXIT
sleep 1

# The log a player would leave after playing the whole game, up to the last slide. Its header is
# the one the game writes: a plain start writes one, and the walkthrough follows it.
mkdir -p "$tmp/fresh/dokasuka2" "$tmp/whole/dokasuka2"
DISPLAY=$display XDG_DATA_HOME=$tmp/fresh DOKASUKA2_EXIT_WHEN_SHOWN=1 "$bin" >/dev/null 2>&1
log=$tmp/whole/dokasuka2/game-whole.txt
head -n 1 "$tmp"/fresh/dokasuka2/game-*.txt >"$log"
# Everything but the last wait, after which the program ends.
last_wait=$(grep -n '^wait' scripts/walkthrough.txt | tail -n 1 | cut -d: -f1)
head -n $((last_wait - 1)) scripts/walkthrough.txt >>"$log"
expected_last=$(tail -n 1 "$log")
wc -l <"$log" | xargs printf 'whole-game log: %s lines\n'

# Milliseconds from the exec to the first paint.
shown() {
  local start out
  start=$(date +%s%N)
  out=$(DISPLAY=$display DOKASUKA2_EXIT_WHEN_SHOWN=1 "$@" 2>"$tmp/err")
  if grep "^dokasuka2:" "$tmp/err" >&2; then exit 1; fi
  echo $(( ($(sed -n 's/.*shown_ns=\([0-9]*\).*/\1/p' <<<"$out") - start) / 1000 ))
}
# Milliseconds of a headless replay.
replayed() {
  local start
  start=$(date +%s%N)
  "$bin" --replay scripts/walkthrough.txt >/dev/null
  echo $(( ($(date +%s%N) - start) / 1000 ))
}
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

plain=() cont=() repl=()
for _ in $(seq "$runs"); do
  # Alternated, so that any drift of the machine hits all three alike.
  plain+=("$(XDG_DATA_HOME=$tmp/fresh shown "$bin")")
  cont+=("$(XDG_DATA_HOME=$tmp/whole shown "$bin" --continue)")
  repl+=("$(replayed)")
done
# Every continued run found the log whole and went on from its last line.
[ "$(tail -n 1 "$log")" = "$expected_last" ] || { echo "the log was changed" >&2; exit 1; }

p=$(printf '%s\n' "${plain[@]}" | median)
c=$(printf '%s\n' "${cont[@]}" | median)
r=$(printf '%s\n' "${repl[@]}" | median)
printf 'runs: %d each, alternating, medians\n' "$runs"
awk -v p="$p" -v c="$c" -v r="$r" 'BEGIN {
  printf "%-40s %9.1f ms\n", "replay of the walkthrough (headless)", r / 1000
  printf "%-40s %9.1f ms\n", "plain start to the title window", p / 1000
  printf "%-40s %9.1f ms\n", "--continue of the whole game to windows", c / 1000
  printf "%-40s %9.1f ms  (%.2fx a plain start)\n", "  of which continuing", (c - p) / 1000, c / p
}'
