#!/usr/bin/env bash
# The editor on a real X server: the program started with an image file shows it on the Convert
# Image page; at 100 % a screen pixel of the view is the image's pixel; zoomed to 800 % with
# Ctrl and the wheel, a mouse drag selects the image pixels from the one under the press to the one
# under the release. Run at scale 1 and at device pixel ratio 2.
source "$(dirname "$0")/lib.sh"
export HUEBENCH_TRACE_EDITOR=1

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

run_case() {
  local scale=$1 wid X Y VY line dl dt ax ay bx by got want p
  export QT_SCALE_FACTOR=$scale
  : >"$X11_WORK/stderr"
  RELEASES=0
  start_huebench "$X11_WORK/grad.png"
  wid=$(wait_window '^Huebench$') || fail "scale $scale: no window"
  xdotool windowsize --sync "$wid" 800 500
  place_window "$wid"
  # The view starts under the tab strip (24), the toolbar, the marking tools and the line (71), in
  # device pixels at this scale.
  VY=$((Y + 95 * scale))

  # A click far from the small centered image reports where the image lies in the view.
  xdotool mousemove --sync $((X + 5)) $((VY + 5)) click 1
  line=$(last_release) || fail "scale $scale: no trace from the view: $(cat "$X11_WORK/stderr")"
  [ "$(field image "$line")" = "64x48" ] || fail "scale $scale: the image is not shown: $line"
  [ "$(field scale "$line")" = "1" ] || fail "scale $scale: not at 100 %: $line"
  [ "$(field dpr "$line")" = "$scale" ] || fail "scale $scale: device pixel ratio: $line"
  IFS=, read -r dl dt _ _ <<<"$(field device "$line")"
  # 100 % is one image pixel per device pixel.
  for p in "10 7" "0 0" "63 47" "33 20"; do
    set -- $p
    want=$(printf '#%02X%02X4D' $(($1 * 4)) $(($2 * 5)))
    got=$(pixel_at $((X + dl + $1)) $((VY + dt + $2)))
    [ "$got" = "$want" ] || fail "scale $scale: image pixel ($1, $2) shows $got, not $want"
  done

  # Ctrl and seven wheel notches up: 800 %.
  xdotool mousemove --sync $((X + 300)) $((VY + 150)) keydown ctrl
  for _ in 1 2 3 4 5 6 7; do xdotool click 4; sleep 0.05; done
  xdotool keyup ctrl
  sleep 0.3
  xdotool click 1
  line=$(last_release) || fail "scale $scale: no trace after zooming"
  [ "$(field scale "$line")" = "8" ] || fail "scale $scale: not at 800 %: $line"
  IFS=, read -r dl dt _ _ <<<"$(field device "$line")"
  got=$(pixel_at $((X + dl + 20 * 8 + 3)) $((VY + dt + 15 * 8 + 5)))
  [ "$got" = "#504B4D" ] || fail "scale $scale: zoomed pixel (20, 15) shows $got, not #504B4D"

  # Drag between two device points of the view: the selection covers the image pixels under both
  # ends (8 device pixels each), whatever the scale.
  ax=$((dl + 13 * 8 + 3)) ay=$((dt + 4 * 8 + 7)) bx=$((dl + 34 * 8 + 1)) by=$((dt + 20 * 8 + 6))
  xdotool mousemove --sync $((X + ax)) $((VY + ay)) mousedown 1
  for s in 1 2 3 4; do
    xdotool mousemove --sync $((X + ax + (bx - ax) * s / 4)) $((VY + ay + (by - ay) * s / 4))
    sleep 0.05
  done
  xdotool mouseup 1
  line=$(last_release) || fail "scale $scale: no trace after the drag"
  [ "$(field selection "$line")" = "13,4,35,21" ] || fail "scale $scale: selected $(field selection "$line"): $line"
  [ "$(field visible "$line")" = "1" ] || fail "scale $scale: the selection is not shown: $line"

  for p in "${HUEBENCH_PIDS[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  HUEBENCH_PIDS=()
  rm -rf "$X11_WORK/app"
}

run_case 1
run_case 2
pass
