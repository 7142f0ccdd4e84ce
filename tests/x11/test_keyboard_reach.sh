#!/usr/bin/env bash
# The painted buttons by keyboard alone: from the color box, Shift+Tab reaches "COPY TO CLIPBOARD"
# (Space copies the color text) and then "PICK COLOR" (Enter starts a pick that the next click
# ends); on the Convert Image page Tab reaches Open, whose Enter opens the "Open Image" dialog.
source "$(dirname "$0")/lib.sh"
export HUEBENCH_TRACE_PICK=1

poll() {
  local i
  for ((i = 0; i < 100; i++)); do "$@" && return 0; sleep 0.1; done
  return 1
}
clipboard_is() { [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }

xsetroot -solid '#3366cc'
start_huebench
wid=$(wait_window '^Huebench$' 30) || fail "no window"
place_window "$wid"
echo -n "unchanged" | xclip -selection clipboard

# The color box at (464, 259) of the page, under the 24-pixel tab strip: a color typed there.
xdotool mousemove --sync $((X + 500)) $((Y + 24 + 270)) click 1
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 '#123456'
sleep 0.3
xdotool key shift+Tab
sleep 0.3
xdotool key space
poll clipboard_is '#123456' || fail "Space on COPY TO CLIPBOARD: the clipboard holds '$(xclip -o -selection clipboard)'"

# PICK COLOR by Enter; the pick follows the pointer until the next click.
xdotool key shift+Tab
sleep 0.3
xdotool key Return
sleep 0.3
xdotool mousemove --sync 1100 900
sleep 0.2
xdotool mousemove --sync 1150 950
sleep 0.2
xdotool click 1
wait_line '^pick: taken' || fail "Enter on PICK COLOR started no pick that a click ends: $(tail -n 3 "$X11_WORK/stderr")"
line=$(grep '^pick: taken' "$X11_WORK/stderr" | tail -n 1)
[[ $line == "pick: taken color=#3366CC "* ]] || fail "picked: $line"

# The Convert Image page: with no image, Open is the one button Tab stops at.
xdotool windowactivate --sync "$wid" key ctrl+Tab
sleep 0.3
xdotool key Tab
sleep 0.3
xdotool key Return
wait_window '^Open Image$' 10 >/dev/null || fail "Tab, Enter on the Convert Image page opened no dialog"
pass
