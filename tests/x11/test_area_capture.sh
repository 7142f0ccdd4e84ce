#!/usr/bin/env bash
# An area of the screen: `huebench --capture area [--delay N]` and Shift+PrintScreen freeze the screen
# full-screen; a drag chooses an area, the arrow keys move its dragged corner by one pixel, and the
# release brings exactly that area to the editor. Escape gives up without a screenshot. Shift+PrintScreen
# is taken over like PrintScreen: the focused program does not receive it.
source "$(dirname "$0")/lib.sh"
export HUEBENCH_TRACE_CAPTURE=1
export XDG_RUNTIME_DIR="$X11_WORK/run"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"

captures() { grep -c '^capture:' "$X11_WORK/stderr" 2>/dev/null || true; }
frozen() { xdotool search --onlyvisible --name '^Huebench frozen screen$' 2>/dev/null | head -n 1; }
wait_frozen() {
  for _ in $(seq 100); do [ -n "$(frozen)" ] && return 0; sleep 0.1; done
  return 1
}
# wait_captures N: waits for the Nth capture line, answering the unsaved-image question with Yes.
wait_captures() {
  local dialog
  for _ in $(seq 100); do
    [ "$(captures)" -ge "$1" ] && return 0
    dialog=$(xdotool search --onlyvisible --name '^Huebench$' 2>/dev/null | grep -vx "$(main_window)" | head -n 1)
    [ -n "$dialog" ] && xdotool windowactivate --sync "$dialog" key Return 2>/dev/null
    sleep 0.1
  done
  return 1
}
# drag X1 Y1 X2 Y2 [KEY...]: a left drag over the frozen screen, KEYs pressed before the release.
drag() {
  xdotool mousemove "$1" "$2" && sleep 0.2
  xdotool mousedown 1 && sleep 0.1
  xdotool mousemove $(( ($1 + $3) / 2 )) $(( ($2 + $4) / 2 )) && sleep 0.1
  xdotool mousemove "$3" "$4" && sleep 0.2
  local k
  for k in "${@:5}"; do xdotool key "$k"; sleep 0.1; done
  xdotool mouseup 1
}

xsetroot -solid '#3366cc'
xmessage -name areasource -geometry 300x120+400+300 "area source" &
HUEBENCH_PIDS+=($!)
start_huebench -h
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/huebench-${DISPLAY//:/_}.socket" ] && break; sleep 0.1; done
sleep 1
# The area's centre pixel lies on the other window, its corner on the desktop.
expected_center=$(pixel_at 441 321 | tr -d '#' | tr a-f A-F)
[ -n "$expected_center" ] && [ "$expected_center" != 3366CC ] || fail "the other window is not where expected"

# --delay: the command waits before it hands the capture over.
started=$(date +%s%N)
timeout 20 "$X11_WORK/app/huebench" --capture area --delay 1 || fail "--capture area was not handed over"
[ $(( ($(date +%s%N) - started) / 1000000 )) -ge 1000 ] || fail "--delay 1 did not wait"
wait_frozen || fail "no frozen screen after --capture area: $(cat "$X11_WORK/stderr")"
# From (380, 280) to (500, 360), then the corner two pixels right and one down: 123 x 82 pixels.
drag 380 280 500 360 Right Right Down
wait_captures 1 || fail "no capture after the drag: $(cat "$X11_WORK/stderr")"
line=$(grep '^capture:' "$X11_WORK/stderr" | tail -n 1)
[[ $line == "capture: 123x82 alpha=0 center=FF$expected_center corner=FF3366CC" ]] || fail "area: $line"
wait_window '^Huebench$' 5 >/dev/null || fail "the editor did not come up"
for _ in $(seq 30); do [ -z "$(frozen)" ] && break; sleep 0.1; done
[ -z "$(frozen)" ] || fail "the frozen screen stayed"

# Shift+PrintScreen while the other program has the focus, then Escape in the middle of a drag:
# nothing is captured, and the focused program never receives the key.
source_window=$(xdotool search --onlyvisible --classname areasource | head -n 1)
[ -n "$source_window" ] || fail "no other program's window"
xdotool windowactivate --sync "$source_window" 2>/dev/null || xdotool windowfocus --sync "$source_window"
xev -id "$source_window" -event keyboard >"$X11_WORK/xev" 2>&1 &
HUEBENCH_PIDS+=($!)
sleep 0.3
xdotool key shift+Print
wait_frozen || fail "no frozen screen after Shift+PrintScreen"
grep -q 'Print' "$X11_WORK/xev" && fail "the focused program received Shift+PrintScreen"
xdotool mousemove 100 100 mousedown 1 && sleep 0.1
xdotool mousemove 200 200 && sleep 0.2
xdotool key Escape && sleep 0.2
xdotool mouseup 1
for _ in $(seq 30); do [ -z "$(frozen)" ] && break; sleep 0.1; done
[ -z "$(frozen)" ] || fail "Escape left the frozen screen up"
sleep 0.5
[ "$(captures)" = 1 ] || fail "Escape still captured: $(grep '^capture:' "$X11_WORK/stderr" | tail -n 1)"

# Shift+PrintScreen again, an area to the screen's corner: the arrow keys cannot push it past.
xdotool key shift+Print
wait_frozen || fail "no frozen screen after the second Shift+PrintScreen"
drag 1200 1000 1279 1023 Right Down
wait_captures 2 || fail "no capture after the second drag"
line=$(grep '^capture:' "$X11_WORK/stderr" | tail -n 1)
[[ $line == "capture: 80x24 alpha=0 center=FF3366CC corner=FF3366CC" ]] || fail "area at the edge: $line"
pass
