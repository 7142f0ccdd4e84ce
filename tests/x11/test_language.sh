#!/usr/bin/env bash
# The program in the user's language on a real X server: started with LANG=de_DE.UTF-8 and no
# stored choice, its painted tab strip differs from the English and French ones; choosing
# "Français" in the Settings page's language box turns it into exactly the French strip.
source "$(dirname "$0")/lib.sh"
unset LC_ALL LC_MESSAGES LANGUAGE

# The tab strip of the window (its top 24 rows), the pointer kept away from it.
tabs_shot() {
  xdotool mousemove --sync 5 700
  sleep 0.3
  import -window "$1" -crop 600x24+0+0 +repage -depth 8 "$2" 2>/dev/null || fail "no screenshot"
}
# start_in LANG: a fresh copy of the program in that locale, showing its Settings page (window: $wid).
start_in() {
  rm -rf "$X11_WORK/app"
  LANG=$1 start_huebench
  wid=$(wait_window '^Huebench$') || fail "$1: no window"
  xdotool windowactivate --sync "$wid" 2>/dev/null
  xdotool windowmove --sync "$wid" 0 30
  sleep 0.5
  xdotool key --clearmodifiers ctrl+shift+Tab  # Select Color -> Settings
  sleep 0.3
}
stop_last() {
  local p=${HUEBENCH_PIDS[-1]}
  kill "$p" 2>/dev/null
  wait "$p" 2>/dev/null
}
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]; }

start_in en_US.UTF-8
tabs_shot "$wid" "$X11_WORK/en.png"
stop_last
start_in fr_FR.UTF-8
tabs_shot "$wid" "$X11_WORK/fr.png"
stop_last
same "$X11_WORK/en.png" "$X11_WORK/fr.png" && fail "the French tabs look like the English ones"

start_in de_DE.UTF-8
tabs_shot "$wid" "$X11_WORK/de.png"
same "$X11_WORK/de.png" "$X11_WORK/en.png" && fail "LANG=de_DE started in English"
same "$X11_WORK/de.png" "$X11_WORK/fr.png" && fail "LANG=de_DE started in French"

# The language box stands right of its label on the Settings page (page top 24, box at 86..109).
X=$(xwininfo -id "$wid" | awk '/Absolute upper-left X/ {print $4}')
Y=$(xwininfo -id "$wid" | awk '/Absolute upper-left Y/ {print $4}')
xdotool mousemove --sync $((X + 120)) $((Y + 24 + 97)) click 1
sleep 0.5
xdotool key F Return
sleep 0.5
tabs_shot "$wid" "$X11_WORK/switched.png"
same "$X11_WORK/switched.png" "$X11_WORK/fr.png" || fail "choosing Français did not give the French tabs"
grep -q '^Language=huebench.fr.lang' "$X11_WORK/app/huebench.ini" || fail "the choice was not stored: $(cat "$X11_WORK/app/huebench.ini")"
pass
