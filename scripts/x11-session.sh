# For the tests that play the game in real X windows, sourced by them: the checks of
# scripts/checks.sh, polling, and an Xvfb with a real window manager.
#
#   until_true SECONDS COMMAND...              runs COMMAND every 50 ms until it succeeds
#   start_x11 SIZE WM LOGS                     an Xvfb of SIZE (1024x768) on $DISPLAY with WM
#                                              (openbox, metacity or xfwm4), their logs in LOGS
#
# The caller keeps the processes to end in the array pids and says how to give up in abort.

# shellcheck source=scripts/checks.sh
source scripts/checks.sh
# Nothing here waits for longer than SECONDS.
until_true() {  # SECONDS COMMAND...
  local deadline=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.05
  done
}

start_window_manager() {  # WM LOGS
  case $1 in
    # Openbox as Debian sets it up, without the animation of minimising: pointer positions
    # taken while a window flies to its icon would land anywhere.
    openbox)
      sed 's#<animateIconify>yes</animateIconify>#<animateIconify>no</animateIconify>#' \
        /etc/xdg/openbox/rc.xml >"$2/openbox-rc.xml"
      openbox --sm-disable --config-file "$2/openbox-rc.xml" >>"$2/wm.log" 2>&1 &
      ;;
    # Both keep their settings on a session bus of their own.
    metacity) dbus-run-session metacity --sm-disable >>"$2/wm.log" 2>&1 & ;;
    xfwm4) dbus-run-session xfwm4 --compositor=off --sm-client-disable >>"$2/wm.log" 2>&1 & ;;
  esac
  pids+=($!)
  until_true 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
}

start_x11() {  # SIZE WM LOGS
  Xvfb "$DISPLAY" -screen 0 "$1x24" -nolisten tcp >"$3/xvfb.log" 2>&1 &
  pids+=($!)
  until_true 10 xdpyinfo || abort "Xvfb did not start"
  # Once in a while a window manager cannot open a display that has just answered; a second
  # start works.
  start_window_manager "$2" "$3" || start_window_manager "$2" "$3" || {
    sed "s/^/  $2: /" "$3/wm.log"
    sed 's/^/  Xvfb: /' "$3/xvfb.log"
    abort "$2 did not start"
  }
}
