# A private Wayland desktop for tests and benchmarks, sourced by them: weston with XWayland,
# running inside its own Xvfb so that xdotool can reach it with real pointer and key input.
#
#   start_weston      starts it; sets HOST_DISPLAY (the Xvfb weston draws into), XWAYLAND_DISPLAY,
#                     WAYLAND_DISPLAY and XDG_RUNTIME_DIR; stop_weston ends it
#   scene             weston's scene graph, front to back
#   view_rect TITLE   "X1 Y1 X2 Y2" of the front-most window whose title starts with TITLE
#   wait_until SECONDS COMMAND...   runs COMMAND every tenth of a second until it succeeds
#   start_host_x      an Xvfb for a compositor of its own to draw into (HOST_DISPLAY); stop_host_x
#   test_user         the user a compositor that refuses root runs as (TEST_USER, TEST_RUN)
#   play_to_the_map, check_box_comes_back, check_quit_question_forward
#                     the game played with clicks where WINDOWS names the command that lists its
#                     windows and CLICK_AT the one that clicks (see below)
#
# For runs side by side: DOKASUKA2_WESTON_DISPLAYS lists the X displays to try for the Xvfb
# (default :41 to :49), DOKASUKA2_WESTON_SOCKET starts the name of weston's socket (dokasuka-test).

WESTON_WIDTH=1024
WESTON_HEIGHT=768

wait_until() {
  local tries=$(($1 * 10)) i
  shift
  for ((i = 0; i < tries; i++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

start_weston() {
  local n socket
  for HOST_DISPLAY in ${DOKASUKA2_WESTON_DISPLAYS:-:41 :42 :43 :44 :45 :46 :47 :48 :49}; do
    n=${HOST_DISPLAY#:}
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
  done
  socket=${DOKASUKA2_WESTON_SOCKET:-dokasuka-test}-$n
  WESTON_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR=$WESTON_DIR/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  Xvfb "$HOST_DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$WESTON_DIR/xvfb.log" 2>&1 &
  XVFB_PID=$!
  wait_until 10 xdpyinfo -display "$HOST_DISPLAY" || { echo "Xvfb $HOST_DISPLAY did not start" >&2; return 1; }
  # Without --idle-time=0 weston locks the screen after five minutes and stops taking input.
  DISPLAY=$HOST_DISPLAY weston --backend=x11-backend.so --use-pixman --socket="$socket" \
    --width=$WESTON_WIDTH --height=$WESTON_HEIGHT --idle-time=0 --debug --xwayland \
    --log="$WESTON_DIR/weston.log" >/dev/null 2>&1 &
  WESTON_PID=$!
  export WAYLAND_DISPLAY=$socket
  wait_until 20 grep -q 'xserver listening on display' "$WESTON_DIR/weston.log" \
    || { echo "weston did not start:" >&2; cat "$WESTON_DIR/weston.log" >&2; return 1; }
  XWAYLAND_DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' \
    "$WESTON_DIR/weston.log" | head -n 1)
}

stop_weston() {
  [ -n "${WESTON_PID:-}" ] && kill "$WESTON_PID" 2>/dev/null && wait "$WESTON_PID" 2>/dev/null
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  [ -n "${WESTON_DIR:-}" ] && rm -rf "$WESTON_DIR"
  WESTON_PID= XVFB_PID= WESTON_DIR=
}

scene() { timeout 10 weston-debug scene-graph; }

view_rect() {
  scene | awk -v title="$1" '
    index($0, "top-level window \x27" title) { found = 1; next }
    found && /position:/ { gsub(/[(),>-]/, " "); print $2, $3, $4, $5; shown = 1; exit }
    END { exit !shown }'
}

start_host_x() {
  local n
  for HOST_DISPLAY in ${DOKASUKA2_WESTON_DISPLAYS:-:41 :42 :43 :44 :45 :46 :47 :48 :49}; do
    n=${HOST_DISPLAY#:}
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
  done
  Xvfb "$HOST_DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  HOST_XVFB_PID=$!
  wait_until 10 xdpyinfo -display "$HOST_DISPLAY"
}
stop_host_x() {
  [ -n "${HOST_XVFB_PID:-}" ] && kill "$HOST_XVFB_PID" 2>/dev/null && wait "$HOST_XVFB_PID" 2>/dev/null
  HOST_XVFB_PID=
}


# sway refuses to run as root, and XWayland lets in only the user it runs as: as root, such a
# compositor and the game run as a user of its own (a system user, so it has the passwd entry
# XWayland needs). Sets TEST_USER, and TEST_RUN to the command that runs as it (empty otherwise).
test_user() {
  TEST_RUN=()
  if [ "$(id -u)" -eq 0 ]; then
    TEST_USER=dokasuka2-test
    id "$TEST_USER" >/dev/null 2>&1 ||
      useradd --system --no-create-home --shell /usr/sbin/nologin "$TEST_USER"
    TEST_RUN=(setpriv --reuid="$TEST_USER" --regid="$TEST_USER" --init-groups)
  else
    TEST_USER=$(id -un)
  fi
}

# ---------------------------------------------------------------------------------------------
# The game played with real clicks on a compositor nested in HOST_DISPLAY. The caller sets
# WINDOWS, a command that prints one line per window of the game, the top-most last:
#   TITLE X Y WIDTH HEIGHT FOCUSED
# (the client area in the host display's pixels, FOCUSED 1 or 0), CLICK_AT, a command that clicks
# the host display at X Y, and TRANSCRIPT, the game's transcript; it defines check NAME EXPECTED
# ACTUAL.

wl_rect() { "$WINDOWS" | awk -v t="$1" '$1 == t { print $2, $3, $4, $5; f = 1; exit } END { exit !f }'; }
wl_focused() { "$WINDOWS" | awk '$6 == 1 { print $1 }'; }
# The top-most of the windows named.
wl_front() { "$WINDOWS" | awk -v names=" $* " 'index(names, " " $1 " ") { top = $1 } END { print top }'; }
wl_in_front() { [ "$(wl_front "$2" "$1")/$(wl_focused)" = "$1/$1" ]; }
wl_click_in() {
  local x y w h
  read -r x y w h < <(wl_rect "$1") || return 1
  "$CLICK_AT" $((x + $2)) $((y + $3))
}
transcript_says() { grep -q -- "$1" "$TRANSCRIPT"; }

# From the title window through the opening to the map of section 1 and the state window.
play_to_the_map() {
  wait_until 30 wl_rect Form1 || return 1
  sleep 0.5
  wl_click_in Form1 173 234
  wait_until 10 wl_rect Form3 || return 1
  for _ in $(seq 40); do
    transcript_says 'show Form4' && break
    wl_click_in Form3 260 280 || true
  done
  wait_until 10 transcript_says 'show F5' && wait_until 10 wl_rect Form5
}

# A message box over the map; a click on the map beside it buries it for a moment: it comes back in
# front with the focus, and Return answers it.
check_box_comes_back() {  # LABEL
  local mx my mw mh bx by bw bh
  wl_click_in Form4 135 37
  wait_until 10 transcript_says 'msgbox' && wait_until 10 wl_rect ドカスカ2
  read -r mx my mw mh < <(wl_rect Form4)
  read -r bx by bw bh < <(wl_rect ドカスカ2)
  # A point of the map that the box and its title bar do not cover.
  if ((bx - mx > 30)); then "$CLICK_AT" $((mx + 10)) $((my + mh / 2)); else "$CLICK_AT" $((mx + mw - 10)) $((my + mh / 2)); fi
  wait_until 3 wl_in_front ドカスカ2 Form4 || true
  check "$1: the box comes back above its map, focused, after a click on the map" \
    "ドカスカ2/ドカスカ2" "$(wl_front Form4 ドカスカ2)/$(wl_focused)"
  DISPLAY=$HOST_DISPLAY xdotool key Return
  wait_until 10 transcript_says ' ok' || true
  check "$1: Return answers the box" 1 "$(transcript_says ' ok' && echo 1)"
}

# The quit question left open behind the title window (a click on the title's title bar): a
# second 終了 brings it to the front with the focus.
check_quit_question_forward() {  # LABEL
  local x y w h
  wait_until 30 wl_rect Form1 || return 1
  sleep 0.5
  wl_click_in Form1 332 396
  wait_until 10 wl_rect Form2 || true
  read -r x y w h < <(wl_rect Form1)
  "$CLICK_AT" $((x + 60)) $((y - 8))
  wait_until 3 wl_in_front Form1 Form2 || true
  check "$1: a click on the title window's title bar puts it in front" Form1 "$(wl_front Form1 Form2)"
  wl_click_in Form1 332 396
  wait_until 3 wl_in_front Form2 Form1 || true
  check "$1: the second 終了 shows the quit question in front, focused" "Form2/Form2" \
    "$(wl_front Form1 Form2)/$(wl_focused)"
}
