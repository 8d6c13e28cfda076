# A private Wayland desktop for tests and benchmarks, sourced by them: weston with XWayland,
# running inside its own Xvfb so that xdotool can reach it with real pointer and key input.
#
#   start_weston      starts it; sets HOST_DISPLAY (the Xvfb weston draws into), XWAYLAND_DISPLAY,
#                     WAYLAND_DISPLAY and XDG_RUNTIME_DIR; stop_weston ends it
#   scene             weston's scene graph, front to back
#   view_rect TITLE   "X1 Y1 X2 Y2" of the front-most window whose title starts with TITLE
#   wait_until SECONDS COMMAND...   runs COMMAND every tenth of a second until it succeeds
#
# For runs side by side: DOKASUKA2_WESTON_DISPLAYS lists the X displays to try for the Xvfb
# (default :41 to :49), DOKASUKA2_WESTON_SOCKET starts the name of weston's socket (dokasuka-test).

WESTON_WIDTH=1024
WESTON_HEIGHT=768

wait_until() {
  local tries=$(($1 * 10))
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
