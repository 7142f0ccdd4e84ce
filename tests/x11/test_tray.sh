#!/usr/bin/env bash
# The real program hides to the tray when closed, comes back from the tray icon and from its menu,
# ends through the menu's "Exit", and starts again where it was left.
source "$(dirname "$0")/lib.sh"
export XDG_CONFIG_HOME="$X11_WORK/config"

xdotool search --classname trayer >/dev/null 2>&1 || fail "no tray on this desktop"

# Windows of ours that are mapped, as "id width height" lines (the tray icon and the menu are
# windows of the program too, so the size tells them apart).
our_windows() {
  local id
  for id in $(xdotool search --onlyvisible --class '^huebench$' 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
    echo "$id $WIDTH $HEIGHT"
  done
}
main_window() { our_windows | awk '$2 >= 600 { print $1; exit }'; }
tray_icon() { our_windows | awk '$2 <= 64 && $3 <= 64 { print $1; exit }'; }
# poll SECONDS COMMAND...: true as soon as COMMAND succeeds.
poll() {
  local limit=$1 i
  shift
  for ((i = 0; i < limit * 10; i++)); do "$@" && return 0; sleep 0.1; done
  return 1
}
shown() { [ -n "$(main_window)" ]; }
hidden() { [ -z "$(main_window)" ]; }
alive() { kill -0 "$1" 2>/dev/null; }
ended() { ! kill -0 "$1" 2>/dev/null; }
close_main() {
  xdotool windowactivate --sync "$(main_window)" 2>/dev/null
  xdotool key --clearmodifiers alt+F4
}
# The tray menu: a window of ours that is neither the main window nor the icon, and taller than a
# tool tip.
menu_open() { [ -n "$(our_windows | awk '$2 < 600 && $3 >= 40 { print $1; exit }')" ]; }
# tray_menu KEYS...: opens the tray menu and picks an item with the keyboard. A click that comes
# while the tray is still busy with the icon can be lost on a loaded machine, so it is repeated.
tray_menu() {
  local try
  for try in 1 2 3; do
    xdotool mousemove --window "$(tray_icon)" 4 4 click 3
    poll 3 menu_open && break
  done
  menu_open || fail "the tray menu did not open"
  xdotool key "$@"
}
ini_value() { sed -n "s/^$1=//p" "$X11_WORK/app/huebench.ini" | tr -d '\r'; }

start_huebench
pid=${HUEBENCH_PIDS[-1]}
poll 15 shown || fail "the window did not appear"
poll 10 eval '[ -n "$(tray_icon)" ]' || fail "no tray icon appeared"

close_main
poll 5 hidden || fail "closing did not hide the window"
alive "$pid" || fail "closing ended the program"
[ ! -e "$X11_WORK/app/huebench.ini" ] || fail "settings were written before exit"

xdotool mousemove --window "$(tray_icon)" 4 4 click 1
poll 5 shown || fail "a click on the tray icon did not show the window"

close_main
poll 5 hidden || fail "closing did not hide the window the second time"
tray_menu Down Return
poll 5 shown || fail "\"Open Huebench\" did not show the window"

xdotool windowmove --sync "$(main_window)" 200 150
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$(main_window)")"
first_x=$X first_y=$Y

tray_menu Up Return
poll 10 ended "$pid" || fail "\"Exit\" did not end the program"
left=$(ini_value Left) top=$(ini_value Top)
[ -n "$left" ] && [ -n "$top" ] || fail "the position was not written at exit"

start_huebench -H
pid=${HUEBENCH_PIDS[-1]}
poll 10 eval '[ -n "$(tray_icon)" ]' || fail "no tray icon after a hidden start"
hidden || fail "-H showed the window"
tray_menu Down Return
poll 5 shown || fail "\"Open Huebench\" did not show the window after a hidden start"
eval "$(xdotool getwindowgeometry --shell "$(main_window)")"
[ "$X,$Y" = "$first_x,$first_y" ] || fail "started at $X,$Y instead of $first_x,$first_y"
tray_menu Up Return
poll 10 ended "$pid" || fail "\"Exit\" did not end the second run"
[ "$(ini_value Left),$(ini_value Top)" = "$left,$top" ] || fail "the position drifted: $(ini_value Left),$(ini_value Top) after $left,$top"
pass
