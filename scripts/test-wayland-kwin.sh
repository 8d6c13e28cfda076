#!/usr/bin/env bash
# The game on KDE's compositor, KWin, nested in an Xvfb of its own through its X11 backend and
# played with real clicks, both ways: through XWayland and natively. Each window has exactly one
# frame, KWin's own; a message box buried by a click on its map comes back in front; a second 終了
# brings the quit question forward; the state window, which opens without the focus, never asks
# for the player's attention.
#
# KWin runs as a user of its own when started as root (XWayland lets in only its own user), from
# a copy without the file capability the installed program carries, which a container may not
# grant; the copy keeps the name kwin_wayland, which KWin checks. Where KWin cannot start, the
# test says so and checks nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh kwin-wayland kwin-style-breeze xwayland dbus qt6-wayland xvfb xdotool \
  x11-utils
cmake --preset ci >/dev/null
cmake --build --preset ci --target dokasuka2 >/dev/null
bin=$PWD/build/ci/dokasuka2

# shellcheck source=scripts/wayland-session.sh
source scripts/wayland-session.sh

# shellcheck source=scripts/checks.sh
source scripts/checks.sh

KWIN_WIDTH=1024
KWIN_HEIGHT=768
game=
KWIN_DIR=
cleanup() {
  stop_game
  stop_kwin
  stop_host_x
}
trap cleanup EXIT

start_kwin() {
  KWIN_DIR=$(mktemp -d)
  chmod 755 "$KWIN_DIR"
  test_user
  mkdir -m 700 "$KWIN_DIR/runtime"
  mkdir "$KWIN_DIR/bin" "$KWIN_DIR/data"
  cp "$(command -v kwin_wayland)" "$KWIN_DIR/bin/kwin_wayland"
  # Left alone for a few minutes, KWin would lock the screen, for good: no session to unlock it.
  mkdir -p "$KWIN_DIR/runtime/.config"
  printf '[Daemon]\nAutolock=false\nLockOnResume=false\n' >"$KWIN_DIR/runtime/.config/kscreenlockerrc"
  touch "$KWIN_DIR/started"
  chown -R "$TEST_USER" "$KWIN_DIR"
  "${TEST_RUN[@]}" env -i HOME="$KWIN_DIR/runtime" PATH=/usr/bin:/bin \
    XDG_RUNTIME_DIR="$KWIN_DIR/runtime" DISPLAY="$HOST_DISPLAY" \
    dbus-run-session -- "$KWIN_DIR/bin/kwin_wayland" --x11-display "$HOST_DISPLAY" --xwayland \
    --socket dokasuka-kwin --width $KWIN_WIDTH --height $KWIN_HEIGHT >"$KWIN_DIR/kwin.log" 2>&1 &
  KWIN_SESSION=$!
  # XWayland's display is the X socket that KWin's user made: KWin takes the first free one.
  kwin_x_socket() {
    find /tmp/.X11-unix -user "$TEST_USER" -name 'X*' -newer "$KWIN_DIR/started" | head -n 1 | grep .
  }
  kwin_pid() { ps -o pid= -o comm= --ppid "$KWIN_SESSION" | awk '$2 == "kwin_wayland" { print $1 }' | grep .; }
  if ! wait_until 30 kwin_x_socket || ! wait_until 5 kwin_pid; then
    sed -n '1,40p' "$KWIN_DIR/kwin.log" >&2
    return 1
  fi
  KWIN_PID=$(kwin_pid)
  KWIN_XDISPLAY=:$(kwin_x_socket | sed 's#.*/X##')
  KWIN_BUS=$(tr '\0' '\n' <"/proc/$KWIN_PID/environ" | sed -n 's/^DBUS_SESSION_BUS_ADDRESS=//p')
  wait_until 10 kwin_call /KWin org.kde.KWin.currentDesktop
}
stop_kwin() {
  if [ -n "${KWIN_PID:-}" ]; then kill "$KWIN_PID" 2>/dev/null || true; fi
  # The session ends with KWin, with the status of a program stopped.
  if [ -n "${KWIN_SESSION:-}" ]; then wait "$KWIN_SESSION" 2>/dev/null || true; fi
  if [ -n "$KWIN_DIR" ]; then rm -rf "$KWIN_DIR"; fi
  KWIN_PID= KWIN_SESSION= KWIN_DIR=
}

# A method of KWin's on its session bus, called as KWin's user.
kwin_call() {  # PATH METHOD ARGS...
  "${TEST_RUN[@]}" env -i PATH=/usr/bin:/bin DBUS_SESSION_BUS_ADDRESS="$KWIN_BUS" \
    dbus-send --session --print-reply --dest=org.kde.KWin "$@"
}
as_kwin_user() {  # COMMAND... on XWayland's display
  "${TEST_RUN[@]}" env -i PATH=/usr/bin:/bin DISPLAY="$KWIN_XDISPLAY" "$@"
}

# KWin tells what it knows of its windows through a script of its own: loaded, run, and its
# output read back from KWin's log up to the line that ends it.
kwin_query() {  # JAVASCRIPT (prints with print())
  local name script id
  name=query$(date +%s%N)  # also in a subshell, a name of its own
  script=$KWIN_DIR/$name.js
  printf 'print("%s begin");\n%s\nprint("%s done");\n' "$name" "$1" "$name" >"$script"
  chmod 644 "$script"
  id=$(kwin_call /Scripting org.kde.kwin.Scripting.loadScript "string:$script" "string:$name" |
    awk '/int32/ { print $2 }')
  kwin_call "/$id" org.kde.kwin.Script.run >/dev/null
  wait_until 5 grep -q "^js: $name done" "$KWIN_DIR/kwin.log"
  kwin_call /Scripting org.kde.kwin.Scripting.unloadScript "string:$name" >/dev/null
  awk -v name="$name" '$0 == "js: " name " begin" { on = 1; next }
    $0 == "js: " name " done" { exit } on { sub(/^js: /, ""); print }' "$KWIN_DIR/kwin.log"
}

# One line per window of the game, the top-most last:
#   TITLE X Y WIDTH HEIGHT ACTIVE DEMANDS-ATTENTION MINIMIZABLE FRAME-WIDTH FRAME-HEIGHT
# (the client area; the frame's size, decoration included). KWin's scripts see only the frame:
# every window of the game has a fixed size, its client area, and the frame's borders are alike
# on the left, the right and the bottom, the title bar on top.
kwin_windows() {
  kwin_query "var windows = workspace.clientList().slice();
windows.sort(function (a, b) { return a.stackingOrder - b.stackingOrder; });
for (var i = 0; i < windows.length; i++) {
  var w = windows[i], s = w.minSize, f = w.frameGeometry, side = (f.width - s.width) / 2;
  print([w.caption, f.x + side, f.y + f.height - side - s.height, s.width, s.height,
         w.active ? 1 : 0, w.demandsAttention ? 1 : 0, w.minimizable ? 1 : 0, f.width,
         f.height].join(' '));
}"
}
# JAVASCRIPT run for each window w of KWin's.
kwin_each() {
  kwin_query "var all = workspace.clientList();
for (var i = 0; i < all.length; i++) { var w = all[i]; $1 }"
}
second_box() { [ "$(grep -c msgbox "$TRANSCRIPT")" -ge 2 ]; }
kwin_field() { kwin_windows | awk -v t="$1" -v f="$2" '$1 == t { print $f; exit }'; }

# Clicks a point of the host display. The pointer comes from a pixel away: XWayland takes a
# pointer that enters one of its windows to be where it last saw it until it moves inside.
click_at() {
  DISPLAY=$HOST_DISPLAY xdotool mousemove $(($1 - 1)) $(($2 - 1)) sleep 0.1 mousemove "$1" "$2" \
    sleep 0.2 click 1
}
WINDOWS=kwin_windows
CLICK_AT=click_at

start_game() {  # ENV...
  TRANSCRIPT=$KWIN_DIR/transcript
  : >"$TRANSCRIPT"
  chown "$TEST_USER" "$TRANSCRIPT"
  "${TEST_RUN[@]}" env -i PATH=/usr/bin:/bin HOME="$KWIN_DIR/runtime" \
    XDG_RUNTIME_DIR="$KWIN_DIR/runtime" WAYLAND_DISPLAY=dokasuka-kwin DISPLAY="$KWIN_XDISPLAY" \
    DBUS_SESSION_BUS_ADDRESS="$KWIN_BUS" XDG_DATA_HOME="$KWIN_DIR/data" \
    DOKASUKA2_TRANSCRIPT="$TRANSCRIPT" "$@" "$bin" \
    >"$KWIN_DIR/game.out" 2>&1 &
  game=$!
}
stop_game() {
  [ -n "$game" ] || return 0
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  game=
  # Until its windows are gone from KWin's list.
  wait_until 5 no_windows || true
}
no_windows() { ! kwin_windows | grep -q .; }

shot() {  # NAME
  [ -n "${DOKASUKA2_SHOTS:-}" ] || return 0
  mkdir -p "$DOKASUKA2_SHOTS"
  import -display "$HOST_DISPLAY" -window root -crop ${KWIN_WIDTH}x$KWIN_HEIGHT+0+0 \
    "$DOKASUKA2_SHOTS/kwin-$1.png"
}

echo "== KWin $(dpkg-query -W -f='${Version}' kwin-wayland 2>/dev/null), nested in Xvfb"
start_host_x
if ! start_kwin; then
  echo "KWin did not start here: no KWin checks"
  exit 0
fi

for way in xwayland native; do
  if [ $way = xwayland ]; then
    echo "== through XWayland"
    start_game
  else
    echo "== natively on Wayland"
    start_game QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client
  fi
  if ! play_to_the_map; then
    check "$way: the opening reaches the map" 1 0
    stop_game
    continue
  fi
  sleep 1
  # The state window: never marked as wanting attention, and never activated by the game.
  check "$way: the state window does not ask for attention" 0 "$(kwin_field Form5 7)"
  if [ $way = xwayland ]; then
    state=$(as_kwin_user xwininfo -root -tree | awk '/"Form5"/ { print $1; exit }')
    net_state=$(as_kwin_user xprop -id "${state:-0}" _NET_WM_STATE 2>&1 || true)
    check "$way: nor in the window's state that KWin sets (_NET_WM_STATE)" "1 0" \
      "$(grep -c '^_NET_WM_STATE(ATOM)' <<<"$net_state") $(grep -c DEMANDS_ATTENTION <<<"$net_state")"
  else
    state_surface=$(awk '/xdg_toplevel@[0-9]+\.set_title\("Form5"\)/ { t = $0 } END { print t }' \
      "$KWIN_DIR/game.out" | grep -o 'xdg_toplevel@[0-9]*')
    activations=$(awk -v top="$state_surface" '
      /get_xdg_surface\(new id xdg_surface@/ { match($0, /xdg_surface@[0-9]+/); x = substr($0, RSTART, RLENGTH)
        match($0, /wl_surface@[0-9]+/); surface[x] = substr($0, RSTART, RLENGTH) }
      /\.get_toplevel\(new id xdg_toplevel@/ { match($0, /xdg_surface@[0-9]+/); x = substr($0, RSTART, RLENGTH)
        match($0, /xdg_toplevel@[0-9]+/); if (substr($0, RSTART, RLENGTH) == top) mine = surface[x] }
      mine != "" && /xdg_activation_v1@[0-9]+\.activate\(/ && index($0, mine ")") { n++ }
      END { print n + 0 }' "$KWIN_DIR/game.out")
    check "$way: the game never asks KWin to activate the state window" 0 "$activations"
  fi
  echo "     the state window's frame: $(kwin_field Form5 9)×$(kwin_field Form5 10)"
  # One frame per window: KWin's, around a client area of the form's size.
  check "$way: KWin frames the map" 1 "$(($(kwin_field Form4 10) > $(kwin_field Form4 5)))"
  if [ $way = native ]; then
    modes=$(grep -oE 'zxdg_toplevel_decoration_v1@[0-9]+\.configure\([0-9]\)' "$KWIN_DIR/game.out" |
      sed 's/.*(\(.\))/\1/' | sort -u | tr -d '\n')
    check "$way: every window is decorated by KWin alone (server-side mode 2)" 2 "$modes"
  fi
  shot "$way-map"
  check_box_comes_back "$way"
  shot "$way-box"
  echo "     the box offers minimise: $(kwin_field ドカスカ2 8) (KWin offers it on every dialog)"
  # The next box, minimised from outside (KWin takes its map along), then the map activated as
  # a task bar does: the box comes back with it, in front.
  wait_until 10 second_box && wait_until 5 wl_rect ドカスカ2
  kwin_each 'if (w.caption == "ドカスカ2") w.minimized = true;' >/dev/null
  sleep 1
  kwin_each 'if (w.caption == "Form4") workspace.activeClient = w;' >/dev/null
  wait_until 3 wl_in_front ドカスカ2 Form4 || true
  check "$way: a box minimised from outside comes back in front when its map is activated" \
    "ドカスカ2/ドカスカ2" "$(wl_front Form4 ドカスカ2)/$(wl_focused)"
  stop_game

  if [ $way = xwayland ]; then start_game; else start_game QT_QPA_PLATFORM=wayland; fi
  check_quit_question_forward "$way"
  shot "$way-quit"
  stop_game
done

[ "$failures" -eq 0 ] && echo "every KWin check passed"
[ "$failures" -eq 0 ]
