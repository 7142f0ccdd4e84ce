#!/usr/bin/env bash
# On a desktop without a tray a hidden start still shows the window (it could never come back
# otherwise), says why on standard error, and closing the window ends the program.
export HUEBENCH_NO_TRAY=1
source "$(dirname "$0")/lib.sh"
export XDG_CONFIG_HOME="$X11_WORK/config"

start_huebench -h
pid=${HUEBENCH_PIDS[-1]}
wid=$(wait_window '^Huebench$') || fail "the window did not appear without a tray"
grep -q "no system tray" "$X11_WORK/stderr" || fail "nothing said on standard error: $(cat "$X11_WORK/stderr")"
xdotool windowactivate --sync "$wid" 2>/dev/null
xdotool key --clearmodifiers alt+F4
for ((i = 0; i < 100; i++)); do
  kill -0 "$pid" 2>/dev/null || pass
  sleep 0.1
done
fail "closing left the program running without a window or tray"
