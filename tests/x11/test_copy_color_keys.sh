#!/usr/bin/env bash
# Ctrl+C pressed twice in another program, Ctrl held: the copied text "rgb(1, 2, 3)" becomes the
# current color and the window comes up on the Select Color page. Text that is no color changes
# nothing, and so does a clipboard owner that no longer answers, once the read gives up. On X11 the
# key presses also reach the focused program (observed, not taken).
source "$(dirname "$0")/lib.sh"

# The upper swatch of the Select Color page, in screen pixels.
swatch() {
  local X Y
  X=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}')
  Y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $4}')
  pixel_at $((X + 353 + 35)) $((Y + 24 + 25 + 17))
}
copy_twice() {
  xdotool windowactivate --sync "$other" && sleep 0.2
  xdotool keydown ctrl key c key c keyup ctrl
}

start_huebench -h
for _ in $(seq 50); do xdotool search --classname huebench >/dev/null 2>&1 && break; sleep 0.1; done
xmessage -name copysource -geometry 300x80+600+500 "copy source" &
HUEBENCH_PIDS+=($!)
other=$(for _ in $(seq 50); do xdotool search --onlyvisible --classname copysource && break; sleep 0.1; done | head -n 1)
[ -n "$other" ] || fail "no other program's window"
sleep 0.5

printf 'no color here' | xclip -selection clipboard -i
copy_twice
sleep 1
xdotool search --onlyvisible --name '^Huebench$' >/dev/null && fail "text that is no color brought the window up"

# An owner that stopped answering: the read gives up after a few seconds and nothing happens.
printf 'rgb(9, 9, 9)' | xclip -selection clipboard -i -quiet >/dev/null 2>&1 &
stuck=$!
# A stopped process keeps a termination pending: it is woken before it is ended.
trap 'kill -CONT $stuck 2>/dev/null; kill $stuck 2>/dev/null; cleanup' EXIT
sleep 0.5
kill -STOP "$stuck"
copy_twice
sleep 1
xdotool search --onlyvisible --name '^Huebench$' >/dev/null && fail "a dead clipboard owner brought the window up"

printf 'rgb(1, 2, 3)' | xclip -selection clipboard -i
copy_twice
wid=$(wait_window '^Huebench$' 12) || fail "the window did not come up: $(cat "$X11_WORK/stderr")"
sleep 0.5
[ "$(xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}')" = "$(printf '0x%x' "$wid")" ] ||
  [ -n "$(xdotool getactivewindow 2>/dev/null | grep -x "$wid")" ] || fail "the window is not in front"
[ "$(swatch "$wid")" = "#010203" ] || fail "the swatch shows $(swatch "$wid"), not #010203"
pass
