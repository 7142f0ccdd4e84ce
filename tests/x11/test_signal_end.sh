#!/usr/bin/env bash
# SIGTERM and SIGINT end the program as "Exit" does: it ends at once with status 0, the window
# position is written (also when the window was hidden), the tray icon goes. An unsaved screenshot
# is kept in $XDG_STATE_HOME/huebench and the next start offers it; Yes opens it in the editor.
source "$(dirname "$0")/lib.sh"
export HUEBENCH_TRACE_CAPTURE=1 HUEBENCH_TRACE_EDITOR=1
export XDG_STATE_HOME="$X11_WORK/state"
ini=$X11_WORK/app/huebench.ini
recovery=$XDG_STATE_HOME/huebench/recovery.png

poll() {
  local i
  for ((i = 0; i < 100; i++)); do "$@" && return 0; sleep 0.1; done
  return 1
}
ended() { ! kill -0 "$1" 2>/dev/null; }
# ends_with SIGNAL: sends it to the running program and checks a clean end.
ends_with() {
  local pid=${HUEBENCH_PIDS[-1]} rc
  kill -"$1" "$pid"
  poll ended "$pid" || fail "SIG$1 did not end the program"
  wait "$pid"
  rc=$?
  [ $rc = 0 ] || fail "SIG$1: exit status $rc: $(tail -n 3 "$X11_WORK/stderr")"
}
tray_icons() { xdotool search --onlyvisible --classname '^huebench$' 2>/dev/null | while read -r w; do
  eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)" && [ "$WIDTH" -le 64 ] && echo "$w"; done | wc -l; }

# Moved, hidden to the tray, then SIGTERM: the position is written, the icon gone.
start_huebench
wid=$(wait_window '^Huebench$' 30) || fail "no window"
xdotool windowmove --sync "$wid" 210 170
sleep 0.5
xdotool windowactivate --sync "$wid" key Escape
none_shown() { [ -z "$(xdotool search --onlyvisible --classname '^huebench$' 2>/dev/null | while read -r w; do
  eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)" && [ "$WIDTH" -ge 600 ] && echo "$w"; done)" ]; }
poll none_shown || fail "the window did not hide"
[ "$(tray_icons)" -ge 1 ] || fail "no tray icon while running"
ends_with TERM
[ -f "$ini" ] || fail "no settings file after SIGTERM"
grep -q '^Left=' "$ini" && grep -q '^Top=' "$ini" || fail "no position written: $(cat "$ini")"
[ "$(tray_icons)" = 0 ] || fail "the tray icon stayed"
[ ! -e "$recovery" ] || fail "a recovery file without an unsaved image"

# An unsaved screenshot, then SIGINT: kept.
start_huebench -h
for _ in $(seq 50); do xdotool search --classname huebench >/dev/null 2>&1 && break; sleep 0.1; done
sleep 1
xdotool key Print
poll grep -q '^editor: shown image=1280x1024' "$X11_WORK/stderr" || fail "no screenshot in the editor"
ends_with INT
[ -s "$recovery" ] || fail "the unsaved screenshot was not kept: $(tail -n 3 "$X11_WORK/stderr")"

# The next start offers it; Yes (the default button) opens it.
start_huebench -h
question() { xdotool search --onlyvisible --name '^Huebench$' 2>/dev/null | grep -vx "$(main_window)" | head -n 1; }
asked() { [ -n "$(question)" ]; }
poll asked || poll asked || fail "the kept image was not offered"
dialog=$(question)
sleep 0.5
xdotool windowactivate --sync "$dialog" key Return
poll grep -q '^editor: shown image=1280x1024' "$X11_WORK/stderr" ||
  fail "the kept image did not open: $(tail -n 3 "$X11_WORK/stderr")"
[ ! -e "$recovery" ] || fail "the recovery file stayed after it was opened"
pass
