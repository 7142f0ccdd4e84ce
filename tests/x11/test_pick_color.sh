#!/usr/bin/env bash
# The pipette on a real X server: dragging from "PICK COLOR" over the desktop background and
# releasing makes that color current in the swatch, the six fields and the color box; Escape during
# such a drag brings the previous color back. Run once at scale 1 and once at device pixel ratio 2.
source "$(dirname "$0")/lib.sh"
command -v xsetroot >/dev/null || fail "xsetroot is missing (x11-xserver-utils)"
export HUEBENCH_TRACE_PICK=1

run_case() {
  local scale=$1 wid X Y line sx sy p
  export QT_SCALE_FACTOR=$scale
  : >"$X11_WORK/stderr"
  xsetroot -solid '#123456'
  # Each run starts from the default color, not the one the run before kept in its settings.
  rm -f "$X11_WORK/app/huebench.ini"
  start_huebench
  wid=$(wait_window '^Huebench$') || fail "scale $scale: no window"
  place_window "$wid"
  # "PICK COLOR" is at (464, 24) of the page, under the 24-pixel tab strip; 136 x 32.
  local bx=$((X + (464 + 68) * scale)) by=$((Y + (24 + 24 + 16) * scale))
  # The upper swatch: (352 + 1, 24 + 1) of the page, 70 x 34.
  sx=$((X + (353 + 35) * scale)) sy=$((Y + (24 + 25 + 17) * scale))
  [ "$(pixel_at $sx $sy)" = "#ED80B5" ] || fail "scale $scale: the swatch shows $(pixel_at $sx $sy) before the pick"

  xdotool mousemove --sync "$bx" "$by" mousedown 1
  for p in "900 700" "1100 850" "1200 950"; do
    xdotool mousemove --sync $p
    sleep 0.1
  done
  xdotool mouseup 1
  wait_line '^pick: taken' || fail "scale $scale: the pick did not end"
  line=$(grep '^pick: taken' "$X11_WORK/stderr" | tail -n 1)
  [ "$line" = "pick: taken color=#123456 fields=210,79,34,18,52,86 box=#123456 tab=0" ] \
    || fail "scale $scale: after the pick: $line"
  sleep 0.3
  [ "$(pixel_at $sx $sy)" = "#123456" ] || fail "scale $scale: the swatch shows $(pixel_at $sx $sy) after the pick"

  # Escape during a drag over another color restores the picked one.
  xsetroot -solid '#ABCDEF'
  xdotool mousemove --sync "$bx" "$by" mousedown 1
  xdotool mousemove --sync 1000 800
  sleep 0.1
  xdotool mousemove --sync 1150 900
  sleep 0.2
  xdotool key Escape
  wait_line '^pick: cancelled' || { xdotool mouseup 1; fail "scale $scale: Escape did not end the pick"; }
  xdotool mouseup 1
  line=$(grep '^pick: cancelled' "$X11_WORK/stderr" | tail -n 1)
  [ "$line" = "pick: cancelled color=#123456 fields=210,79,34,18,52,86 box=#123456 tab=0" ] \
    || fail "scale $scale: after Escape: $line"

  # The box's text reaches other programs through "COPY TO CLIPBOARD" at (464, 226), 136 x 28.
  xdotool mousemove --sync $((X + (464 + 68) * scale)) $((Y + (24 + 226 + 14) * scale)) click 1
  sleep 0.3
  [ "$(xclip -o -selection clipboard 2>/dev/null)" = "#123456" ] \
    || fail "scale $scale: the clipboard holds '$(xclip -o -selection clipboard 2>/dev/null)'"

  for p in "${HUEBENCH_PIDS[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  HUEBENCH_PIDS=()
  rm -rf "$X11_WORK/app"
}

run_case 1
run_case 2
pass
