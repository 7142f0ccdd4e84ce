#!/usr/bin/env bash
# The X11 key source reports every key whatever window has the focus, takes PrintScreen over so the
# focused program never gets it, and lets every other key through to that program.
source "$(dirname "$0")/lib.sh"

"$HUEBENCH_BIN/huebench-desktop-probe" keys >"$X11_WORK/keys" 2>"$X11_WORK/keys.err" &
HUEBENCH_PIDS+=($!)
xmessage -name probetarget -geometry 200x80+100+100 target &
HUEBENCH_PIDS+=($!)
for _ in $(seq 50); do grep -q '^print' "$X11_WORK/keys" && break; sleep 0.1; done
grep -q '^print taken' "$X11_WORK/keys" || fail "PrintScreen was not taken over: $(cat "$X11_WORK/keys" "$X11_WORK/keys.err")"
wid=$(for _ in $(seq 50); do xdotool search --classname probetarget && break; sleep 0.1; done | head -n 1)
[ -n "$wid" ] || fail "no target window"
xev -id "$wid" -event keyboard >"$X11_WORK/xev" 2>&1 &
HUEBENCH_PIDS+=($!)
sleep 0.3
xdotool windowactivate --sync "$wid" && sleep 0.2

xdotool key Print && xdotool key alt+Print
xdotool keydown ctrl key c key c keyup ctrl
sleep 0.5
# Releases may be reported twice and in either order for a chord; compare what went down and up.
got=$(grep -E "^(down|up) " "$X11_WORK/keys")
for line in "down 0x2C" "up 0x2C" "down 0xA4" "up 0xA4" "down 0xA2" "up 0xA2"; do
  grep -qx "$line" <<<"$got" || fail "key source did not report '$line': $got"
done
[ "$(grep -cx 'down 0x43' <<<"$got")" = 2 ] || fail "two presses of C expected: $got"
[ "$(grep -cx 'down 0x2C' <<<"$got")" = 2 ] || fail "two presses of Print expected: $got"
grep -q 'Print' "$X11_WORK/xev" && fail "the focused program received PrintScreen"
grep -q 'keysym 0x63, c' "$X11_WORK/xev" || fail "the focused program did not receive Ctrl+C"
pass
