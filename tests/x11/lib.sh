# Shared helpers of the end-to-end scripts. Each script runs under its own Xvfb unless the runner
# (scripts/with-xvfb) already gave it one, so a developer's desktop is never touched.
set -u
if [ -z "${HUEBENCH_XVFB:-}" ]; then
  exec "${HUEBENCH_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}/scripts/with-xvfb" bash "$0" "$@"
fi

: "${HUEBENCH_BIN:?HUEBENCH_BIN must name the folder of the built binaries}"
# These scripts test an X11 session, even when run from a Wayland desktop.
unset WAYLAND_DISPLAY XDG_SESSION_TYPE
X11_TEST_NAME=$(basename "$0" .sh)
X11_WORK=$(mktemp -d)
# A program ended by the scripts' SIGTERM keeps an unsaved image for its next start: in this
# script's own folder, never the user's.
export XDG_STATE_HOME="$X11_WORK/state"
# The one-copy socket too: a program of another script (or one still ending) on a display number
# used again must not answer for this script's program.
export XDG_RUNTIME_DIR="$X11_WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
HUEBENCH_PIDS=()

# stop_started: ends every program this script started and waits until they are gone (a program
# ended with an unsaved image first writes it, which takes a while on a busy machine).
stop_started() {
  for p in "${HUEBENCH_PIDS[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${HUEBENCH_PIDS[@]}"; do wait "$p" 2>/dev/null; done
  HUEBENCH_PIDS=()
}
cleanup() {
  stop_started
  rm -rf "$X11_WORK"
}
trap cleanup EXIT

fail() { echo "FAIL $X11_TEST_NAME: $*" >&2; exit 1; }
pass() { echo "PASS $X11_TEST_NAME"; exit 0; }

# start_huebench [ARGS]: runs a private copy of the program (its INI file lands beside it, in the work folder).
start_huebench() {
  mkdir -p "$X11_WORK/app"
  cp "$HUEBENCH_BIN/huebench" "$X11_WORK/app/"
  [ -d "$HUEBENCH_BIN/lang" ] && cp -r "$HUEBENCH_BIN/lang" "$X11_WORK/app/"
  "$X11_WORK/app/huebench" "$@" >"$X11_WORK/stdout" 2>"$X11_WORK/stderr" &
  HUEBENCH_PIDS+=($!)
}

# wait_window REGEX [SECONDS]: prints the id of the first visible window whose name matches.
wait_window() {
  local regex=$1 limit=${2:-15} i id
  for ((i = 0; i < limit * 10; i++)); do
    id=$(xdotool search --onlyvisible --name "$regex" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# capture_after KEYS: with HUEBENCH_TRACE_CAPTURE set, presses KEYS in the window $other and prints
# the program's capture line. A screenshot is an unsaved image, so from the second one on the
# program first asks whether to replace it: the question is answered Yes (its default button).
capture_after() {
  local before i dialog
  before=$(grep -c '^capture:' "$X11_WORK/stderr")
  xdotool windowactivate --sync "$other" && sleep 0.3
  xdotool key "$1"
  for ((i = 0; i < 80; i++)); do
    [ "$(grep -c '^capture:' "$X11_WORK/stderr")" -gt "$before" ] && break
    dialog=$(xdotool search --onlyvisible --name '^Huebench$' 2>/dev/null | grep -vx "$(main_window)" | head -n 1)
    if [ -n "$dialog" ]; then
      xdotool windowactivate --sync "$dialog" key Return 2>/dev/null
      sleep 0.2
    fi
    sleep 0.1
  done
  grep '^capture:' "$X11_WORK/stderr" | tail -n 1
}
main_window() { xdotool search --classname '^huebench$' 2>/dev/null | while read -r w; do
  [ "$(xprop -id "$w" WM_TRANSIENT_FOR 2>/dev/null | grep -c window)" = 0 ] && xdotool getwindowname "$w" 2>/dev/null |
    grep -qx Huebench && echo "$w"; done | head -n 1; }

# pixel_at X Y: the screen's color at a device pixel, as #RRGGBB.
# Activates window $1, moves it to (0, 30) and sets X and Y to its client area's corner on the
# screen (xwininfo's absolute corner is exact under a reparenting window manager).
place_window() {
  xdotool windowactivate --sync "$1" 2>/dev/null
  xdotool windowmove --sync "$1" 0 30
  sleep 0.5
  X=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}')
  Y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $4}')
}

pixel_at() {
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1
}

# wait_line REGEX: waits up to 5 s for a line of the program's standard error.
wait_line() {
  local i
  for ((i = 0; i < 50; i++)); do
    grep -q -- "$1" "$X11_WORK/stderr" && return 0
    sleep 0.1
  done
  return 1
}
