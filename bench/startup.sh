#!/usr/bin/env bash
# Start-up time (process start to the title window painted), processor time and peak memory of
# dokasuka2, next to two yardsticks, measured side by side in one run under Xvfb: a bare Qt window,
# and a window that paints what the title screen shows (its texts in their fonts, its button, its
# photograph) and nothing else. Prints every row and the game's ratios to both.
# Then the game on a Wayland desktop (weston): natively, next to the same compositor's XWayland.
#
#   bench/startup.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}

scripts/ensure-packages.sh xvfb xauth >/dev/null
cmake --preset default -DDOKASUKA_BENCH=ON >/dev/null
cmake --build --preset default --target dokasuka2 minimal_window title_yardstick >/dev/null

display=${DOKASUKA2_BENCH_DISPLAY:-:97}
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
# The game keeps a log of every game it starts: here, not among the player's own.
logs=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$logs"' EXIT
sleep 1

# One run of a program: microseconds from the exec to the first paint, peak resident KiB, and
# the processor time the program had used by then (steady even when the machine is busy).
measure() {
  local start out shown peak cpu
  start=$(date +%s%N)
  out=$("$@")
  shown=$(sed -n 's/.*shown_ns=\([0-9]*\).*/\1/p' <<<"$out")
  peak=$(sed -n 's/.*peak_kib=\([0-9]*\).*/\1/p' <<<"$out")
  cpu=$(sed -n 's/.*cpu_us=\([0-9]*\).*/\1/p' <<<"$out")
  echo "$(( (shown - start) / 1000 )) $peak $cpu"
}

# The measured programs, one function each; each prints "MICROSECONDS KIB CPU" for one run.
bare_window() { DISPLAY=$display measure build/default/bench/minimal_window; }
title_yardstick() { DISPLAY=$display measure build/default/bench/title_yardstick; }
game_title() {
  DISPLAY=$display XDG_DATA_HOME=$logs DOKASUKA2_EXIT_WHEN_SHOWN=1 measure build/default/dokasuka2
}

programs=(bare_window title_yardstick game_title)
declare -A labels=([bare_window]="bare Qt window" [title_yardstick]="yardstick: title painted"
  [game_title]="dokasuka2 title")
declare -A ratios=([bare_window]="game / bare window" [title_yardstick]="game / yardstick")

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

declare -A times mems cpus
for _ in $(seq "$runs"); do
  # Round-robin, so that any drift of the machine hits every program alike.
  for p in "${programs[@]}"; do
    read -r t m c < <("$p")
    times[$p]+="$t "
    mems[$p]+="$m "
    cpus[$p]+="$c "
  done
done

declare -A mt mm mc
for p in "${programs[@]}"; do
  mt[$p]=$(tr ' ' '\n' <<<"${times[$p]}" | grep . | median)
  mm[$p]=$(tr ' ' '\n' <<<"${mems[$p]}" | grep . | median)
  mc[$p]=$(tr ' ' '\n' <<<"${cpus[$p]}" | grep . | median)
done

printf 'runs: %d each, round-robin, medians\n' "$runs"
printf '%-24s %12s %12s %14s\n' "" "start-up" "CPU time" "peak memory"
for p in "${programs[@]}"; do
  awk -v l="${labels[$p]}" -v t="${mt[$p]}" -v c="${mc[$p]}" -v m="${mm[$p]}" \
    'BEGIN {printf "%-24s %9.1f ms %9.1f ms %10.1f MiB\n", l, t / 1000, c / 1000, m / 1024}'
done
for base in bare_window title_yardstick; do
  awk -v l="${ratios[$base]}" -v gt="${mt[game_title]}" -v bt="${mt[$base]}" \
    -v gc="${mc[game_title]}" -v bc="${mc[$base]}" \
    -v gm="${mm[game_title]}" -v bm="${mm[$base]}" \
    'BEGIN {printf "%-24s %11.2fx %11.2fx %13.2fx\n", l, gt / bt, gc / bc, gm / bm}'
done

# The game on a Wayland desktop (weston), natively and through XWayland, side by side in one run.
wayland_rows() {
  scripts/ensure-packages.sh weston xwayland qt6-wayland xvfb x11-utils >/dev/null
  # shellcheck source=../scripts/wayland-session.sh
  source scripts/wayland-session.sh
  start_weston
  trap 'stop_weston; kill $xvfb 2>/dev/null || true' EXIT
  # ENV... -> microseconds to the first paint, peak KiB, and the microseconds the game spent
  # choosing its platform before Qt started (asking the Wayland display for its outputs' scale).
  on_wayland() {
    local start out
    start=$(date +%s%N)
    # Qt 6.4 can hang while it lets go of a Wayland display, after the report is out.
    out=$(timeout 30 env "$@" DOKASUKA2_EXIT_WHEN_SHOWN=1 build/default/dokasuka2 || true)
    echo "$(( ($(sed -n 's/.*shown_ns=\([0-9]*\).*/\1/p' <<<"$out") - start) / 1000 ))" \
      "$(sed -n 's/.*peak_kib=\([0-9]*\).*/\1/p' <<<"$out")" \
      "$(sed -n 's/.*platform_us=\([0-9]*\).*/\1/p' <<<"$out")"
  }
  # XWayland starts with its first client: let that be neither of the measured runs.
  on_wayland DISPLAY="$XWAYLAND_DISPLAY" >/dev/null
  local x_t=() x_m=() x_p=() w_t=() w_m=() t m p
  for _ in $(seq "$1"); do
    # A plain start: both displays there, the game asks Wayland for the scale and picks X.
    read -r t m p < <(on_wayland DISPLAY="$XWAYLAND_DISPLAY"); x_t+=("$t"); x_m+=("$m"); x_p+=("$p")
    read -r t m p < <(on_wayland -u DISPLAY); w_t+=("$t"); w_m+=("$m")
  done
  stop_weston
  local xt xm xp wt wm
  xt=$(printf '%s\n' "${x_t[@]}" | median); xm=$(printf '%s\n' "${x_m[@]}" | median)
  xp=$(printf '%s\n' "${x_p[@]}" | median)
  wt=$(printf '%s\n' "${w_t[@]}" | median); wm=$(printf '%s\n' "${w_m[@]}" | median)
  printf '\non weston %s, runs: %d each, alternating, medians\n' \
    "$(weston --version | awk '{print $2}')" "$1"
  awk -v xt="$xt" -v xm="$xm" -v wt="$wt" -v wm="$wm" 'BEGIN {
    printf "%-24s %9.1f ms %10.1f MiB\n", "title, XWayland", xt / 1000, xm / 1024
    printf "%-24s %9.1f ms %10.1f MiB\n", "title, native Wayland", wt / 1000, wm / 1024
    printf "%-24s %11.2fx %13.2fx\n", "native / XWayland", wt / xt, wm / xm
  }'
  awk -v xp="$xp" -v xt="$xt" 'BEGIN {
    printf "%-24s %9.2f ms (%.1f%% of the XWayland start-up)\n", "choosing the platform", \
      xp / 1000, 100 * xp / xt
  }'
}
wayland_rows "$runs"
