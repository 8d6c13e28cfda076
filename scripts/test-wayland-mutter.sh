#!/usr/bin/env bash
# The game on GNOME's compositor, mutter, nested in an Xvfb of its own and played with real pointer
# clicks and keys (xdotool on the Xvfb), both ways: through XWayland, where mutter frames the
# game's X windows, and natively, where mutter frames no Wayland client and every window of the
# game draws its own title bar. Read back from the X server through XWayland, and natively from
# pictures of the screen: the title bars the game draws, found by their colours.
#
#   scripts/test-wayland-mutter.sh     (DOKASUKA2_MUTTER_DISPLAYS lists the X displays to try for
#                                       the Xvfb, default :71 to :79; pictures go to
#                                       build/wayland-mutter/)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh mutter xwayland qt6-wayland xvfb xdotool x11-utils imagemagick \
  dbus python3
cmake --preset ci >/dev/null
cmake --build --preset ci --target dokasuka2 >/dev/null
bin=$PWD/build/ci/dokasuka2
out=$PWD/build/wayland-mutter
rm -rf "$out"
mkdir -p "$out"

# shellcheck source=scripts/wayland-session.sh
source scripts/wayland-session.sh
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XAUTHORITY

game='' mutter='' xvfb=''
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  [ -n "$mutter" ] && kill "$mutter" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null || true
  [ -n "${run:-}" ] && rm -rf "$run"
}
trap cleanup EXIT
trap 'echo "FAIL: stopped at line $LINENO"' ERR

# shellcheck source=scripts/checks.sh
source scripts/checks.sh

for host in ${DOKASUKA2_MUTTER_DISPLAYS:-:71 :72 :73 :74 :75 :76 :77 :78 :79}; do
  [ -e "/tmp/.X${host#:}-lock" ] || [ -e "/tmp/.X11-unix/X${host#:}" ] || break
done
Xvfb "$host" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
wait_until 10 xdpyinfo -display "$host" || { echo "Xvfb $host did not start"; exit 1; }
run=$(mktemp -d)
mkdir -m 700 "$run/runtime"
# mutter in a window of the Xvfb, as large as its screen, at scale 1: the Xvfb's pixels are the
# compositor's. It needs a session bus; its XWayland lets in the clients of its own auth file.
DISPLAY=$host XDG_RUNTIME_DIR=$run/runtime MUTTER_DEBUG_DUMMY_MODE_SPECS=1024x768 \
  MUTTER_VERBOSE=1 MUTTER_DEBUG=window-ops \
  dbus-run-session -- mutter --nested --wayland --wayland-display=dokasuka-mutter \
  >"$out/mutter.log" 2>&1 &
mutter=$!
xwayland_display() {
  sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$out/mutter.log" | grep .
}
if ! wait_until 30 xwayland_display || ! wait_until 10 ls "$run"/runtime/.mutter-Xwaylandauth.*; then
  echo "mutter did not start here: no mutter checks"
  sed 's/^/  mutter: /' "$out/mutter.log"
  exit 0
fi
XWAYLAND=$(xwayland_display)
XAUTH=$(ls "$run"/runtime/.mutter-Xwaylandauth.*)
echo "== mutter $(mutter --version | awk '{print $2; exit}'), nested in Xvfb $host"

# Input through the Xvfb, which mutter takes as the pointer and keyboard of its seat.
click_at() { DISPLAY=$host xdotool mousemove "$1" "$2" sleep 0.2 click 1 sleep 0.3; }
drag() {  # X Y DX DY
  DISPLAY=$host xdotool mousemove "$1" "$2" sleep 0.2 mousedown 1 sleep 0.2 \
    mousemove $(($1 + $3 / 4)) $(($2 + $4 / 4)) sleep 0.1 mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2)) \
    sleep 0.1 mousemove $(($1 + $3)) $(($2 + $4)) sleep 0.3 mouseup 1 sleep 0.3
}
key() { DISPLAY=$host xdotool key "$@"; }
shot() { DISPLAY=$host import -window root -crop 1024x768+0+0 "$out/$1.png"; }

# The title bars the game draws itself, found in a picture of the screen by their colours: the
# bar's left column is its gradient's first colour, 18 pixels high, inside the frame's grey. One
# line for each bar that shows whole, top to bottom: X Y WIDTH (of the window) and whether it is
# active. Its caption: CAPTION, the number of the caption's white pixels.
bars() {
  DISPLAY=$host import -window root -crop 1024x768+0+0 -depth 8 ppm:- | python3 scripts/title-bars.py
}
bar_of() { bars | awk -v w="$1" '$3 == w { print; f = 1; exit } END { exit !f }'; }
active_bar() { bars | awk '$4 == "active" { print $3 }'; }

transcript=$out/transcript
said() { grep -qF -- "$1" "$transcript"; }
start_game() {
  : >"$transcript"
  rm -rf "$out/data"
  XDG_RUNTIME_DIR=$run/runtime XDG_DATA_HOME=$out/data DOKASUKA2_TRANSCRIPT=$transcript \
    "$@" "$bin" >"$out/game.log" 2>&1 &
  game=$!
}
stop_game() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  wait "$game" 2>/dev/null || true
  game=
}

# ---------------------------------------------------------------------------------------------
echo "== through XWayland: mutter frames the game's X windows, and the game draws no frame"
xw() { DISPLAY=$XWAYLAND XAUTHORITY=$XAUTH "$@"; }
window_of() { xw xdotool search --onlyvisible --name "^$1\$" | head -n 1 | grep .; }
# A window that never came is 0, and X tools asked about window 0 wait for a click on one.
origin_of() { [ "$1" != 0 ] && xw xwininfo -id "$1" | awk '/Absolute upper-left [XY]/ {printf "%s ", $4} END {print ""}'; }
x_click_in() {  # WINDOW X Y: a point of the window's client area
  local x y
  read -r x y < <(origin_of "$1")
  click_at $((x + $2)) $((y + $3))
}
x_active() { xw xdotool getactivewindow; }
x_top_of() {  # WINDOW...: the one of them that stacks highest
  xw xprop -root _NET_CLIENT_LIST_STACKING | tr ',' '\n' | sed 's/.*# //; s/ //g' |
    while read -r id; do for w in "$@"; do [ $((id)) -eq "$w" ] && echo "$w"; done; done | tail -n 1
}
demands_attention() { [ "$1" != 0 ] && xw xprop -id "$1" _NET_WM_STATE | grep -c DEMANDS_ATTENTION || true; }

start_game env WAYLAND_DISPLAY=dokasuka-mutter DISPLAY="$XWAYLAND" XAUTHORITY="$XAUTH"
wait_until 30 window_of Form1 || echo "no title window through XWayland"
title=$(window_of Form1 || echo 0)
sleep 1
shot x-title
check "XWayland: mutter frames the title" 1 \
  "$(xw xprop -id "$title" _NET_FRAME_EXTENTS | awk -F', ' '{ print ($3 > 10) }')"
check "XWayland: the game draws no frame of its own" "" "$(bars)"

# The quit question over the title, the title clicked above it, 終了 again: the question in front.
x_click_in "$title" 332 396
wait_until 10 window_of Form2 || true
question=$(window_of Form2 || echo 0)
x_click_in "$title" 10 300
wait_until 5 sh -c "[ \"\$(DISPLAY=$XWAYLAND XAUTHORITY=$XAUTH xdotool getactivewindow)\" = $title ]" || true
x_click_in "$title" 332 396
wait_until 5 sh -c "[ \"\$(DISPLAY=$XWAYLAND XAUTHORITY=$XAUTH xdotool getactivewindow)\" = $question ]" || true
check "XWayland: the second 終了 brings the question to the front" "$question" \
  "$(x_top_of "$title" "$question")"
check "XWayland: with the focus" "$question" "$(x_active)"
check "XWayland: the second 終了 opens no second question" 1 "$(grep -c 'show Form2' "$transcript")"
key alt+F4
wait_until 5 said 'unload Form2' || true
check "XWayland: mutter's close closes the question" 1 "$(said 'unload Form2' && echo 1)"

# Into the town: the map, and the state window beside it.
x_click_in "$title" 173 234
wait_until 10 window_of Form3 || true
for _ in $(seq 30); do
  said 'show Form4' && break
  x_click_in "$(window_of Form3 || echo 0)" 260 280 || true
done
wait_until 10 said 'show F5' || true
map=$(window_of Form4 || echo 0)
state=$(window_of Form5 || echo 0)
sleep 1
check "XWayland: the state window does not demand attention" 0 "$(demands_attention "$state")"
x_click_in "$map" 89 13
wait_until 10 said 'msgbox' || true
wait_until 10 window_of ドカスカ2 || true
box=$(window_of ドカスカ2 || echo 0)
x_click_in "$map" 20 60
sleep 0.5
shot x-box
check "XWayland: the message box stays above its map after a click on the map" "$box" \
  "$(x_top_of "$map" "$box")"
check "XWayland: with the focus" "$box" "$(x_active)"
key Return
wait_until 10 said ' ok' || true
check "XWayland: OK goes on" 1 "$(said ' ok' && echo 1)"
check "XWayland: the state window never demanded attention" 0 "$(demands_attention "$state")"
stop_game

# ---------------------------------------------------------------------------------------------
echo "== natively: every window draws its own title bar"
# The windows' widths, frame included.
title_w=376 question_w=318
start_game env WAYLAND_DISPLAY=dokasuka-mutter WAYLAND_DEBUG=client
wait_until 30 bar_of $title_w || true
shot title
read -r x y w state text < <(bar_of $title_w || echo "0 0 0 none 0")
check "the title window has a title bar, active" "$title_w active" "$w $state"
check "with its caption" 1 "$((text > 30))"

# A press on the bar and a drag move the window; mutter keeps it on the screen.
drag $((x + 120)) $((y + 10)) 150 -60
read -r x2 y2 _ < <(bar_of $title_w || echo "0 0")
check "a drag on the title bar moves the window" "150 -60" "$((x2 - x)) $((y2 - y))"
x=$x2 y=$y2
client() { click_at $((x + 3 + $1)) $((y + 22 + $2)); }  # a point of the title's client area

# The quit question, dragged by its own bar over the title; the title clicked above it.
client 332 396
wait_until 10 bar_of $question_w || true
read -r qx qy _ < <(bar_of $question_w || echo "0 0")
drag $((qx + 100)) $((qy + 10)) $((x + 30 - qx)) $((y + 60 - qy))
client 10 300
sleep 0.5
check "the title, clicked, covers the question" "" "$(bar_of $question_w)"
client 332 396
wait_until 5 bar_of $question_w || true
shot question
check "the second 終了 shows the question in front, active" "$question_w active" \
  "$(bar_of $question_w | cut -d' ' -f3-4)"
check "the second 終了 opens no second question" 1 "$(grep -c 'show Form2' "$transcript")"

# Its close box: as the window manager's would, the question goes.
read -r qx qy qw _ < <(bar_of $question_w || echo "0 0 0")
click_at $((qx + qw - 3 - 2 - 8)) $((qy + 3 + 9))
wait_until 5 said 'unload Form2' || true
check "the question's close box closes it" 1 "$(said 'unload Form2' && echo 1)"

# Into the town.
client 173 234
for _ in $(seq 30); do
  said 'show Form4' && break
  read -r ox oy _ < <(bars | awk '$4 == "active"' | head -n 1) || continue
  click_at $((ox + 3 + 260)) $((oy + 22 + 280)) || true
done
wait_until 10 said 'show F5' || true
sleep 1
shot town
bars >"$out/town-bars"
check "the map and the state window each have a title bar" 2 "$(wc -l <"$out/town-bars")"
check "the map has the focus" 1 "$(grep -c ' active ' "$out/town-bars")"
read -r mx my mw _ < <(grep ' active ' "$out/town-bars" || echo "0 0 0")

# A message box over the map, a click on the map: the box comes back above it.
click_at $((mx + 3 + 89)) $((my + 22 + 13))
wait_until 10 said 'msgbox' || true
sleep 1
read -r bx by bw _ < <(bars | awk '$4 == "active"' || echo "0 0 0")
check "the message box has its own title bar" 1 "$((bw > 0 && bw != mw))"
click_at $((mx + 3 + 20)) $((my + 22 + 60))
sleep 1
shot box
check "the message box stays above its map after a click on the map" "$bx $by $bw active" \
  "$(bars | awk -v w="$bw" '$3 == w { print $1, $2, $3, $4 }')"
key Return
wait_until 10 said ' ok' || true
check "OK goes on" 1 "$(said ' ok' && echo 1)"

# Where the game asked the compositor to hand the focus, and from which window: a request for the
# state window made from another window would have mutter mark it as wanting attention. Surfaces
# named by their toplevels' titles.
awk '
  function id(pattern) { return match($0, pattern) ? substr($0, RSTART, RLENGTH) : "" }
  /get_xdg_surface\(new id xdg_surface@/ { surf[id("xdg_surface@[0-9]+")] = id("wl_surface@[0-9]+") }
  /xdg_surface@[0-9]+\.get_toplevel\(/ { top[id("xdg_toplevel@[0-9]+")] = surf[id("xdg_surface@[0-9]+")] }
  /xdg_toplevel@[0-9]+\.set_title\(/ {
    t = id("xdg_toplevel@[0-9]+"); match($0, /"[^"]*/); title[top[t]] = substr($0, RSTART + 1, RLENGTH - 1) }
  /xdg_activation_token_v1@[0-9]+\.set_surface\(/ { from[id("xdg_activation_token_v1@[0-9]+")] = id("wl_surface@[0-9]+") }
  /xdg_activation_token_v1@[0-9]+\.done\(/ { match($0, /"[^"]*/); made[substr($0, RSTART + 1, RLENGTH - 1)] = from[id("xdg_activation_token_v1@[0-9]+")] }
  /xdg_activation_v1@[0-9]+\.activate\(/ {
    match($0, /"[^"]*/); token = substr($0, RSTART + 1, RLENGTH - 1); to = id("wl_surface@[0-9]+")
    print title[to], (made[token] == to ? "itself" : "from " title[made[token]]) }' "$out/game.log" |
  sort | uniq -c >"$out/activations"
sed 's/^/     activation requested: /' "$out/activations"
check "the state window is never asked for from another window" 0 \
  "$(grep -c ' Form5 from' "$out/activations" || true)"

# Whom mutter marked as wanting the player's attention, by its own account: its windows named by
# their fixed sizes, which the game's requests tie to the forms' names.
awk '/xdg_toplevel@[0-9]+\.set_min_size\(/ { match($0, /xdg_toplevel@[0-9]+/); t = substr($0, RSTART, RLENGTH)
       match($0, /\([0-9]+, [0-9]+\)/); size[t] = substr($0, RSTART + 1, RLENGTH - 2); sub(", ", "x", size[t]) }
     /xdg_toplevel@[0-9]+\.set_title\(/ { match($0, /xdg_toplevel@[0-9]+/); t = substr($0, RSTART, RLENGTH)
       match($0, /"[^"]*/); if (t in size) print size[t], substr($0, RSTART + 1, RLENGTH - 1) }' \
  "$out/game.log" | LC_ALL=C sort -u >"$out/forms-by-size"
sed -n 's/.*Window \(W[0-9]*\) sets min size \([0-9]*\) x \([0-9]*\).*/\2x\3 \1/p' "$out/mutter.log" |
  LC_ALL=C sort -u >"$out/windows-by-size"
LC_ALL=C join "$out/forms-by-size" <(LC_ALL=C sort "$out/windows-by-size") | awk '{ print $3, $2 }' | LC_ALL=C sort >"$out/names"
grep -o 'Marking W[0-9]* as needing attention' "$out/mutter.log" | awk '{ print $2 }' | LC_ALL=C sort |
  LC_ALL=C join - "$out/names" | awk '{ print $2 }' >"$out/attention" || true
sed 's/^/     marked as wanting attention: /' "$out/attention"
check "mutter never marks the state window as wanting attention" 0 "$(grep -c '^Form5$' "$out/attention" || true)"
check "nor the map as it opens" 0 "$(grep -c '^Form4$' "$out/attention" || true)"
check "nor the quit question, brought forward by the second 終了" 0 "$(grep -c "^Form2$" "$out/attention" || true)"

# The map's close box puts the game away, as the window manager's close does.
read -r mx my mw _ < <(bar_of "$mw" || echo "0 0 0")
click_at $((mx + mw - 3 - 2 - 8)) $((my + 3 + 9))
status=0
wait_until 10 sh -c "! kill -0 $game" || true
wait "$game" || status=$?
game=
check "the map's close box ends the program" end "$(tail -n 1 "$transcript" | cut -d' ' -f2-)"
check "and the game exits cleanly" 0 "$status"
check "the game's log says it was put away" "# put away" \
  "$(tail -n 1 "$out"/data/dokasuka2/game-*.txt | cut -c1-10)"

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "every mutter check passed"
