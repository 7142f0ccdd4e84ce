#!/usr/bin/env bash
# Landing on one pixel: over a desktop where only every 16th pixel is red, a drag stops a few
# pixels off a red one, the arrow keys walk the pick onto it, and the release picks red. During the
# drag the magnifier beside the pointer shows the red pixel framed in its centre block. Run at scale
# 1 and at device pixel ratio 2, where one arrow press is one device pixel (half a logical one).
source "$(dirname "$0")/lib.sh"
command -v xsetroot >/dev/null || fail "xsetroot is missing (x11-xserver-utils)"
export HUEBENCH_TRACE_PICK=1

# A 16 x 16 tile with its top-left pixel set: red at every (16i, 16j), #123456 elsewhere.
cat >"$X11_WORK/dot.xbm" <<'XBM'
#define dot_width 16
#define dot_height 16
static unsigned char dot_bits[] = {
   0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
   0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
   0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 };
XBM

run_case() {
  local scale=$1 wid X Y line mx my
  export QT_SCALE_FACTOR=$scale
  : >"$X11_WORK/stderr"
  xsetroot -bitmap "$X11_WORK/dot.xbm" -fg '#FF0000' -bg '#123456'
  [ "$(pixel_at 1008 960)" = "#FF0000" ] || fail "the desktop pattern is not there"
  [ "$(pixel_at 1005 963)" = "#123456" ] || fail "the desktop pattern is not there"
  start_huebench
  wid=$(wait_window '^Huebench$') || fail "scale $scale: no window"
  place_window "$wid"
  local bx=$((X + (464 + 68) * scale)) by=$((Y + (24 + 24 + 16) * scale))

  xdotool mousemove --sync "$bx" "$by" mousedown 1
  xdotool mousemove --sync 900 700
  sleep 0.1
  xdotool mousemove --sync 1005 963
  sleep 0.3
  # Three device pixels right, three up: onto the red pixel at (1008, 960).
  xdotool key Right Right Right Up Up Up
  sleep 0.5
  # The magnifier (122 x 142 logical pixels) is 24 logical pixels below right of the pointer, or
  # on the other side where the screen ends; its picture is one pixel in, and the centre block
  # (7, 7) of 8 x 8 holds the picked pixel, framed.
  local px=$((1008 / scale)) py=$((960 / scale)) sw=$((1280 / scale)) sh=$((1024 / scale)) left top
  left=$((px + 24)) top=$((py + 24))
  [ $((left + 122)) -le $sw ] || left=$((px - 24 - 122))
  [ $((top + 142)) -le $sh ] || top=$((py - 24 - 142))
  mx=$(((left + 1 + 7 * 8 + 4) * scale)) my=$(((top + 1 + 7 * 8 + 4) * scale))
  [ "$(pixel_at $mx $my)" = "#FF0000" ] || { xdotool mouseup 1; fail "scale $scale: the magnifier's centre shows $(pixel_at $mx $my)"; }
  [ "$(pixel_at $((mx + 8 * scale)) $my)" = "#123456" ] \
    || { xdotool mouseup 1; fail "scale $scale: the magnifier's next block shows $(pixel_at $((mx + 8 * scale)) $my)"; }
  xdotool mouseup 1
  wait_line '^pick: taken' || fail "scale $scale: the pick did not end"
  line=$(grep '^pick: taken' "$X11_WORK/stderr" | tail -n 1)
  case "$line" in
    "pick: taken color=#FF0000 "*) ;;
    *) fail "scale $scale: after nudging onto the red pixel: $line" ;;
  esac

  for p in "${HUEBENCH_PIDS[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  HUEBENCH_PIDS=()
  rm -rf "$X11_WORK/app"
}

run_case 1
run_case 2
pass
