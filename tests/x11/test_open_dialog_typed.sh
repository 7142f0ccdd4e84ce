#!/usr/bin/env bash
# The "Open Image" dialog used by keyboard alone: a full path typed fast into the name box and one
# Enter. The dialog and its completion list are off the screen before the file is read; for a
# broken file "Cannot open image." takes one Enter to close; for a large file nothing of the
# dialog stays over the window while it loads.
source "$(dirname "$0")/lib.sh"
export HUEBENCH_TRACE_EDITOR=1

poll() {
  local i
  for ((i = 0; i < 150; i++)); do "$@" && return 0; sleep 0.1; done
  return 1
}
# Mapped windows of ours other than the main window and the tray icon (dialogs, lists, menus).
others() {
  local main w
  main=$(main_window)
  for w in $(xdotool search --onlyvisible --classname '^huebench$' 2>/dev/null); do
    [ "$w" = "$main" ] && continue
    eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)" || continue
    [ "$WIDTH" -le 64 ] && [ "$HEIGHT" -le 64 ] && continue  # the tray icon
    echo "$w"
  done
}
count_others() { others | wc -l; }
open_dialog() { xdotool search --onlyvisible --name '^Open Image$' 2>/dev/null | head -n 1; }
dialog_up() { [ -n "$(open_dialog)" ]; }
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
closed() { ! viewable "$1"; }
# type_path PATH: Ctrl+O on the main window, PATH typed at full speed into the name box (which
# has the focus when the dialog opens), then one Enter.
type_path() {
  xdotool windowactivate --sync "$wid" 2>/dev/null
  xdotool key ctrl+o
  poll dialog_up || fail "the \"Open Image\" dialog did not open: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr "\n" ,) $(tail -n 3 "$X11_WORK/stderr")"
  dlg=$(open_dialog)
  xdotool windowactivate --sync "$dlg" 2>/dev/null
  poll active_is "$dlg" || fail "the dialog did not take the focus"
  sleep 0.3
  xdotool type --delay 1 "$1"
  xdotool key Return
}

printf 'not an image at all\n' >"$X11_WORK/broken.png"
# 10000 x 10000, grey: quick to make, a moment to read.
{ printf 'P5\n10000 10000\n255\n'; head -c 100000000 /dev/zero | tr '\0' '\200'; } >"$X11_WORK/big.pgm"

start_huebench
wid=$(wait_window '^Huebench$' 30) || fail "no window"
xdotool windowactivate --sync "$wid" key ctrl+Tab  # the Convert Image page
sleep 0.5

# A broken file: the message, alone, closes with one Enter.
type_path "$X11_WORK/broken.png"
poll grep -q "^editor: message Cannot open image." "$X11_WORK/stderr" || fail "no message for the broken file: $(tail -n 5 "$X11_WORK/stderr"; others | xargs -r -n1 xdotool getwindowname)"
sleep 0.5
[ "$(count_others)" = 1 ] || fail "more than the message is up: $(others | xargs -r -n1 xdotool getwindowname)"
box=$(others)
xdotool key Return
poll closed "$box" || fail "Enter did not close the message"
[ "$(count_others)" = 0 ] || fail "windows left after the message: $(count_others)"

# A large file: while it loads, the dialog is already off the screen.
type_path "$X11_WORK/big.pgm"
gone_before_shown=
for ((i = 0; i < 300; i++)); do
  shown=$(grep -c '^editor: shown image=10000x10000' "$X11_WORK/stderr")
  if closed "$dlg"; then
    [ "$shown" = 0 ] && gone_before_shown=1
    break
  fi
  sleep 0.02
done
[ -n "$gone_before_shown" ] || fail "the dialog stayed on the screen while the file loaded"
poll grep -q '^editor: shown image=10000x10000' "$X11_WORK/stderr" || fail "the large file did not open"
[ "$(count_others)" = 0 ] || fail "windows left after the load: $(count_others)"
pass
