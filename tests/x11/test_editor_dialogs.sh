#!/usr/bin/env bash
# The editor through its real dialogs: an image opened in the "Open Image" dialog by typing its
# path, a selection dragged with the mouse at 100 % and cropped with Trim / Crop, a resize to 50 %
# in the Resize dialog, a save as progressive JPEG of quality 35 through the "Save Image" and JPEG
# options dialogs. The file on disk has the cropped size halved, the progressive frame marker and
# the quantization table of quality 35, and the settings file remembers type and options. Then an
# image with transparency saved as GIF asks first: No writes nothing, Yes writes it opaque.
source "$(dirname "$0")/lib.sh"
export HUEBENCH_TRACE_EDITOR=1

# ---- helpers ----

# wait_trace REGEX [SECONDS]: waits for an editor line matching REGEX after the last one taken,
# and leaves it in LINE.
TAKEN=0
wait_trace() {
  local regex=$1 limit=${2:-20} i found
  for ((i = 0; i < limit * 10; i++)); do
    found=$(grep -n '^editor: ' "$X11_WORK/stderr" | awk -F: -v from="$TAKEN" '$1 > from' |
      grep -E -m 1 -- "^[0-9]+:editor: $regex")
    if [ -n "$found" ]; then
      TAKEN=${found%%:*}
      LINE=${found#*:}
      return 0
    fi
    sleep 0.1
  done
  LINE=
  return 1
}
field() { sed -E "s/.* $1=([^ ]*).*/\1/" <<<"$2"; }

# wait_for COMMAND… : polls COMMAND for up to 20 s.
wait_for() {
  local i
  for ((i = 0; i < 200; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
our_windows() { xdotool search --onlyvisible --classname '^huebench$' 2>/dev/null | wc -l; }
gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }

# A window of ours other than the main one, titled TITLE (the message box is titled like the
# main window).
dialog_window() {
  local title=$1 main w i
  main=$(main_window)
  for ((i = 0; i < 200; i++)); do
    for w in $(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null); do
      [ "$w" != "$main" ] && { echo "$w"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

# client_origin WINDOW: "X Y" of the window's client area on the screen.
client_origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}'
}

# activate WINDOW: gives it the keyboard and waits until it has it.
activate() {
  xdotool windowactivate --sync "$1" 2>/dev/null
  wait_for test "$(xdotool getactivewindow 2>/dev/null)" = "$1"
}

# enter_file_name TITLE PATH [TYPE]: in the file dialog titled TITLE, chooses the file type whose
# name starts with the letter TYPE (when given), types PATH into the name box and confirms. The
# name box and the type box are the dialog's two bottom rows. Enter may first only close the name
# box's completion list, so it is pressed again while the dialog is still up and active.
enter_file_name() {
  local d tries dx dy h windows
  d=$(dialog_window "$1") || fail "the \"$1\" dialog did not open: $(tail -n 5 "$X11_WORK/stderr")"
  activate "$d" || fail "the \"$1\" dialog did not take the focus"
  read -r dx dy <<<"$(client_origin "$d")"
  h=$(xwininfo -id "$d" | awk '/Height:/ {print $2}')
  sleep 0.3
  if [ -n "${3:-}" ]; then
    # The type box's list is a window of its own: the letter goes to it once it is up.
    windows=$(our_windows)
    xdotool mousemove --sync $((dx + 300)) $((dy + h - 24)) click 1
    wait_for test "$(our_windows)" -gt "$windows" || fail "the file type list did not open"
    xdotool key "$3" Return
    wait_for test "$(our_windows)" -eq "$windows" || fail "the file type list did not close"
  fi
  xdotool mousemove --sync $((dx + 300)) $((dy + h - 54)) click 1
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 30 "$2"
  for ((tries = 0; tries < 3; tries++)); do
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$d" ] || break
    xdotool key Return
    wait_for gone "$d" && return 0
  done
  gone "$d" || fail "the \"$1\" dialog stayed open after Enter"
}

# ---- fixtures, made here ----

# 160 x 120, pixel (x, y) = rgb(3x/2, 2y, 77): a crop in the wrong place shows in the mean color.
awk 'BEGIN { print "P3"; print "160 120"; print "255"
             for (y = 0; y < 120; y++) for (x = 0; x < 160; x++) print int(x * 3 / 2), y * 2, 77 }' >"$X11_WORK/grad.ppm"
"$HUEBENCH_BIN/huebench-cli" convert "$X11_WORK/grad.ppm" "$X11_WORK/grad.png" >/dev/null ||
  fail "cannot make the gradient fixture"
# 8 x 4 with alpha: the left half transparent blue, the right half opaque red.
{
  printf 'P7\nWIDTH 8\nHEIGHT 4\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n'
  for ((y = 0; y < 4; y++)); do
    printf '\000\000\377\000%.0s' 1 2 3 4
    printf '\377\000\000\377%.0s' 1 2 3 4
  done
} >"$X11_WORK/alpha.pam"
"$HUEBENCH_BIN/huebench-cli" convert "$X11_WORK/alpha.pam" "$X11_WORK/alpha.png" >/dev/null ||
  fail "cannot make the transparent fixture"

# ---- open through the dialog ----

start_huebench
wid=$(wait_window '^Huebench$' 30) || fail "no window"
activate "$wid" || fail "the main window did not take the focus"
xdotool windowsize --sync "$wid" 800 600
xdotool windowmove --sync "$wid" 0 30
sleep 0.5
read -r X Y <<<"$(client_origin "$wid")"
ini=$X11_WORK/app/huebench.ini

xdotool key ctrl+Tab  # the Convert Image page
sleep 0.3
xdotool key ctrl+o
enter_file_name "Open Image" "$X11_WORK/grad.png"
wait_trace 'shown ' || fail "the image did not open: $(cat "$X11_WORK/stderr")"
line=$LINE
wait_trace 'history ' || fail "a new image did not start a new history"
[ "$(field image "$line")" = 160x120 ] || fail "opened: $line"
IFS=, read -r vx vy _ <<<"$(field view "$line")"

# ---- a selection at 100 % ----

# last_release: the view's line for the next button release.
last_release() { wait_trace 'released '; }
activate "$wid"
# A click beside the small centred image reports the zoom and where the image lies.
xdotool mousemove --sync $((vx + 5)) $((vy + 5)) click 1
last_release || fail "no trace from the view; windows: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' ' ')"
line=$LINE
if [ "$(field scale "$line")" != 1 ]; then
  xdotool key KP_Divide  # Actual Size
  sleep 0.3
  xdotool click 1
  last_release || fail "no trace after Actual Size"
  line=$LINE
fi
[ "$(field scale "$line")" = 1 ] || fail "not at 100 %: $line"
[ "$(field dpr "$line")" = 1 ] || fail "device pixel ratio: $line"
IFS=, read -r vx vy _ <<<"$(field view "$line")"
IFS=, read -r dl dt _ _ <<<"$(field device "$line")"
# From image pixel (20, 10) to (119, 89): the selection holds both, 100 x 80.
ax=$((vx + dl + 20)) ay=$((vy + dt + 10)) bx=$((vx + dl + 119)) by=$((vy + dt + 89))
xdotool mousemove --sync "$ax" "$ay" mousedown 1
for s in 1 2 3 4 5; do
  xdotool mousemove --sync $((ax + (bx - ax) * s / 5)) $((ay + (by - ay) * s / 5))
  sleep 0.05
done
xdotool mouseup 1
last_release || fail "no trace after the drag"
line=$LINE
[ "$(field selection "$line")" = 20,10,120,90 ] && [ "$(field visible "$line")" = 1 ] ||
  fail "the drag selected $(field selection "$line"): $line"

# ---- Trim / Crop and Resize from the toolbar ----

# The toolbar under the 24-pixel tab strip: Open 29, Save 30, a gap of 6, Copy 29, Paste 30, a gap
# of 6, Trim / Crop 29, Resize 30, from x = 10.
click_button() { xdotool mousemove --sync $((X + $1)) $((Y + 24 + 19)) click 1; }
click_button 154
wait_trace 'history ' || fail "Trim / Crop did nothing: $(tail -n 3 "$X11_WORK/stderr")"
line=$LINE
[ "$(field image "$line")" = 100x80 ] || fail "the crop gave $(field image "$line"): $line"

click_button 184
d=$(dialog_window Resize) || fail "the Resize dialog did not open"
activate "$d" || fail "the Resize dialog did not take the focus"
read -r dx dy <<<"$(client_origin "$d")"
# The width box (72, 12, 74 x 23), then Tab to its unit box: Up chooses "percent", which shows 100
# in both boxes; 50 in the width box with the lock on makes the height 50 too.
xdotool mousemove --sync $((dx + 109)) $((dy + 23)) click 1
xdotool key Tab Up
sleep 0.2
xdotool mousemove --sync $((dx + 109)) $((dy + 23)) click 1
xdotool key ctrl+a
xdotool type --delay 30 50
sleep 0.2
xdotool key Return
wait_for gone "$d" || fail "the Resize dialog stayed open"
wait_trace 'history ' || fail "the resize did nothing"
line=$LINE
[ "$(field image "$line")" = 50x40 ] || fail "50 % of 100 x 80 gave $(field image "$line"): $line"
[ "$(field visible "$line")" = 0 ] || fail "the selection stayed after the crop: $line"

# ---- save as progressive JPEG, quality 35 ----

activate "$wid"
xdotool key ctrl+s
enter_file_name "Save Image" "$X11_WORK/out.jpg" j
d=$(dialog_window "JPEG Options") || fail "the JPEG options did not open: $(tail -n 3 "$X11_WORK/stderr")"
activate "$d" || fail "the JPEG options did not take the focus"
read -r dx dy <<<"$(client_origin "$d")"
# The quality box (270, 40, 53 x 23) and the progressive check box at (12, 88).
xdotool mousemove --sync $((dx + 296)) $((dy + 51)) click 1
xdotool key ctrl+a
xdotool type --delay 30 35
xdotool mousemove --sync $((dx + 19)) $((dy + 96)) click 1
sleep 0.2
xdotool key Return
wait_for gone "$d" || fail "the JPEG options stayed open"
wait_for test -s "$X11_WORK/out.jpg" || fail "out.jpg was not written: $(tail -n 3 "$X11_WORK/stderr")"

# The JPEG's markers up to the first scan: the frame marker with the size, and every quantization
# table as "table id: 64 values" in the file's (zigzag) order.
jpeg_markers() {
  od -An -v -tu1 "$1" | tr -s ' ' '\n' | grep -v '^$' | awk '
    { b[n++] = $1 }
    END {
      i = 2
      while (i + 3 < n && b[i] == 255) {
        m = b[i + 1]; len = b[i + 2] * 256 + b[i + 3]; s = i + 4; e = i + 2 + len
        if (m == 192 || m == 193 || m == 194)
          printf "sof=%X size=%dx%d\n", m, b[s + 3] * 256 + b[s + 4], b[s + 1] * 256 + b[s + 2]
        if (m == 219)
          for (p = s; p < e; p += 65) {
            line = "dqt" (b[p] % 16) "="
            for (k = 1; k <= 64; k++) line = line b[p + k] (k < 64 ? "," : "")
            print line
          }
        if (m == 218) break
        i = e
      }
    }'
}
# The standard luminance table in zigzag order, scaled for a quality as the IJG encoder does it
# (5000 / q below 50, 200 - 2q from 50 on; within 1..255 for baseline tables).
ijg_luma() {
  echo 16 11 12 14 12 10 16 14 13 14 18 17 16 19 24 40 26 24 22 22 24 49 35 37 29 40 58 51 61 60 57 51 \
    56 55 64 72 92 78 64 68 87 69 55 56 80 109 81 87 95 98 103 104 103 62 77 113 121 112 100 120 92 101 103 99 |
    awk -v q="$1" '{ s = q < 50 ? int(5000 / q) : 200 - 2 * q
      for (k = 1; k <= NF; k++) { v = int(($k * s + 50) / 100); v = v < 1 ? 1 : v > 255 ? 255 : v
        printf "%d%s", v, k < NF ? "," : "\n" } }'
}
markers=$(jpeg_markers "$X11_WORK/out.jpg")
grep -qx 'sof=C2 size=50x40' <<<"$markers" || fail "not a progressive 50 x 40 JPEG: $markers"
[ "$(grep -c '^sof=' <<<"$markers")" = 1 ] || fail "more than one frame: $markers"
[ "$(grep '^dqt0=' <<<"$markers")" = "dqt0=$(ijg_luma 35)" ] ||
  fail "the luminance table is not that of quality 35: $(grep '^dqt0=' <<<"$markers")"
# The cropped part of the gradient: its mean is the fixture's color at the middle of (20..119, 10..89).
mean=$(convert "$X11_WORK/out.jpg" -format '%[fx:int(255*mean.r+0.5)] %[fx:int(255*mean.g+0.5)] %[fx:int(255*mean.b+0.5)]' info:)
read -r mr mg mb <<<"$mean"
near() { [ $(($1 - $2)) -le 5 ] && [ $(($2 - $1)) -le 5 ]; }
near "$mr" 104 && near "$mg" 99 && near "$mb" 77 || fail "the saved picture's mean color is $mean, not near 104 99 77"

# ini_value SECTION KEY
ini_value() {
  awk -F= -v sec="[$1]" -v key="$2" '/^\[/ { in_sec = ($0 == sec) } in_sec && $1 == key { print $2 }' "$ini" | tr -d '\r'
}
[ "$(ini_value SaveImage Format)" = 2 ] || fail "Format in the settings: $(cat "$ini")"
[ "$(ini_value SaveImage JPEGQuality)" = 35 ] || fail "JPEGQuality in the settings: $(cat "$ini")"
[ "$(ini_value SaveImage JPEGProgressive)" = 1 ] || fail "JPEGProgressive in the settings: $(cat "$ini")"

# ---- transparency saved as GIF: the warning first ----

alpha_warning='You are trying to save the image in the format that does not support alpha channel.'
activate "$wid"
xdotool key ctrl+o
enter_file_name "Open Image" "$X11_WORK/alpha.png"
wait_trace 'shown ' || fail "the transparent image did not open: $(tail -n 3 "$X11_WORK/stderr")"
line=$LINE
wait_trace 'history ' || fail "a new image did not start a new history"
[[ $line == "editor: shown image=8x4 alpha=1 "* ]] || fail "opened: $line"

# save_gif NAME KEY: Save As NAME, answers the warning with KEY.
save_gif() {
  activate "$wid"
  xdotool key ctrl+s
  enter_file_name "Save Image" "$X11_WORK/$1" g
  wait_trace 'message ' || fail "no warning before saving $1"
  line=$LINE
  [[ $line == "editor: message $alpha_warning "* ]] || fail "the message before saving $1: $line"
  d=$(dialog_window Huebench) || fail "the warning box did not open"
  activate "$d" || fail "the warning box did not take the focus"
  xdotool key "$2"
  wait_for gone "$d" || fail "the warning box stayed open"
}
save_gif no.gif alt+n
save_gif yes.gif alt+y
wait_for test -s "$X11_WORK/yes.gif" || fail "Yes did not write the GIF"
[ ! -e "$X11_WORK/no.gif" ] || fail "No wrote the GIF all the same"
[ "$(ini_value SaveImage Format)" = 4 ] || fail "Format after the GIF: $(cat "$ini")"
[ "$(grep -c '^editor: message ' "$X11_WORK/stderr")" = 2 ] || fail "more messages: $(grep '^editor: message' "$X11_WORK/stderr")"
got=$(convert "$X11_WORK/yes.gif" -format \
  '%w %h %[opaque] %[fx:int(255*p{6,1}.r+0.5)],%[fx:int(255*p{6,1}.g+0.5)],%[fx:int(255*p{6,1}.b+0.5)]' info: |
  tr '[:upper:]' '[:lower:]')
[ "$got" = "8 4 true 255,0,0" ] || fail "the GIF written: size, opaque, right half = $got"
pass
