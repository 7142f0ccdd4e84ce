#!/usr/bin/env bash
# Alt+PrintScreen after the desktop was clicked (no window is active): the window under the
# pointer is taken, over the bare desktop the whole screen; never an empty or 1 x 1 picture. With
# and without "Capture transparency".
source "$(dirname "$0")/lib.sh"
export HUEBENCH_TRACE_CAPTURE=1 HUEBENCH_TRACE_EDITOR=1

captures() { grep -c '^capture:' "$X11_WORK/stderr"; }
# shot KEYS: presses KEYS with no window active and prints the capture line it gives; a question
# about replacing the unsaved screenshot is answered Yes.
shot() {
  local before i dialog main
  before=$(captures)
  xdotool key "$1"
  for ((i = 0; i < 80; i++)); do
    [ "$(captures)" -gt "$before" ] && break
    main=$(main_window)
    dialog=$(xdotool search --onlyvisible --name '^Huebench$' 2>/dev/null | grep -vx "$main" | head -n 1)
    [ -n "$dialog" ] && { xdotool windowactivate --sync "$dialog" key Return 2>/dev/null; sleep 0.2; }
    sleep 0.1
  done
  grep '^capture:' "$X11_WORK/stderr" | tail -n 1
}
# click_desktop X Y: a click on the bare desktop; afterwards no window is active.
click_desktop() {
  local i
  xdotool mousemove --sync "$1" "$2" click 1
  for ((i = 0; i < 30; i++)); do
    xprop -root _NET_ACTIVE_WINDOW | grep -qE '# 0x0$|# $' && return 0
    sleep 0.1
  done
  fail "a window is still active after the desktop click: $(xprop -root _NET_ACTIVE_WINDOW)"
}

xsetroot -solid '#3366cc'
xmessage -name shotsource -geometry 300x120+820+760 "screenshot source" &
HUEBENCH_PIDS+=($!)
other=$(for _ in $(seq 50); do xdotool search --onlyvisible --classname shotsource && break; sleep 0.1; done | head -n 1)
[ -n "$other" ] || fail "no other program's window"
sleep 0.5
read -r el er et eb <<<"$(xprop -id "$other" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
read -r cw ch <<<"$(xwininfo -id "$other" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')"
frame="$((cw + el + er))x$((ch + et + eb))"

for alpha in 0 1; do
  for p in "${HUEBENCH_PIDS[@]:1}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  HUEBENCH_PIDS=("${HUEBENCH_PIDS[0]}")
  mkdir -p "$X11_WORK/app"
  printf '[Settings]\nCaptureAlpha=%s\n' "$alpha" >"$X11_WORK/app/huebench.ini"
  : >"$X11_WORK/stderr"
  start_huebench -h
  for _ in $(seq 50); do xdotool search --classname huebench >/dev/null 2>&1 && break; sleep 0.1; done
  sleep 1

  # The pointer rests on the other program's window, which is not active.
  click_desktop 100 950
  xdotool mousemove --sync 900 800
  line=$(shot alt+Print)
  [[ $line == "capture: $frame alpha=$alpha "* ]] ||
    fail "alpha=$alpha, pointer on a window: '$line', the framed window is $frame"

  # Over the bare desktop: the whole screen.
  click_desktop 100 950
  line=$(shot alt+Print)
  [[ $line == "capture: 1280x1024 alpha=0 "* ]] || fail "alpha=$alpha, pointer on the desktop: '$line'"
  grep '^editor: shown' "$X11_WORK/stderr" | tail -n 1 | grep -q 'image=1280x1024 ' ||
    fail "the editor does not show the screen: $(grep '^editor:' "$X11_WORK/stderr" | tail -n 1)"
done
pass
