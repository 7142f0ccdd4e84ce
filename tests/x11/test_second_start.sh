#!/usr/bin/env bash
# One copy per user and display: a second start hands over to the running program and ends. A
# plain start brings the hidden window back, a hidden one shows nothing, a file opens in the
# running editor (after the unsaved-changes question there). `--help` and `-?` answer without a
# display.
source "$(dirname "$0")/lib.sh"
export HUEBENCH_TRACE_EDITOR=1
export XDG_RUNTIME_DIR="$X11_WORK/run"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"

for sw in --help -?; do
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$HUEBENCH_BIN/huebench" "$sw" 2>"$X11_WORK/help.err")
  [ $? = 0 ] || fail "$sw did not exit 0: $(cat "$X11_WORK/help.err")"
  [ ! -s "$X11_WORK/help.err" ] || fail "$sw wrote to standard error: $(cat "$X11_WORK/help.err")"
  for word in 'usage: huebench' --hidden '--capture screen' --pick --version FILE; do
    grep -qF -- "$word" <<<"$out" || fail "$sw: no \"$word\" in: $out"
  done
done

# main_windows: the mapped windows of ours as wide as the main window (the tray icon is one too).
main_windows() {
  local w
  for w in $(xdotool search --onlyvisible --classname '^huebench$' 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)" || continue
    [ "$WIDTH" -ge 600 ] && echo "$w"
  done
}
count_main() { main_windows | wc -l; }
main_count_is() { [ "$(count_main)" = "$1" ]; }
poll() {
  local i
  for ((i = 0; i < 100; i++)); do "$@" && return 0; sleep 0.1; done
  return 1
}
# second ARGS: a second start; it must end on its own, at once and without complaint.
second() {
  timeout 20 "$X11_WORK/app/huebench" "$@" >"$X11_WORK/second.out" 2>&1
  local rc=$?
  [ $rc = 0 ] || fail "second start $* ended with $rc: $(cat "$X11_WORK/second.out")"
  [ ! -s "$X11_WORK/second.out" ] || fail "second start $* said: $(cat "$X11_WORK/second.out")"
}
hide_main() {
  xdotool windowactivate --sync "$(main_windows | head -n 1)" 2>/dev/null
  xdotool key Escape
  poll main_count_is 0 || fail "the window did not hide"
}

# A name with a space, as file managers pass them.
{ printf 'P3\n6 4\n255\n'; printf '255 0 0\n%.0s' $(seq 24); } >"$X11_WORK/red 6x4.ppm"

start_huebench
wait_window '^Huebench$' 30 >/dev/null || fail "no window"
poll main_count_is 1 || fail "windows at start: $(count_main)"

# A plain start while the window shows: still one window, one program.
second
sleep 0.5
[ "$(count_main)" = 1 ] || fail "two windows after a second start"
[ "$(pgrep -c -f "$X11_WORK/app/huebench")" = 1 ] || fail "a second program stayed"

# Hidden to the tray: a plain start brings it back, a hidden one does not.
hide_main
second -h
sleep 1
[ "$(count_main)" = 0 ] || fail "a hidden second start showed the window"
second
poll main_count_is 1 || fail "a plain second start did not bring the window up"

# A file opens in the running editor, also from a hidden start, and brings nothing up then.
hide_main
(cd "$X11_WORK" && second --HIDDEN "red 6x4.ppm")
poll grep -q '^editor: shown image=6x4' "$X11_WORK/stderr" ||
  fail "the file did not open in the running program: $(tail -n 3 "$X11_WORK/stderr")"
[ "$(count_main)" = 0 ] || fail "a hidden start with a file showed the window"
kill -0 "${HUEBENCH_PIDS[0]}" 2>/dev/null || fail "the running program ended"
pass
