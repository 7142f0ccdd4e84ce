#!/usr/bin/env bash
# Two monitors side by side (RandR monitors over one Xvfb screen): PrintScreen covers both,
# Alt+PrintScreen of a window maximized on the right monitor keeps to that monitor, and a saved
# window position far off the desktop is pulled back onto it.
source "$(dirname "$0")/lib.sh"
export HUEBENCH_TRACE_CAPTURE=1

# (Xvfb keeps its whole-screen monitor beside the two.)
xrandr --setmonitor left 640/170x1024/270+0+0 none >/dev/null &&
  xrandr --setmonitor right 640/170x1024/270+640+0 none >/dev/null || fail "cannot set up two monitors"

mkdir -p "$X11_WORK/app"
printf '[Settings]\nCaptureAlpha=1\n[Position]\nLeft=-3000\nTop=5000\n' >"$X11_WORK/app/huebench.ini"
start_huebench
wid=$(wait_window '^Huebench$') || fail "no window"
sleep 0.5
read -r x y w h <<<"$(xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
  /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}')"
# (The frame's title bar is not known before the window is first shown, so the bottom edge may end
# up that much lower; the window is on the desktop all the same.)
((x >= 0 && x + w <= 1280 && y >= 0 && y + h / 2 <= 1024)) || fail "the window at $x,$y (${w}x$h) is off the desktop"

xmessage -name maxme -geometry 200x100+800+300 "maximized" &
HUEBENCH_PIDS+=($!)
other=$(for _ in $(seq 50); do xdotool search --onlyvisible --classname maxme && break; sleep 0.1; done | head -n 1)
[ -n "$other" ] || fail "no window to maximize"
xdotool windowactivate --sync "$other"
wmctrl -i -r "$other" -b add,maximized_vert,maximized_horz
sleep 0.5
xdotool windowactivate --sync "$other" && sleep 0.3

line=$(capture_after alt+Print)
[[ $line == "capture: 640x1024 alpha=1 center=FF"* ]] || fail "maximized window on the right monitor: '$line'"
line=$(capture_after Print)
[[ $line == "capture: 1280x1024 alpha=0 "* ]] || fail "whole screen over both monitors: '$line'"
pass
