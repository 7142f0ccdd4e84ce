#!/usr/bin/env bash
# The editor on a real X server: the program started with an image file shows it on the Convert
# Image page; at 100 % a screen pixel of the view is the image's pixel; zoomed to 800 % with
# Ctrl and the wheel, a mouse drag selects the image pixels from the one under the press to the one
# under the release.
source "$(dirname "$0")/lib.sh"
export HUEBENCH_TRACE_EDITOR=1

# pixel_at X Y: the screen's color at a pixel, as #RRGGBB.
pixel_at() {
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1
}

# last_release: the editor's line for the last button release (waits for a new one).
RELEASES=0
last_release() {
  local i n
  for ((i = 0; i < 50; i++)); do
    n=$(grep -c '^editor: released' "$X11_WORK/stderr")
    if [ "$n" -gt "$RELEASES" ]; then
      RELEASES=$n
      grep '^editor: released' "$X11_WORK/stderr" | tail -n 1
      return 0
    fi
    sleep 0.1
  done
  return 1
}
field() { sed -E "s/.* $1=([^ ]*).*/\1/" <<<"$2"; }

# A 64 x 48 picture whose pixel (x, y) is rgb(4x, 5y, 77), as a plain PPM made into a PNG.
awk 'BEGIN { print "P3"; print "64 48"; print "255"
             for (y = 0; y < 48; y++) for (x = 0; x < 64; x++) print x * 4, y * 5, 77 }' >"$X11_WORK/grad.ppm"
"$HUEBENCH_BIN/huebench-cli" convert "$X11_WORK/grad.ppm" "$X11_WORK/grad.png" || fail "cannot make the fixture"

start_huebench "$X11_WORK/grad.png"
wid=$(wait_window '^Huebench$') || fail "no window"
xdotool windowactivate --sync "$wid" 2>/dev/null
xdotool windowsize --sync "$wid" 800 500
xdotool windowmove --sync "$wid" 0 30
sleep 0.5
X=$(xwininfo -id "$wid" | awk '/Absolute upper-left X/ {print $4}')
Y=$(xwininfo -id "$wid" | awk '/Absolute upper-left Y/ {print $4}')

# The view lies under the tab strip (24) and the toolbar with its line (39). A click far from the
# small centered image reports where the view and the image are.
xdotool mousemove --sync $((X + 5)) $((Y + 24 + 39 + 5)) click 1
line=$(last_release) || fail "no trace from the view: $(cat "$X11_WORK/stderr")"
[ "$(field image "$line")" = "64x48" ] || fail "the image is not shown: $line"
[ "$(field scale "$line")" = "1" ] || fail "not at 100 %: $line"
IFS=, read -r vx vy vsize <<<"$(field view "$line")"
IFS=, read -r rl rt rr rb <<<"$(field rect "$line")"
for p in "10 7" "0 0" "63 47" "33 20"; do
  set -- $p
  want=$(printf '#%02X%02X4D' $(($1 * 4)) $(($2 * 5)))
  got=$(pixel_at $((vx + rl + $1)) $((vy + rt + $2)))
  [ "$got" = "$want" ] || fail "image pixel ($1, $2) shows $got, not $want"
done

# Ctrl and seven wheel notches up: 800 %.
cx=$((vx + 300)) cy=$((vy + 150))
xdotool mousemove --sync $cx $cy keydown ctrl
for _ in 1 2 3 4 5 6 7; do xdotool click 4; sleep 0.05; done
xdotool keyup ctrl
sleep 0.3
xdotool click 1
line=$(last_release) || fail "no trace after zooming"
[ "$(field scale "$line")" = "8" ] || fail "not at 800 %: $line"
IFS=, read -r rl rt rr rb <<<"$(field rect "$line")"
# One screen pixel inside image pixel (20, 15) shows it.
got=$(pixel_at $((vx + rl + 20 * 8 + 3)) $((vy + rt + 15 * 8 + 5)))
[ "$got" = "#504B4D" ] || fail "zoomed pixel (20, 15) shows $got, not #504B4D"

# Drag from view (ax, ay) to (bx, by): the selection covers the image pixels under both ends.
ax=250 ay=60 bx=420 by=190
xdotool mousemove --sync $((vx + ax)) $((vy + ay)) mousedown 1
for s in 1 2 3 4; do
  xdotool mousemove --sync $((vx + ax + (bx - ax) * s / 4)) $((vy + ay + (by - ay) * s / 4))
  sleep 0.05
done
xdotool mouseup 1
line=$(last_release) || fail "no trace after the drag"
floor8() { echo $(( ($1 >= 0 ? $1 : $1 - 7) / 8 )); }
want="$(floor8 $((ax - rl))),$(floor8 $((ay - rt))),$(($(floor8 $((bx - rl))) + 1)),$(($(floor8 $((by - rt))) + 1))"
[ "$(field selection "$line")" = "$want" ] || fail "selected $(field selection "$line"), not $want: $line"
[ "$(field visible "$line")" = "1" ] || fail "the selection is not shown: $line"
pass
