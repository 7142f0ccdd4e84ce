#!/usr/bin/env bash
# The real program opens a top-level window titled "Huebench" on a real X server with a window manager.
source "$(dirname "$0")/lib.sh"

start_huebench
wid=$(wait_window '^Huebench$') || fail "no window titled Huebench appeared"
[ "$(xdotool getwindowname "$wid")" = "Huebench" ] || fail "window title is '$(xdotool getwindowname "$wid")'"
pass
