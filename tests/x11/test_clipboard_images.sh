#!/usr/bin/env bash
# Images with transparency between programs through the X11 clipboard: what we copy, another
# program reads as PNG with its alpha; a PNG another program offers, we paste with its alpha; a
# plain picture comes in opaque.
source "$(dirname "$0")/lib.sh"
probe="$HUEBENCH_BIN/huebench-desktop-probe"

"$probe" copy >"$X11_WORK/copy.out" 2>"$X11_WORK/copy.err" &
HUEBENCH_PIDS+=($!)
for _ in $(seq 50); do grep -q copied "$X11_WORK/copy.out" && break; sleep 0.1; done
targets=$(xclip -selection clipboard -t TARGETS -o)
grep -qx 'image/png' <<<"$targets" || fail "no image/png offered: $targets"
grep -qx 'application/x-huebench-alpha-bitmap' <<<"$targets" || fail "our own format not offered: $targets"
xclip -selection clipboard -t image/png -o >"$X11_WORK/out.png" || fail "xclip could not read the PNG"
got=$(convert "$X11_WORK/out.png" -format '%[fx:int(255*p{0,0}.a)] %[fx:int(255*p{0,0}.r)] %[fx:int(255*p{1,0}.a)]' info:)
[ "$got" = "128 255 255" ] || fail "the PNG another program reads: alpha/red/alpha = $got, expected 128 255 255"
# Our own paste of our own copy restores every byte.
[ "$("$probe" paste 2>/dev/null)" = "2x1 alpha=1 80FF0000 FF0000FF" ] || fail "own copy pasted back as $("$probe" paste 2>&1)"

# A PNG with alpha from another program.
convert -size 3x1 xc:'rgba(0,255,0,0.25)' "PNG32:$X11_WORK/in.png"
xclip -selection clipboard -t image/png -i "$X11_WORK/in.png"
sleep 0.3
got=$("$probe" paste 2>/dev/null)
[[ $got =~ ^3x1\ alpha=1\ (3F|40)00FF00 ]] || fail "PNG from another program pasted as '$got'"

# A BMP (no alpha channel) from another program: opaque.
convert -size 2x2 xc:'#102030' "BMP3:$X11_WORK/in.bmp"
xclip -selection clipboard -t image/bmp -i "$X11_WORK/in.bmp"
sleep 0.3
got=$("$probe" paste 2>/dev/null)
[ "$got" = "2x2 alpha=0 FF102030 FF102030" ] || fail "BMP from another program pasted as '$got'"

# Text only: nothing to paste.
printf 'just text' | xclip -selection clipboard -i
sleep 0.3
"$probe" paste >/dev/null 2>&1 && fail "text was taken for a picture"
pass
