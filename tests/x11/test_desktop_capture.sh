#!/usr/bin/env bash
# The X11 screen source: the whole screen, the focused window with its frame, and the window with
# its transparency over the black and white backdrops, without and with a compositor.
source "$(dirname "$0")/lib.sh"

probe() { "$HUEBENCH_BIN/huebench-desktop-probe" capture "$@" 2>>"$X11_WORK/probe.err"; }
pixel() { convert "$1" -format "%[fx:int(255*u.p{$2,$3}.a)] %[fx:int(255*u.p{$2,$3}.r)]" info:; }

xsetroot -solid '#3366cc'
xmessage -name capturetarget -geometry 200x100+100+100 target &
HUEBENCH_PIDS+=($!)
wid=$(for _ in $(seq 50); do xdotool search --classname capturetarget && break; sleep 0.1; done | head -n 1)
[ -n "$wid" ] || fail "no target window"
xdotool windowactivate --sync "$wid" && sleep 0.3

[ "$(probe "$X11_WORK/full.png")" = "1280x1024 alpha=0" ] || fail "full screen: $(cat "$X11_WORK/probe.err")"
# The frame: the window manager's decorations are part of it, so it is larger than the client.
frame=$(probe --window "$X11_WORK/win.png")
[[ $frame =~ ^([0-9]+)x([0-9]+)\ alpha=0$ ]] || fail "window capture: $frame"
fw=${BASH_REMATCH[1]} fh=${BASH_REMATCH[2]}
((fw >= 200 && fh > 100)) || fail "window capture $frame is not the framed window"

# Without a compositor every window is opaque: the margin is trimmed away, the window stays.
[ "$(probe --window --alpha "$X11_WORK/alpha.png")" = "${fw}x${fh} alpha=1" ] || fail "transparency capture size"
[ "$(pixel "$X11_WORK/alpha.png" 30 30)" = "255 255" ] || fail "window pixel not opaque white: $(pixel "$X11_WORK/alpha.png" 30 30)"

# With a compositor a translucent window gives its own alpha (0x80000000 of 0xffffffff is 127 or 128).
xcompmgr >/dev/null 2>&1 &
HUEBENCH_PIDS+=($!)
sleep 0.5
xprop -id "$wid" -f _NET_WM_WINDOW_OPACITY 32c -set _NET_WM_WINDOW_OPACITY 0x80000000
frameid=$(xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}')
xprop -id "$frameid" -f _NET_WM_WINDOW_OPACITY 32c -set _NET_WM_WINDOW_OPACITY 0x80000000 2>/dev/null
sleep 0.5
probe --window --alpha "$X11_WORK/comp.png" >/dev/null || fail "composited capture: $(cat "$X11_WORK/probe.err")"
read -r a r <<<"$(pixel "$X11_WORK/comp.png" 30 30)"
((a >= 125 && a <= 130)) || fail "translucent window alpha $a, expected about 128"
((r >= 250)) || fail "translucent window color $r, expected white"
pass
