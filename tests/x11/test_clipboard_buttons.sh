#!/usr/bin/env bash
# The Convert Image page's Copy and Paste with other programs: our copy of an image with alpha is
# read by xclip as PNG with that alpha; a PNG with alpha that xclip offers is pasted with it; the
# Paste button is disabled while the clipboard holds only text.
source "$(dirname "$0")/lib.sh"
export HUEBENCH_TRACE_EDITOR=1

convert -size 4x2 xc:'rgba(255,0,0,0.5)' "PNG32:$X11_WORK/half.png"
start_huebench "$X11_WORK/half.png"
wid=$(wait_window '^Huebench$') || fail "no window"
place_window "$wid"
# The toolbar under the tab strip: Open 29, Save 30, a gap of 6, Copy 29, Paste 30, from x = 10.
click_button() { xdotool mousemove --sync $((X + $1)) $((Y + 24 + 19)) click 1; sleep 0.3; }
shown() { grep -c '^editor: shown' "$X11_WORK/stderr"; }
[ "$(shown)" = 1 ] || fail "the file was not opened: $(cat "$X11_WORK/stderr")"

click_button 89  # Copy
xclip -selection clipboard -t image/png -o >"$X11_WORK/out.png" || fail "no PNG on the clipboard after Copy"
alpha() { convert "$1" -format "%w %h %[fx:int(255*p{0,0}.a+0.5)] %[fx:int(255*p{0,0}.r)]" info:; }
got=$(alpha "$X11_WORK/out.png")
[ "$got" = "$(alpha "$X11_WORK/half.png")" ] || fail "the copied PNG: size/alpha/red = $got, the file has $(alpha "$X11_WORK/half.png")"

convert -size 3x1 xc:'rgba(0,255,0,0.25)' "PNG32:$X11_WORK/quarter.png"
xclip -selection clipboard -t image/png -i "$X11_WORK/quarter.png"
sleep 0.5
click_button 119  # Paste
line=$(grep '^editor: shown' "$X11_WORK/stderr" | tail -n 1)
[[ $line == "editor: shown image=3x1 alpha=1 "* ]] || fail "after Paste: $line"

printf 'only text' | xclip -selection clipboard -i
sleep 0.5
before=$(shown)
click_button 119
[ "$(shown)" = "$before" ] || fail "Paste acted on a clipboard with text only"
pass
