# Shared helpers of the end-to-end scripts. Each script runs under its own Xvfb unless the runner
# (scripts/with-xvfb) already gave it one, so a developer's desktop is never touched.
set -u
if [ -z "${HUEBENCH_XVFB:-}" ]; then
  exec "${HUEBENCH_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}/scripts/with-xvfb" bash "$0" "$@"
fi

: "${HUEBENCH_BIN:?HUEBENCH_BIN must name the folder of the built binaries}"
X11_TEST_NAME=$(basename "$0" .sh)
X11_WORK=$(mktemp -d)
HUEBENCH_PIDS=()

cleanup() {
  for p in "${HUEBENCH_PIDS[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${HUEBENCH_PIDS[@]}"; do wait "$p" 2>/dev/null; done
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
