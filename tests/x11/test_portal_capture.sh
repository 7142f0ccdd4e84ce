#!/usr/bin/env bash
# A Wayland session seen through XWayland (WAYLAND_DISPLAY set, the window on X): the portal
# backend is chosen and said so; `huebench --capture screen` asks the portal (here a stand-in on a
# private session bus) for a non-interactive screenshot that arrives in the editor with the
# portal's pixels; `--capture area`, handed to the running program, asks for an interactive one.
# The desktop's files are left in place.
source "$(dirname "$0")/lib.sh"
export HUEBENCH_TRACE_CAPTURE=1
export XDG_RUNTIME_DIR="$X11_WORK/run" WAYLAND_DISPLAY=wayland-huebench-test QT_QPA_PLATFORM=xcb
unset HUEBENCH_PLATFORM
mkdir -m 700 -p "$XDG_RUNTIME_DIR" "$X11_WORK/shots"

dbus-daemon --session --nofork --print-address=1 >"$X11_WORK/bus" 2>/dev/null &
HUEBENCH_PIDS+=($!)
for _ in $(seq 50); do [ -s "$X11_WORK/bus" ] && break; sleep 0.1; done
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$X11_WORK/bus")
[ -n "$DBUS_SESSION_BUS_ADDRESS" ] || fail "no private session bus (dbus-daemon)"
export DBUS_SESSION_BUS_ADDRESS
"$HUEBENCH_BIN/huebench-fake-portal" 320 200 123456 "$X11_WORK/shots" >"$X11_WORK/portal" 2>&1 &
HUEBENCH_PIDS+=($!)
for _ in $(seq 50); do grep -q '^ready' "$X11_WORK/portal" && break; sleep 0.1; done
grep -q '^ready' "$X11_WORK/portal" || fail "the stand-in portal did not start: $(cat "$X11_WORK/portal")"

wait_capture() {
  local i
  for ((i = 0; i < 100; i++)); do
    [ "$(grep -c '^capture:' "$X11_WORK/stderr")" -ge "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

start_huebench --capture screen
wait_capture 1 || fail "no screenshot arrived: $(cat "$X11_WORK/stderr")"
grep -q 'Wayland session: screenshots and picks go through the desktop portal' "$X11_WORK/stderr" ||
  fail "the portal choice was not said: $(cat "$X11_WORK/stderr")"
line=$(grep '^capture:' "$X11_WORK/stderr" | tail -n 1)
[[ $line == "capture: 320x200 alpha=0 center=FF123456 corner=FF123456" ]] || fail "portal screenshot: $line"
grep -q '^screenshot interactive=0' "$X11_WORK/portal" || fail "not a non-interactive request: $(cat "$X11_WORK/portal")"
wait_window '^Huebench$' 5 >/dev/null || fail "the editor did not come up"

timeout 20 "$X11_WORK/app/huebench" --capture area >"$X11_WORK/second.out" 2>&1 ||
  fail "the handing-over start failed: $(cat "$X11_WORK/second.out")"
# The first screenshot is unsaved: the question may be asked; answer it from the keyboard.
for _ in $(seq 30); do
  [ "$(grep -c '^screenshot interactive=1' "$X11_WORK/portal")" -ge 1 ] && break
  sleep 0.1
done
grep -q '^screenshot interactive=1' "$X11_WORK/portal" || fail "--capture area did not ask interactively"
[ "$(ls "$X11_WORK/shots" | wc -l)" = 2 ] || fail "the desktop's files were touched: $(ls "$X11_WORK/shots")"
pass
