#!/usr/bin/env bash
# The game on a Wayland desktop, played with real pointer clicks and keys: through XWayland, where
# the window manager honours the game's window positions, and natively, where message boxes must
# stay tied to their window and the state window must not take the keyboard. Then sway: a plain
# start goes through XWayland at scale 1 and natively, drawn at twice the size, at scale 2; both
# ways, a box buried by a click on its map comes back and a second 終了 brings the quit question
# forward. (KWin has a test of its own, test-wayland-kwin.sh.)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh weston sway xwayland qt6-wayland xvfb xdotool x11-utils imagemagick \
  python3
cmake --preset ci >/dev/null
cmake --build --preset ci --target dokasuka2 >/dev/null
bin=$PWD/build/ci/dokasuka2

# shellcheck source=scripts/wayland-session.sh
source scripts/wayland-session.sh
game=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  [ -n "${proto:-}" ] && { kill "$proto" 2>/dev/null || true; }
  stop_weston
  if declare -F stop_sway >/dev/null; then
    stop_sway
    stop_host_x
  fi
}
trap cleanup EXIT
start_weston
unset DISPLAY QT_QPA_PLATFORM
tmp=$WESTON_DIR

# shellcheck source=scripts/checks.sh
source scripts/checks.sh
# The compositor's X11 backend follows the pointer relatively: start every move from the corner.
click_at() {
  DISPLAY=$HOST_DISPLAY xdotool mousemove 0 0 sleep 0.1 mousemove "$1" "$2" sleep 0.2 click 1
}
# weston frames no window: natively the game draws its own frame, its client area this far in.
frame_x=3 frame_y=22
# Clicks the pixel X Y of the client area of the natively shown window whose title starts with
# TITLE. weston's scene graph does not always answer on a loaded machine: a few tries.
click_in() {
  local x1= y1= rest
  for _ in 1 2 3 4 5; do
    read -r x1 y1 rest < <(view_rect "$1") && break
    sleep 0.5
  done
  [ -n "$x1" ] || return 1
  click_at $((x1 + frame_x + $2)) $((y1 + frame_y + $3))
}
# The title bars the game draws, from a picture of weston's output: X Y WIDTH STATE CAPTION.
bars() { DISPLAY=$HOST_DISPLAY import -window root -depth 8 ppm:- | python3 scripts/title-bars.py; }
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
# weston fades a closed window out: the native one is not found in its place.
gone() { ! view_rect "$1"; }
wait_until 10 gone Form1 || true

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
click_at $(((bx1 + bx2) / 2)) $((by1 + frame_y + 10))
DISPLAY=$HOST_DISPLAY xdotool key Return
wait_until 10 transcript_has ' ok'
check "OK goes on to the next message" 1 \
  "$(grep -A1 ' ok' "$tmp/transcript" | grep -c 'msgbox "ジェントルマン')"
stop_game
kill "$proto" 2>/dev/null || true
proto=

echo "== natively on weston, which frames no window: the game's own title bar"
start_game env
wait_until 30 view_rect Form1
sleep 1
read -r x1 y1 x2 y2 < <(view_rect Form1)
check "the title window has its title bar, with its caption" 1 \
  "$(bars | awk -v at="$x1 $y1 $((x2 - x1)) active" 'index($0, at) == 1 && $5 > 30' | wc -l)"
click_at $((x2 - frame_x - 2 - 8)) $((y1 + frame_x + 9))
wait_until 10 sh -c "! kill -0 $game" || true
check "its close box ends the program" end "$(tail -n 1 "$tmp/transcript" | cut -d' ' -f2-)"
kill "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true
game=
stop_weston

# ---------------------------------------------------------------------------------------------
# sway, nested in an Xvfb of its own through its X11 backend, both ways, and at scale 2.

# One line per window, the top-most floating one last: TITLE X Y WIDTH HEIGHT FOCUSED SHELL.
sway_windows() {
  swaymsg -s "$SWAYSOCK" -t get_tree -r | python3 -c '
import json, sys
def walk(node):
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from walk(child)
    if node.get("type") in ("con", "floating_con") and node.get("pid"):
        yield node
for n in walk(json.load(sys.stdin)):
    r, w = n["rect"], n["window_rect"]
    print(n["name"], r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"], int(n["focused"]),
          n.get("shell"))'
}
sway_rect() { sway_windows | awk -v t="$1" 'index($1, t) == 1 { print $2, $3, $4, $5; f = 1; exit } END { exit !f }'; }
sway_focused() { sway_windows | awk '$6 == 1 { print $1 }'; }
sway_top() { sway_windows | tail -n 1 | cut -d" " -f1; }
focused_is() { [ "$(sway_focused)" = "$1" ]; }
top_is() { [ "$(sway_top)" = "$1" ]; }
sway_click_in() {
  local x y w h
  read -r x y w h < <(sway_rect "$1") || return 1
  click_at $((x + $2)) $((y + $3))
}

start_sway() {  # SCALE
  SWAY_DIR=$(mktemp -d)
  chmod 755 "$SWAY_DIR"
  local run=() user
  # sway refuses to run as root: as root, it runs as a user of its own (XWayland needs the user
  # to have a passwd entry, which a system user has).
  if [ "$(id -u)" -eq 0 ]; then
    user=dokasuka2-test
    id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
    run=(setpriv --reuid="$user" --regid="$user" --init-groups)
  else
    user=$(id -un)
  fi
  mkdir -m 700 "$SWAY_DIR/runtime"
  chown "$user" "$SWAY_DIR/runtime"
  cat >"$SWAY_DIR/config" <<EOC
xwayland enable
output * resolution ${WESTON_WIDTH}x$WESTON_HEIGHT scale $1
default_border normal
EOC
  chmod 644 "$SWAY_DIR/config"
  SWAY_RUN=("${run[@]}") SWAY_USER=$user
  # The game runs as the same user: XWayland lets in only the user it runs as.
  chown "$user" "$SWAY_DIR"
  "${run[@]}" env -i HOME="$SWAY_DIR/runtime" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$SWAY_DIR/runtime" \
    DISPLAY="$HOST_DISPLAY" WLR_BACKENDS=x11 WLR_RENDERER=pixman WLR_X11_OUTPUTS=1 \
    sway -c "$SWAY_DIR/config" >"$SWAY_DIR/sway.log" 2>&1 &
  SWAY_PID=$!
  # XWayland's display is the X socket that sway's user owns: sway takes the first free one.
  sway_x_socket() {
    find /tmp/.X11-unix -user "$user" -name 'X*' -newer "$SWAY_DIR/config" | head -n 1 | grep .
  }
  wait_until 20 sway_x_socket || { cat "$SWAY_DIR/sway.log" >&2; return 1; }
  wait_until 10 ls "$SWAY_DIR"/runtime/sway-ipc.*.sock || return 1
  SWAYSOCK=$(ls "$SWAY_DIR"/runtime/sway-ipc.*.sock)
  SWAY_WAYLAND=$(cd "$SWAY_DIR/runtime" && ls wayland-* | grep -v lock | head -n 1)
  SWAY_XDISPLAY=:$(sway_x_socket | sed 's#.*/X##')
}
stop_sway() {
  [ -n "${SWAY_PID:-}" ] && kill "$SWAY_PID" 2>/dev/null && wait "$SWAY_PID" 2>/dev/null
  [ -n "${SWAY_DIR:-}" ] && rm -rf "$SWAY_DIR"
  SWAY_PID= SWAY_DIR=
}

# The game on sway: a plain start, both displays there, as a desktop's menu starts it.
start_on_sway() {
  tmp=$SWAY_DIR
  mkdir -p "$tmp/data"
  : >"$tmp/transcript"
  chown "$SWAY_USER" "$tmp/data" "$tmp/transcript"
  start_game "${SWAY_RUN[@]}" env XDG_RUNTIME_DIR="$SWAY_DIR/runtime" WAYLAND_DISPLAY="$SWAY_WAYLAND" \
    DISPLAY="$SWAY_XDISPLAY" "$@"
}

echo "== sway $(sway --version | awk '{print $3}'), nested in Xvfb: a plain start at scale 1 and 2, clicks both ways"
start_host_x
if ! start_sway 1; then
  echo "sway did not start here: no sway checks"
else
start_on_sway
wait_until 30 sway_rect Form1 || true
check "sway at scale 1: through XWayland, where the windows go where the game puts them" \
  xwayland "$(sway_windows | awk '$1 == "Form1" { print $7 }')"
stop_game

# Played with clicks, both ways: sway grants a program's request for the focus only as a mark of
# urgency, so the game opens anew the window that must come forward. The pointer comes from a
# pixel away: XWayland takes a pointer that enters one of its windows to be where it last saw it
# until it moves inside.
sway_click_at() {
  DISPLAY=$HOST_DISPLAY xdotool mousemove $(($1 - 1)) $(($2 - 1)) sleep 0.1 mousemove "$1" "$2" \
    sleep 0.2 click 1
}
sway_urgent() {
  swaymsg -s "$SWAYSOCK" -t get_tree -r | python3 -c '
import json, sys
def walk(node):
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from walk(child)
    yield node
print(sum(1 for n in walk(json.load(sys.stdin)) if n.get("name") == sys.argv[1] and n.get("urgent")))' "$1"
}
WINDOWS=sway_windows CLICK_AT=sway_click_at TRANSCRIPT=$SWAY_DIR/transcript
for way in xwayland native; do
  if [ $way = xwayland ]; then platform=xcb; else platform=wayland; fi
  start_on_sway QT_QPA_PLATFORM=$platform
  if play_to_the_map; then
    sleep 1
    check "sway, $way: the state window is not marked urgent" 0 "$(sway_urgent Form5)"
    echo "     the state window: $(sway_rect Form5 | awk '{ print $3 "×" $4 }')"
    check_box_comes_back "sway, $way"
  else
    check "sway, $way: the opening reaches the map" 1 0
  fi
  stop_game
  start_on_sway QT_QPA_PLATFORM=$platform
  check_quit_question_forward "sway, $way"
  stop_game
done
stop_sway
start_sway 2
start_on_sway WAYLAND_DEBUG=client
wait_until 30 sway_rect Form1 || true
sleep 1
check "sway at scale 2: natively" xdg_shell "$(sway_windows | awk '$1 == "Form1" { print $7 }')"
check "sway at scale 2: the title is drawn at scale 2" 1 \
  "$(grep -qE 'wl_surface@[0-9]+\.set_buffer_scale\(2\)' "$tmp/game.out" && echo 1)"
# The title window's 370 × 448 pixels, in buffers of twice as many each way.
check "sway at scale 2: in buffers of 740 × 896" 1 \
  "$(grep -qE 'create_buffer\(new id wl_buffer@[0-9]+, [0-9]+, 740, 896,' "$tmp/game.out" && echo 1)"
stop_game
stop_sway
fi
stop_host_x

[ "$failures" -eq 0 ] && echo "every Wayland check passed"
[ "$failures" -eq 0 ]
