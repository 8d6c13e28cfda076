#!/usr/bin/env bash
# The game on a Wayland desktop, played with real pointer clicks and keys: through XWayland, where
# the window manager honours the game's window positions, and natively, where message boxes must
# stay tied to their window and the state window must not take the keyboard.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh weston xwayland qt6-wayland xvfb xdotool x11-utils
cmake --preset ci >/dev/null
cmake --build --preset ci --target dokasuka2 >/dev/null
bin=$PWD/build/ci/dokasuka2

# shellcheck source=scripts/wayland-session.sh
source scripts/wayland-session.sh
game=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  [ -n "${proto:-}" ] && kill "$proto" 2>/dev/null
  stop_weston
}
trap cleanup EXIT
start_weston
unset DISPLAY QT_QPA_PLATFORM
tmp=$WESTON_DIR

failures=0
check() {  # NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    echo "FAIL $1: expected [$2], got [$3]"
    failures=$((failures + 1))
  else
    echo "ok   $1"
  fi
}
# The compositor's X11 backend follows the pointer relatively: start every move from the corner.
click_at() {
  DISPLAY=$HOST_DISPLAY xdotool mousemove 0 0 sleep 0.1 mousemove "$1" "$2" sleep 0.2 click 1
}
# Clicks the pixel X Y of the client area of the window whose title starts with TITLE.
click_in() {
  local x1 y1 rest
  read -r x1 y1 rest < <(view_rect "$1")
  click_at $((x1 + $2)) $((y1 + $3))
}
transcript_has() { grep -q -- "$1" "$tmp/transcript"; }
start_game() {
  : >"$tmp/transcript"
  XDG_DATA_HOME=$tmp/data DOKASUKA2_TRANSCRIPT=$tmp/transcript "$@" "$bin" >"$tmp/game.out" 2>&1 &
  game=$!
}
stop_game() {
  kill "$game" 2>/dev/null
  wait "$game" 2>/dev/null || true
  game=
}

echo "== through XWayland: an X display is preferred, and the title window is centred"
start_game env DISPLAY="$XWAYLAND_DISPLAY"
wait_until 30 view_rect Form1
geometry=$(DISPLAY=$XWAYLAND_DISPLAY xwininfo -root -tree | sed -n 's/.*"Form1[^"]*":.* \([0-9]*\)x\([0-9]*\)+-*[0-9]*+-*[0-9]*  +\([0-9-]*\)+\([0-9-]*\).*/\1 \2 \3 \4/p')
read -r w h x y <<<"${geometry:-0 0 -1000 -1000}"
check "title window is an X window" "370 448" "$w $h"
# Centred with its frame, so its client area sits a title bar's height low at most.
dx=$((x + w / 2 - WESTON_WIDTH / 2)) dy=$((y + h / 2 - WESTON_HEIGHT / 2))
check "title window centred across" 1 "$((dx > -16 && dx < 16))"
check "title window centred down" 1 "$((dy > -16 && dy < 48))"
stop_game

echo "== natively on Wayland"
timeout 170 weston-debug proto >"$tmp/proto" 2>&1 &
proto=$!
start_game env
wait_until 30 view_rect Form1
maps=$(grep -cE '_dri\.so|libLLVM' "/proc/$game/maps" || true)
check "no GL driver loaded" 0 "$maps"

# Through the opening to section 1 of the town: the map, then the state window behind it.
click_in Form1 173 234
wait_until 10 view_rect Form3 || echo "no opening dialogue"
for _ in $(seq 30); do
  transcript_has 'show Form4' && break
  click_in Form3 260 280 || true
done
wait_until 10 transcript_has 'show F5' || true
check "opening reaches the map" 1 "$(transcript_has 'show Form4' && echo 1)"

# Which window has the keyboard: the surface of the last wl_keyboard.enter, named by the title of
# its toplevel. Object ids are per client, so each is qualified by its client.
keyboard_window() {
  awk '
    function id(pattern) { return match($0, pattern) ? $4 substr($0, RSTART, RLENGTH) : "" }
    /get_xdg_surface\(new id xdg_surface@/ { surf[id("xdg_surface@[0-9]+")] = id("wl_surface@[0-9]+") }
    /xdg_surface@[0-9]+\.get_toplevel\(/ { top[id("xdg_toplevel@[0-9]+")] = surf[id("xdg_surface@[0-9]+")] }
    /xdg_toplevel@[0-9]+\.set_title\(/ {
      t = id("xdg_toplevel@[0-9]+"); match($0, /"[^"]*/); title[top[t]] = substr($0, RSTART + 1, RLENGTH - 1) }
    /wl_keyboard@[0-9]+\.enter\(/ { focus = id("wl_surface@[0-9]+") }
    END { print title[focus] }' "$tmp/proto"
}
DISPLAY=$HOST_DISPLAY xdotool type --delay 20 abc
sleep 0.5
check "typed keys go to the map, not to the state window" Form4 "$(keyboard_window | cut -d" " -f1)"

# A message box over the map: a click on the map leaves it on top, and OK lets the game go on.
click_in Form4 135 37
wait_until 10 transcript_has 'msgbox'
wait_until 10 view_rect ドカスカ2
read -r mx1 my1 mx2 my2 < <(view_rect Form4)
read -r bx1 by1 bx2 by2 < <(view_rect ドカスカ2)
# A point of the map that the box does not cover.
if ((bx1 - mx1 > 20)); then click_at $((mx1 + 10)) $(((my1 + my2) / 2)); else click_at $((mx2 - 10)) $(((my1 + my2) / 2)); fi
sleep 0.5
front=$(scene | grep -o "top-level window '[^ ']*" | head -n 1 | cut -d"'" -f2)
check "message box stays above the map after a click on the map" ドカスカ2 "$front"
parent=$(grep -cE 'xdg_toplevel@[0-9]+\.set_parent\(xdg_toplevel@' "$tmp/proto" || true)
check "message box is tied to the map" 1 "$((parent > 0))"
click_at $(((bx1 + bx2) / 2)) $((by1 + 10))
DISPLAY=$HOST_DISPLAY xdotool key Return
wait_until 10 transcript_has ' ok'
check "OK goes on to the next message" 1 \
  "$(grep -A1 ' ok' "$tmp/transcript" | grep -c 'msgbox "ジェントルマン')"
stop_game

[ "$failures" -eq 0 ] && echo "every Wayland check passed"
[ "$failures" -eq 0 ]
