#!/usr/bin/env bash
# HUEBENCH_PLATFORM picks the desktop backend: "null" still runs the window (a pick then reads
# nothing from the screen), an unknown value is reported and the session decides (X11 here).
source "$(dirname "$0")/lib.sh"

# run_with VALUE: starts the program with HUEBENCH_PLATFORM=VALUE and waits for its window.
run_with() {
  HUEBENCH_PLATFORM=$1 start_huebench
  wait_window '^Huebench$' >/dev/null || fail "HUEBENCH_PLATFORM=$1: no window appeared"
  kill "${HUEBENCH_PIDS[-1]}"
  wait "${HUEBENCH_PIDS[-1]}" 2>/dev/null
  sleep 0.3
}

run_with null
! grep -q 'HUEBENCH_PLATFORM' "$X11_WORK/stderr" || fail "null was reported as unknown: $(cat "$X11_WORK/stderr")"
run_with x11
! grep -q 'HUEBENCH_PLATFORM' "$X11_WORK/stderr" || fail "x11 was reported as unknown: $(cat "$X11_WORK/stderr")"
run_with bogus
grep -q 'unknown HUEBENCH_PLATFORM "bogus"' "$X11_WORK/stderr" || fail "an unknown value was not reported"
pass
