# Sourced by the test and bench scripts: start_xvfb starts an X server of the script's own on a
# free display and exports DISPLAY; it is stopped when the script exits. -noreset: without it
# Xvfb resets whenever its last client leaves and refuses connections meanwhile.
xvfb_pid=""
stop_xvfb() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
  return 0
}
trap stop_xvfb EXIT

start_xvfb() {  # [WIDTHxHEIGHT], 1280x1024 unless given
  local n size=${1:-1280x1024}
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
      # The lock names the server that holds the number: ours, or one that was there first.
      if [ -e "/tmp/.X11-unix/X$n" ]; then
        [ "$(tr -d ' ' <"/tmp/.X$n-lock" 2>/dev/null)" = "$xvfb_pid" ] || break
        export DISPLAY=":$n"
        return 0
      fi
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  return 1
}
