# Sourced by the desktop runners (run-gui, run-dbus) for a session on a real
# X server under a window manager (GUI_WM): wm_start before the program,
# wm_stop after it.
# The window manager of a real X session, from the sealed home's
# configuration; the session starts once it manages the screen (it has
# made its own windows on the root then). The screen is empty before it
# starts: wm_stop waits until the server has let the last session's
# clients go (a manager still there keeps a new one from starting). On a
# loaded machine the server may let a client go later than its windows, so
# a manager that gives up at once is started again (five times at most),
# and each start has a minute to take the screen.
wm_start() {
  case ${GUI_WM##*/} in
  twm)
    cat > "$HOME/.twmrc" <<'TWMRC'
RandomPlacement
UsePPosition "on"
NoGrabServer
DecorateTransients
TitleFont "fixed"
ResizeFont "fixed"
MenuFont "fixed"
IconFont "fixed"
IconManagerFont "fixed"
Button1 = : title : f.raise
TWMRC
    ;;
  *) echo "run-gui: no window manager $GUI_WM" >&2; exit 2 ;;
  esac
  : > "$HOME/wm.log"
  local start deadline
  for start in 1 2 3 4 5; do
    LANG=C "$GUI_WM" 2>> "$HOME/wm.log" &
    wm_pid=$!
    deadline=$((SECONDS + 60))
    until xwininfo -root -children 2> /dev/null | grep -q '^ *0x'; do
      kill -0 "$wm_pid" 2> /dev/null || break
      sleep 0.05
      [ $SECONDS -lt $deadline ] || { echo "run-gui: $GUI_WM did not take the screen within a minute" >&2; exit 2; }
    done
    kill -0 "$wm_pid" 2> /dev/null && return 0
    wait "$wm_pid" 2> /dev/null
    screen_empty
  done
  echo "run-gui: $GUI_WM did not start (five tries)" >&2
  grep -v "font for charset" "$HOME/wm.log" >&2
  exit 2
}
# Waits (a minute at most) until no client has a window on the screen.
screen_empty() {
  local deadline=$((SECONDS + 60))
  while xwininfo -root -children 2> /dev/null | grep -q '^ *0x'; do
    [ $SECONDS -lt $deadline ] || { echo "run-gui: the screen kept windows after the session:" >&2; xwininfo -root -children >&2; exit 2; }
    sleep 0.05
  done
}
# A manager that holds the server (a move or a resize it began waits for
# the click that places the window) does not see the signal to end until
# then: after twenty seconds it is killed, so that a session that left it
# so fails instead of hanging.
wm_alive() {
  local state
  state=$(cut -d' ' -f3 "/proc/$1/stat" 2> /dev/null)
  [ -n "$state" ] && [ "$state" != Z ]
}
wm_stop() {
  kill "$wm_pid"
  local deadline=$((SECONDS + 20))
  while wm_alive "$wm_pid" && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
  if wm_alive "$wm_pid"; then
    echo "run-gui: $GUI_WM did not end within 20 s of the session; killed" >&2
    kill -KILL "$wm_pid"
  fi
  wait "$wm_pid" 2> /dev/null
  screen_empty
}
