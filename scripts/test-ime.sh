#!/usr/bin/env bash
# Japanese input methods in real windows: the game under Xvfb and openbox with fcitx5 and mozc
# switched on in hiragana mode, as a Japanese player has it. The final battle's phase box takes
# the digits typed into it as the digits they are, 攻撃 starts and stops the number whatever way
# the typing ends, and the apology letter still composes Japanese. What the boxes received is
# read from the game's own log; what the presses did, from its transcript. Then the same with
# ibus and mozc. Pictures and logs go to build/e2e-ime/.
#
#   scripts/test-ime.sh            (DOKASUKA2_IME_DISPLAY picks the X display, default :33)
#
# mozc's server quietly exits when it runs as root, so as root the input methods, their D-Bus
# session and the game run as an unprivileged user of their own.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$PWD/build/e2e-ime
player=dokasuka2-ime

if [ "${1:-}" != --as-player ]; then
  scripts/ensure-packages.sh cmake ninja-build g++ qt6-base-dev qt6-svg-dev fonts-ipafont-gothic \
    fonts-ipafont-mincho libgtest-dev libgmock-dev xvfb xauth openbox xdotool x11-utils \
    imagemagick locales dbus dbus-x11 fcitx5 fcitx5-mozc fcitx5-frontend-qt6 ibus ibus-mozc

  echo "== build the game"
  cmake --preset ci >/dev/null
  cmake --build --preset ci --target dokasuka2 >/dev/null

  if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf-\?8'; then
    [ "$(id -u)" -eq 0 ] || { echo "FAIL no ja_JP.UTF-8 locale (run as root to make it)"; exit 1; }
    localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
  fi

  rm -rf "$out"
  mkdir -p "$out/home"
  # Whoever runs the test plays with a home of their own, so that no settings of theirs count.
  as_player=()
  if [ "$(id -u)" -eq 0 ]; then
    id -u "$player" >/dev/null 2>&1 ||
      useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$player"
    chown -R "$player:" "$out"
    as_player=(setpriv --reuid="$player" --regid="$player" --clear-groups --)
  fi
  # Nothing of the caller's desktop: its own display, bus and input method only.
  mkdir -m 700 "$out/run"
  [ "$(id -u)" -eq 0 ] && chown "$player:" "$out/run"
  exec timeout -k 10 240 "${as_player[@]}" env -i PATH="$PATH" HOME="$out/home" \
    LANG=ja_JP.UTF-8 DISPLAY="${DOKASUKA2_IME_DISPLAY:-:33}" QT_QPA_PLATFORM=xcb \
    XDG_CONFIG_HOME="$out/home/.config" XDG_RUNTIME_DIR="$out/run" \
    dbus-run-session -- "$0" --as-player
fi

# ---------------------------------------------------------------------------------------------
# The player's side: in its own D-Bus session.

bin=$PWD/build/ci/dokasuka2
mkdir -p "$XDG_CONFIG_HOME"

started=$SECONDS
pids=()
# mozc's server leaves its client and lives on as a daemon: the ones that were not running
# before are ours.
mozc_before=" $( (pgrep -u "$(id -u)" -x mozc_server || true) | tr '\n' ' ')"
stop_mozc_server() {
  local p
  for p in $(pgrep -u "$(id -u)" -x mozc_server || true); do
    [[ "$mozc_before" == *" $p "* ]] || kill "$p" 2>/dev/null || true
  done
}
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  stop_mozc_server
  wait 2>/dev/null || true
}
trap cleanup EXIT

# shellcheck source=scripts/x11-session.sh
source scripts/x11-session.sh
abort() {
  echo "FAIL $*"
  [ -n "${game_log:-}" ] && [ -f "$game_log" ] && tail -n 12 "$game_log" | sed 's/^/  log: /'
  [ -n "${transcript:-}" ] && [ -f "$transcript" ] && tail -n 12 "$transcript" | sed 's/^/  transcript: /'
  exit 1
}

echo "== start Xvfb $DISPLAY and openbox"
start_x11 1024x768 openbox "$out"

# The walkthrough up to the final battle's first 攻撃, as the log of a game to continue.
header="# dokasuka2 $("$bin" --version | cut -d' ' -f2) game log"
first_attack=$(grep -n '^click Form28.Command1$' scripts/walkthrough.txt | head -n 1 | cut -d: -f1)
[ -n "$first_attack" ] || abort "the walkthrough has no final battle"
{
  echo "$header"
  head -n $((first_attack - 1)) scripts/walkthrough.txt
} >"$out/final-battle.txt"
# And a game that reaches the apology letter: the hero walks into the city hall with 10 HP and
# falls to オヤジ's first blow.
city_hall=$(head -n "$first_attack" scripts/walkthrough.txt | grep -n '^click Form10.Image3$' |
  tail -n 1 | cut -d: -f1)
{
  echo "$header"
  head -n $((city_hall - 1)) scripts/walkthrough.txt
  echo 'set F5.Text5 "10"'
  sed -n "${city_hall},$((first_attack - 1))p" scripts/walkthrough.txt
  printf 'click Form28.Command1\nclick Form28.Command1\nok\nok\nok\nok\nok\n'
} >"$out/game-over.txt"

transcript= game= game_log= window=
# Starts the game where LOG leaves off, in its window titled FORM.
play_on() {  # NAME LOG FORM
  local data=$out/data-$1
  mkdir -p "$data/dokasuka2"
  cp "$2" "$data/dokasuka2/game-$1.txt"
  game_log=$data/dokasuka2/game-$1.txt
  transcript=$out/transcript-$1.txt
  XDG_DATA_HOME=$data DOKASUKA2_TRANSCRIPT=$transcript "$bin" --continue >"$out/game-$1.log" 2>&1 &
  game=$!
  pids+=($game)
  until_true 20 sh -c "xdotool search --onlyvisible --name '^$3\$' | head -n 1 | grep -q ." ||
    abort "$1: no window titled $3"
  window=$(xdotool search --onlyvisible --name "^$3\$" | head -n 1)
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  until_true 5 sh -c "[ \"\$(xdotool getactivewindow)\" = $window ]" || abort "$1: $3 has no focus"
}
end_game() {
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
}
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
shot() { import -window root "$out/$1.png"; }
count() { grep -c -- "$1" "$2" || true; }
# The last text the game's log says the box received.
received() { grep "^type $1 " "$game_log" | tail -n 1 | sed 's/^type [^ ]* //'; }
# The phase box and 攻撃, in pixels of the window (the design's twips over 15).
phase_box() { click 336 600; }
attack() {
  local before
  before=$(count '^click Form28 ' "$game_log")
  click 192 588
  until_true 5 sh -c "[ \$(grep -c '^click Form28 ' '$game_log') -gt $before ]" ||
    abort "$im: 攻撃 never reached the game"
}
# What the game in its window would show now: the log so far replayed headless.
timer_now() {
  { cat "$game_log"; echo "dump Form28"; } | "$bin" --replay - |
    sed -n 's/.* control Form28.Timer1 visible=0 interval=\([0-9]*\)$/\1/p'
}
# The press stopped the number: オヤジ is hit, and the four messages are answered.
stopped() {  # ROW
  local hits
  hits=$(count 'msgbox "オヤジは、ダメージを受けた！"' "$transcript")
  attack
  until_true 5 sh -c "[ \$(grep -c 'msgbox \"オヤジは、ダメージを受けた！\"' '$transcript') -gt $hits ]" ||
    { fail "$im, $1: 攻撃 did not stop the number"; return; }
  echo "ok   $im, $1: 攻撃 stops the number"
  for _ in 1 2 3 4; do answer; done
  xdotool windowactivate --sync "$window" 2>/dev/null || true
}
# OK on the message box in front, as a player presses Return.
answer() {
  local oks
  oks=$(count ' ok$' "$transcript")
  until_true 5 sh -c 'xdotool getactivewindow getwindowname | grep -qx ドカスカ2' ||
    abort "$im: no message box in front"
  xdotool key Return
  until_true 5 sh -c "[ \$(grep -c ' ok\$' '$transcript') -gt $oks ]" || abort "$im: a message box stayed"
}
running() {  # ROW
  check "$im, $1: 攻撃 starts the number" 1 "$(timer_now)"
}
# Types keys into the phase box as a player: a click into it, the old text selected, the keys.
# A digit that no input method holds back reaches the game at once; one that is composed only
# with Return or the click on 攻撃, and is read from the log after that.
type_phase() {  # KEYS...
  local before
  before=$(count '^type Form28.Text1 ' "$game_log")
  phase_box
  xdotool key ctrl+a
  xdotool key --delay 80 "$@"
  until_true 2 sh -c "[ \$(grep -c '^type Form28.Text1 ' '$game_log') -gt $before ]" || true
}

# The rows: typed into the phase box with the input method on, each then attacked with.
final_battle_rows() {
  play_on "$im-battle" "$out/final-battle.txt" Form28
  switch_on
  shot "$im-battle"
  # 0 and Return, then 攻撃 starts, 攻撃 stops.
  type_phase 0 Return
  check "$im, 0 and Return: the box received" '"0"' "$(received Form28.Text1)"
  attack
  running "0 and Return"
  stopped "0 and Return"
  # 攻撃 starts; then 1 and Return, and 攻撃 stops.
  attack
  running "1 and Return"
  type_phase 1 Return
  check "$im, 1 and Return: the box received" '"1"' "$(received Form28.Text1)"
  shot "$im-typed-1"
  stopped "1 and Return"
  # 0 and no Return: a click on 攻撃 straight away starts, the next stops.
  type_phase 0
  shot "$im-typed-0"
  attack
  check "$im, 0 then 攻撃: the box received" '"0"' "$(received Form28.Text1)"
  running "0 then 攻撃"
  stopped "0 then 攻撃"
  end_game
}

# The letter: gomennnasai composes ごめんなさい, and Return commits it as it is.
letter_row() {
  play_on "$im-letter" "$out/game-over.txt" Form19
  switch_on
  click 400 300
  # mozc reads nn as ん, so ん before な takes a third n.
  xdotool type --delay 60 gomennnasai
  sleep 0.3
  shot "$im-composing"
  xdotool key Return
  until_true 5 sh -c "grep -q '^type Form19.Text1 ' '$game_log'" || true
  check "$im: the letter received" '"ごめんなさい"' "$(received Form19.Text1)"
  shot "$im-letter"
  end_game
}

# ---------------------------------------------------------------------------------------------
echo "== fcitx5 with mozc"
im=fcitx5
mkdir -p "$XDG_CONFIG_HOME/fcitx5"
cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'EOF'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
EOF
# One state for every window, as many players have it: switched on in the letter, mozc is on
# in the battle's window too, where no box takes composition and so none could switch it on.
cat >"$XDG_CONFIG_HOME/fcitx5/config" <<'EOF'
[Behavior]
ShareInputState=All
EOF
export QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx
fcitx5 --disable=classicui,notificationitem,kimpanel,clipboard,wayland,waylandim \
  >"$out/fcitx5.log" 2>&1 &
im_pid=$!
pids+=($im_pid)
# Asked before it is on the bus, fcitx5-remote would have the bus start a second one.
has_name() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.NameHasOwner "string:$1" | grep -q 'boolean true'
}
until_true 20 has_name org.fcitx.Fcitx5 || abort "fcitx5 did not start"
switch_on() {
  fcitx5-remote -o
  fcitx5-remote -s mozc
  until_true 5 sh -c '[ "$(fcitx5-remote)" = 2 ] && [ "$(fcitx5-remote -n)" = mozc ]' ||
    fail "fcitx5: mozc is not on ($(fcitx5-remote) $(fcitx5-remote -n))"
}
letter_row
# In the battle the player switches it on in the phase box. With the box taking no composition
# there is no input context to ask whether that worked; the letter above showed that it does.
switch_on() {
  phase_box
  fcitx5-remote -o
  fcitx5-remote -s mozc
}
final_battle_rows
kill "$im_pid" 2>/dev/null || true
stop_mozc_server

echo "== ibus with mozc"
im=ibus
mkdir -p "$XDG_CONFIG_HOME/mozc"
# mozc starts in hiragana, as fcitx5's does, instead of waiting for the player to switch it on.
cat >"$XDG_CONFIG_HOME/mozc/ibus_config.textproto" <<'EOF'
engines {
  name: "mozc-jp"
  longname: "Mozc"
  layout: "default"
  layout_variant: ""
  layout_option: ""
  rank: 80
}
active_on_launch: True
EOF
export QT_IM_MODULE=ibus XMODIFIERS=@im=ibus
ibus-daemon --panel=disable --emoji-extension=disable >"$out/ibus.log" 2>&1 &
im_pid=$!
pids+=($im_pid)
# Without a window that has the focus, ibus says it failed to set the engine, and sets it.
until_true 20 sh -c 'ibus engine mozc-jp; [ "$(ibus engine)" = mozc-jp ]' ||
  abort "ibus did not start with mozc"
switch_on() {
  until_true 5 sh -c '[ "$(ibus engine)" = mozc-jp ]' || fail "ibus: mozc is not on ($(ibus engine))"
}
final_battle_rows
letter_row
kill "$im_pid" 2>/dev/null || true
stop_mozc_server

echo "end-to-end with input methods took $((SECONDS - started)) s"
if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) with input methods failed; pictures in $out"
  exit 1
fi
echo "Japanese input methods: all checks passed"
