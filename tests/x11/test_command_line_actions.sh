#!/usr/bin/env bash
# The commands a desktop shortcut calls: `huebench --capture screen|area` hands the screenshot to
# the running program (which brings up its editor) and ends; a bad switch is refused; after the
# running program was killed, its socket is taken over by the next command, which captures itself.
source "$(dirname "$0")/lib.sh"
export HUEBENCH_TRACE_CAPTURE=1
export XDG_RUNTIME_DIR="$X11_WORK/run"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"

captures() { grep -c '^capture:' "$1" 2>/dev/null || true; }
# wait_capture FILE COUNT: waits until FILE holds COUNT capture lines.
wait_capture() {
  local i
  for ((i = 0; i < 100; i++)); do
    [ "$(captures "$1")" -ge "$2" ] && return 0
    sleep 0.1
  done
  return 1
}

xsetroot -solid '#3366cc'
start_huebench -h
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/huebench-${DISPLAY//:/_}.socket" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/huebench-${DISPLAY//:/_}.socket" ] || fail "the program made no socket: $(ls "$XDG_RUNTIME_DIR")"

timeout 20 "$X11_WORK/app/huebench" --capture screen >"$X11_WORK/second.out" 2>&1 ||
  fail "the handing-over start failed: $(cat "$X11_WORK/second.out")"
wait_capture "$X11_WORK/stderr" 1 || fail "no capture in the running program: $(cat "$X11_WORK/stderr")"
line=$(grep '^capture:' "$X11_WORK/stderr" | tail -n 1)
[[ $line == "capture: 1280x1024 alpha=0 center=FF3366CC"* ]] || fail "whole screen: $line"
wait_window '^Huebench$' 5 >/dev/null || fail "the editor did not come up"
[ "$(captures "$X11_WORK/second.out")" = 0 ] || fail "the second start captured itself"

timeout 20 "$X11_WORK/app/huebench" --capture everything >"$X11_WORK/bad.out" 2>&1
[ $? = 2 ] || fail "a bad --capture was not refused"
grep -q -- '--capture takes "screen", "window" or "area"' "$X11_WORK/bad.out" || fail "bad switch message: $(cat "$X11_WORK/bad.out")"

# Killed without closing its socket: the next command becomes the program and captures.
kill -9 "${HUEBENCH_PIDS[0]}"
wait "${HUEBENCH_PIDS[0]}" 2>/dev/null
"$X11_WORK/app/huebench" --capture screen >"$X11_WORK/third.out" 2>&1 &
HUEBENCH_PIDS+=($!)
wait_capture "$X11_WORK/third.out" 1 || fail "the new program did not capture: $(cat "$X11_WORK/third.out")"
kill -0 "${HUEBENCH_PIDS[-1]}" 2>/dev/null || fail "the new program did not stay"
pass
