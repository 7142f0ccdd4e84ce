#!/usr/bin/env bash
# PrintScreen and Alt+PrintScreen while another program has the focus: the whole screen, or that
# window with its frame, reaches the program and brings its window up; the focused program never
# receives PrintScreen. With "Capture transparency" the window comes out opaque and the margin is
# trimmed away; under a compositor a translucent window keeps its own alpha.
source "$(dirname "$0")/lib.sh"
export HUEBENCH_TRACE_CAPTURE=1 HUEBENCH_TRACE_EDITOR=1

# editor_has WxH ALPHA: the editor shows an image of that size and transparency flag.
editor_has() {
  grep '^editor: shown' "$X11_WORK/stderr" | tail -n 1 | grep -q "image=$1 alpha=$2 "
}
start_with_alpha() {
  stop_started
  mkdir -p "$X11_WORK/app"
  printf '[Settings]\nCaptureAlpha=%s\n' "$1" >"$X11_WORK/app/huebench.ini"
  start_huebench -h
  for _ in $(seq 50); do xdotool search --classname huebench >/dev/null 2>&1 && break; sleep 0.1; done
  xmessage -name shotsource -geometry 300x120+820+700 "screenshot source" &
  HUEBENCH_PIDS+=($!)
  other=$(for _ in $(seq 50); do xdotool search --onlyvisible --classname shotsource && break; sleep 0.1; done | head -n 1)
  [ -n "$other" ] || fail "no other program's window"
  sleep 0.5
}

xsetroot -solid '#3366cc'
start_with_alpha 0
xev -id "$other" -event keyboard >"$X11_WORK/xev" 2>&1 &
HUEBENCH_PIDS+=($!)
sleep 0.3
# The frame: the window plus the decorations the window manager states (left, right, top, bottom).
read -r el er et eb <<<"$(xprop -id "$other" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
read -r cw ch <<<"$(xwininfo -id "$other" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')"
frame="$((cw + el + er))x$((ch + et + eb))"

line=$(capture_after Print)
[[ $line == "capture: 1280x1024 alpha=0 "* ]] || fail "PrintScreen: $line"
wait_window '^Huebench$' 5 >/dev/null || fail "the window did not come up after PrintScreen"
grep -q 'Print' "$X11_WORK/xev" && fail "the focused program received PrintScreen"
editor_has 1280x1024 0 || fail "the editor does not show the screenshot: $(grep '^editor:' "$X11_WORK/stderr" | tail -n 1)"

line=$(capture_after alt+Print)
[[ $line == "capture: $frame alpha=0 "* ]] || fail "Alt+PrintScreen: '$line', the framed window is $frame"
editor_has "$frame" 0 || fail "the editor does not show the window: $(grep '^editor:' "$X11_WORK/stderr" | tail -n 1)"

start_with_alpha 1
line=$(capture_after alt+Print)
[[ $line == "capture: $frame alpha=1 center=FF"* ]] || fail "transparency capture: '$line', framed window $frame"
editor_has "$frame" 1 || fail "the editor does not show the transparent capture"

xcompmgr >/dev/null 2>&1 &
HUEBENCH_PIDS+=($!)
sleep 0.5
xprop -id "$other" -f _NET_WM_WINDOW_OPACITY 32c -set _NET_WM_WINDOW_OPACITY 0x80000000
sleep 0.5
line=$(capture_after alt+Print)
[[ $line =~ center=(7F|80|81) ]] || fail "translucent window: '$line', expected alpha 0x80 in the middle"
pass
