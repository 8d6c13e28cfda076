#!/usr/bin/env bash
# The game in real windows, as a player meets it: an X server (Xvfb) with a real window manager
# (openbox, metacity or xfwm4), input through xdotool, window properties read back from the X
# server. Plays from the title into the town, opens a message box over the map, minimises it,
# clicks the map it blocks, answers it, and closes the map. Pictures of the screen go to
# build/e2e-x11/.
#
#   scripts/test-e2e-x11.sh            (DOKASUKA2_E2E_DISPLAY picks the X display, default :31;
#                                       DOKASUKA2_E2E_WM the window manager: openbox, metacity
#                                       or xfwm4, default openbox)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh cmake ninja-build g++ qt6-base-dev qt6-svg-dev libwayland-dev libxcb1-dev pkgconf \
  python3 fonts-ipafont-gothic fonts-ipafont-mincho libgtest-dev libgmock-dev \
  xvfb xauth openbox xdotool x11-utils imagemagick
wm=${DOKASUKA2_E2E_WM:-openbox}
case $wm in
  openbox) ;;
  metacity | xfwm4) scripts/ensure-packages.sh "$wm" dbus ;;
  *) echo "unknown window manager $wm (openbox, metacity or xfwm4)" >&2; exit 2 ;;
esac

echo "== build the game"
cmake --preset ci >/dev/null
cmake --build --preset ci --target dokasuka2 >/dev/null
bin=$PWD/build/ci/dokasuka2

display=${DOKASUKA2_E2E_DISPLAY:-:31}
out=$PWD/build/e2e-x11
rm -rf "$out"
mkdir -p "$out"
export DISPLAY=$display
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

# shellcheck source=scripts/x11-session.sh
source scripts/x11-session.sh
abort() {
  echo "FAIL $*"
  [ -f "$out/transcript.txt" ] && sed 's/^/  transcript: /' "$out/transcript.txt"
  exit 1
}

echo "== start Xvfb $display and $wm"
start_x11 1280x1024 "$wm" "$out"

transcript=$out/transcript.txt
said() { grep -qF -- "$1" "$transcript"; }
wait_for_line() { until_true 10 said "$1" || abort "the game never wrote: $1"; }
# The X window of the visible window titled exactly TITLE.
window_of() {
  local id=""
  until_true 10 sh -c "xdotool search --onlyvisible --name '^$1\$' | head -n 1 | grep -q ." ||
    abort "no window titled $1"
  id=$(xdotool search --onlyvisible --name "^$1\$" | head -n 1)
  echo "$id"
}
title_of() { xprop -id "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }
viewable() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }
position_of() { xwininfo -id "$1" | awk '/Absolute upper-left [XY]/ {printf "%s ", $4}'; }
# Left, top, width and height of the window manager's frame around a window.
frame_of() {
  local x y w h extents
  x=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}')
  y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $4}')
  w=$(xwininfo -id "$1" | awk '/Width/ {print $2}')
  h=$(xwininfo -id "$1" | awk '/Height/ {print $2}')
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ,)
  [ -n "$extents" ] || return 1
  read -r l r t b <<<"$extents"
  echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}
frame_centred() {
  local screen
  screen=$(xwininfo -root | awk '/Width/ {w=$2} /Height/ {h=$2} END {print w, h}')
  read -r x y w h <<<"$(frame_of "$1")" || return 1
  read -r sw sh <<<"$screen"
  [ $((2 * x + w - sw)) -ge -2 ] && [ $((2 * x + w - sw)) -le 2 ] &&
    [ $((2 * y + h - sh)) -ge -2 ] && [ $((2 * y + h - sh)) -le 2 ]
}
motif_allows() {  # WINDOW BIT: a function the window asks its window manager for
  local functions
  functions=$(xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.* = 0x[0-9a-f]*, \(0x[0-9a-f]*\),.*/\1/p')
  [ $((functions & $2)) -ne 0 ]
}
active() { xdotool getactivewindow; }
is_active() { [ "$(active)" == "$1" ]; }
allows() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | grep -q "_NET_WM_ACTION_$2"; }
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
shot() { import -window root "$out/$1.png"; }

echo "== play"
XDG_DATA_HOME=$out/data DOKASUKA2_TRANSCRIPT=$transcript "$bin" --record "$out/record.txt" \
  >"$out/game.log" 2>&1 &
game=$!
pids+=($game)

title=$(window_of Form1)
check "the title window's title is its caption" "Form1" "$(title_of "$title")"
until_true 5 frame_centred "$title" || fail "the title window is not centred as a whole: $(frame_of "$title")"
shot title
# The photograph starts the opening; seventeen presses of 次 lead into the town.
click "$title" 173 234
wait_for_line "show Form3"
opening=$(window_of Form3)
check "the opening's title is its caption" "Form3" "$(title_of "$opening")"
until_true 5 frame_centred "$opening" || fail "the opening is not centred: $(frame_of "$opening")"
xdotool mousemove --window "$opening" 260 280 click --repeat 17 --delay 80 1
wait_for_line "show F5"
map=$(window_of Form4)
state=$(window_of Form5)
check "the map's title is its caption" "Form4" "$(title_of "$map")"
until_true 5 frame_centred "$map" || fail "the map is not centred on its first showing: $(frame_of "$map")"
check "the state window's title is its caption" "Form5" "$(title_of "$state")"
until_true 5 is_active "$map" || true
check "the map keeps the focus when the state window opens" "$map" "$(active)"
check "the state window declines the focus" "1" \
  "$(xprop -id "$state" WM_HINTS | grep -c 'accepts input or input focus: False')"
allows "$map" MAXIMIZE && fail "the fixed-size map offers maximise"
motif_allows "$map" 0x10 && fail "the fixed-size map asks for a maximise button"
shot town
# A player types: nothing of it may reach the state window's boxes.
xdotool type --delay 20 "58"
xdotool key --delay 20 BackSpace Delete

before=$(position_of "$map")
# The bottle spot refreshes the map and opens a message box over it.
click "$map" 89 13
wait_for_line 'msgbox "モーリンはペットボトルを見つけた！！"'
box=$(window_of ドカスカ2)
check "the refreshed map is the same X window" "$map" "$(window_of Form4)"
check "the refreshed map stays where it was" "$before" "$(position_of "$map")"
check "the message box belongs to the map" "$(printf '0x%x' "$map")" \
  "$(xprop -id "$box" WM_TRANSIENT_FOR | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')"
check "the message box's title" "ドカスカ2" "$(title_of "$box")"
motif_allows "$box" 0x8 && fail "the message box asks for a minimise button"
motif_allows "$box" 0x10 && fail "the message box asks for a maximise button"
allows "$box" MAXIMIZE && fail "the message box offers maximise"
until_true 5 frame_centred "$box" || fail "the message box is not centred: $(frame_of "$box")"
until_true 5 is_active "$box" || fail "the message box does not take the focus"
shot bottle

# Minimised all the same (openbox keeps its minimise for every dialog): the map goes with the
# box it owns, and when the player brings the map back (a task bar, a key), the box comes too,
# in front and focused.
# Xfwm4 honours the box's hints and refuses: then there is nothing to bring back.
xdotool windowminimize "$box"
if until_true 3 sh -c "! xwininfo -id $box | grep -q IsViewable"; then
  shot minimised
  if viewable "$map"; then click "$map" 20 60; else xdotool windowactivate "$map"; fi
  until_true 5 viewable "$box" || fail "the map came back without its message box"
  until_true 5 is_active "$box" || fail "the box that came back has no focus"
else
  echo "ok   $wm keeps the box from being minimised"
fi
# A click on the map it blocks leaves the box in front and focused.
click "$map" 20 60
sleep 0.3
check "a click on the blocked map leaves the box focused" "$box" "$(active)"
check "and in front of it" "$box" \
  "$(xprop -root _NET_CLIENT_LIST_STACKING | tr ',' '\n' | sed 's/.*# //; s/ //g' |
     grep -E "^($(printf '0x%x' "$box")|$(printf '0x%x' "$map"))$" | tail -n 1 | xargs printf '%d')"
shot restored
xdotool key Return  # to the focused window, as a player presses it
wait_for_line "ok"
check "OK goes on with the game" "ok" "$(tail -n 1 "$transcript" | cut -d' ' -f2-)"

# Closing the map, the last window the player can use, closes the program but only puts the game
# away: the log says so, and --continue brings the map back as it was.
xdotool windowactivate --sync "$map"
xdotool key alt+F4
status=0
until_true 10 sh -c "! kill -0 $game" || abort "the game did not end when its map was closed"
wait "$game" || status=$?
check "closing the map ends the program" "end" "$(tail -n 1 "$transcript" | cut -d' ' -f2-)"
check "the game exits cleanly" 0 "$status"
check "typed keys never reached the state window" 0 "$(grep -c 'F5\.' "$out/record.txt" || true)"
log=$(ls "$out"/data/dokasuka2/game-*.txt)
check "the game's log holds the input the recording does" "$(grep -v '^#' "$out/record.txt")" \
  "$(grep -v '^#' "$log")"
check "and says the game was put away" "# put away" "$(tail -n 1 "$log" | cut -c1-10)"

echo "== continue after the close"
before_close=$(grep -v '^#' "$log" | sed '$d')
XDG_DATA_HOME=$out/data DOKASUKA2_TRANSCRIPT=$out/continued.txt "$bin" --continue \
  >"$out/continued.log" 2>&1 &
game=$!
pids+=($game)
map=$(window_of Form4)
window_of Form5 >/dev/null
check "the map is back and the game went on from before the close" "$before_close" \
  "$(grep -v '^#' "$log")"
lines=$(wc -l <"$out/continued.txt")
check "the continued game is the game up to the close" "$(head -n "$lines" "$out/transcript.txt")" \
  "$(cat "$out/continued.txt")"
xdotool windowactivate --sync "$map"
xdotool key alt+F4
until_true 10 sh -c "! kill -0 $game" || abort "the continued game did not close"
wait "$game" || true

echo "== a stopped process, continued: the final battle"
# The walkthrough up to the final battle's first attack, as the log of a game broken off there.
header=$(head -n 1 "$log")
rm -rf "$out/data"
mkdir -p "$out/data/dokasuka2"
battle=$out/data/dokasuka2/game-20260101T000000Z-1.txt
{
  echo "$header"
  sed -n '1,/^click Form28.Command1/p' scripts/walkthrough.txt | sed '$d'
} >"$battle"
read -r bx by < <("$bin" --replay <(cat "$battle"; echo "dump Form28") |
  sed -n 's/.* control Form28.Command1 .* left=\([0-9]*\) top=\([0-9]*\).*/\1 \2/p')
bx=$((bx / 15 + 20))
by=$((by / 15 + 10))
transcript=$out/battle.txt
XDG_DATA_HOME=$out/data DOKASUKA2_TRANSCRIPT=$transcript "$bin" --continue >"$out/battle.log" 2>&1 &
game=$!
pids+=($game)
fight=$(window_of Form28)
attack() {
  xdotool windowactivate --sync "$fight"
  click "$fight" "$bx" "$by"
}
for round in 1 2; do
  boxes=$(grep -c ' msgbox ' "$transcript" || true)
  attack
  sleep 0.3
  # The machine stands still for two seconds while the number runs.
  kill -STOP "$game"
  sleep 2
  kill -CONT "$game"
  sleep 0.3
  attack
  # The boxes that tell the blow, each answered as it opens.
  until_true 10 sh -c "[ \$(grep -c ' msgbox ' '$transcript') -gt $boxes ]" ||
    abort "round $round: no box told the blow"
  while until_true 2 sh -c "[ \$(grep -c ' msgbox ' '$transcript') -gt $boxes ]"; do
    boxes=$((boxes + 1))
    xdotool key Return
    sleep 0.2
  done
done
xdotool windowactivate --sync "$fight"
xdotool key alt+F4
until_true 10 sh -c "! kill -0 $game" || abort "the battle did not close"
wait "$game" || true
grep -q '^lapse ' "$battle" || fail "the log of the stopped game has no lapse"
"$bin" --replay "$battle" >"$out/battle-replayed.txt" || fail "the battle's log does not replay"
check "the battle's log replays to what the player saw" "$(cat "$transcript")" \
  "$(cat "$out/battle-replayed.txt")"

if [ "$failures" -ne 0 ]; then
  sed 's/^/  transcript: /' "$transcript"
  echo "$failures end-to-end check(s) failed; pictures in $out"
  exit 1
fi
echo "end-to-end in real windows: all checks passed"
