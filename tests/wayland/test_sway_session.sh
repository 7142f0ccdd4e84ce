#!/usr/bin/env bash
# Huebench on a real Wayland compositor: a headless sway (pixman renderer, no input devices but a
# virtual pointer of our own) whose output shows the solid background #123456, a private session
# bus with pipewire, the desktop portal and its wlroots and GTK back ends, and Huebench as a native
# Wayland client. `huebench --capture screen` brings a screenshot of the output into the editor;
# `huebench --pick` then runs a pick over the frozen screen, driven by sway's own pointer
# (swaymsg seat - cursor ...), and takes #123456.
#
# sway refuses to run as root, so when started as root the session runs as the unprivileged user
# 65534 in its own PID and mount namespaces: everything in it ends with the script, and the portal's
# fixed screenshot file (/tmp/out.png) lands in a private /tmp.
set -u
name=test_sway_session
fail() { echo "FAIL $name: $*"; exit 1; }
skip() { echo "SKIP $name: $*"; exit 77; }

# ---- inside the session (the unprivileged user, a private bus) ----
if [ "${1:-}" = --inner ]; then
  work=$2
  cd "$work" || exit 1
  export XDG_CURRENT_DESKTOP=sway XDG_SESSION_TYPE=wayland
  export WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman
  log() { for f in "$@"; do echo "--- $f"; tail -n 20 "$work/$f" 2>/dev/null; done; }
  # poll SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds.
  poll() {
    local limit=$(($1 * 10)) i; shift
    for ((i = 0; i < limit; i++)); do "$@" && return 0; sleep 0.1; done
    return 1
  }

  sway -c "$work/sway.config" >sway.log 2>&1 &
  poll 15 compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" >/dev/null || fail "sway did not start: $(log sway.log)"
  SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" | head -n 1)
  WAYLAND_DISPLAY=$(cd "$XDG_RUNTIME_DIR" && compgen -G 'wayland-[0-9]*' | grep -v lock | head -n 1)
  export SWAYSOCK WAYLAND_DISPLAY
  poll 10 swaymsg -t get_outputs >/dev/null 2>&1 || fail "sway does not answer: $(log sway.log)"
  size=$(swaymsg -t get_outputs -r | sed -n '/"current_mode"/,/}/p' | grep -oE '"(width|height)": [0-9]+' |
    grep -oE '[0-9]+' | paste -sd x)
  [[ $size =~ ^[0-9]+x[0-9]+$ ]] || fail "no output size: $(swaymsg -t get_outputs)"

  # Headless, the seat has no input device, so no window would ever get the pointer (the seat
  # offers none): a virtual pointer device gives it one, and swaymsg's pointer commands reach
  # the windows under sway's cursor.
  sleep 1000 | app/huebench-virtual-pointer >pointer.log 2>&1 &
  poll 10 grep -q '^ready' pointer.log || fail "no virtual pointer: $(log pointer.log)"
  poll 5 bash -c 'swaymsg -t get_seats | grep -q "\"capabilities\": [1-9]"' ||
    fail "the seat has no pointer: $(swaymsg -t get_seats)"

  # xdg-desktop-portal-wlr quits without a pipewire daemon on the bus.
  pipewire >pipewire.log 2>&1 &
  poll 10 test -S "$XDG_RUNTIME_DIR/pipewire-0" || fail "pipewire did not start: $(log pipewire.log)"
  # The portal's back ends are started by the bus when first called: they need the display.
  dbus-update-activation-environment WAYLAND_DISPLAY SWAYSOCK XDG_CURRENT_DESKTOP XDG_SESSION_TYPE ||
    fail "cannot pass the display to the session bus"
  /usr/libexec/xdg-desktop-portal-wlr -l DEBUG >portal-wlr.log 2>&1 &
  /usr/libexec/xdg-desktop-portal -v >portal.log 2>&1 &
  has_screenshot() {
    gdbus introspect --session -d org.freedesktop.portal.Desktop -o /org/freedesktop/portal/desktop 2>/dev/null |
      grep -q 'interface org.freedesktop.portal.Screenshot'
  }
  poll 30 has_screenshot || fail "the portal offers no Screenshot: $(log portal.log portal-wlr.log)"

  export QT_QPA_PLATFORM=wayland HUEBENCH_TRACE_CAPTURE=1 HUEBENCH_TRACE_PICK=1
  unset HUEBENCH_PLATFORM DISPLAY
  app/huebench --capture screen >stdout 2>stderr &
  # The first call starts the portal, which can take a while on a loaded machine.
  poll 40 grep -q '^capture:' stderr || fail "no screenshot arrived: $(log stderr portal.log portal-wlr.log)"
  grep -q 'Wayland session: screenshots and picks go through the desktop portal' stderr ||
    fail "the portal backend was not chosen: $(log stderr)"
  line=$(grep '^capture:' stderr | tail -n 1)
  [ "$line" = "capture: $size alpha=0 center=FF123456 corner=FF123456" ] ||
    fail "the screenshot: '$line' (output $size)"

  # A pick over the frozen screen, with sway's own pointer.
  timeout 20 app/huebench --pick >second.out 2>&1 || fail "the handing-over start failed: $(log second.out)"
  frozen_up() { swaymsg -t get_tree | grep -q '"name": "Huebench frozen screen"'; }
  poll 20 frozen_up || fail "no frozen screen came up: $(log stderr)"
  w=${size%x*} h=${size#*x}
  swaymsg seat - cursor set $((w / 2)) $((h / 2)) >/dev/null || fail "swaymsg cannot move the pointer"
  sleep 0.2
  swaymsg seat - cursor set $((w / 3)) $((h / 3)) >/dev/null
  swaymsg seat - cursor press button1 >/dev/null
  swaymsg seat - cursor release button1 >/dev/null
  poll 10 grep -q '^pick: ' stderr ||
    fail "the click on the frozen screen did not end the pick: $(log stderr; swaymsg -t get_tree)"
  line=$(grep '^pick: ' stderr | tail -n 1)
  [[ $line == "pick: taken color=#123456 fields=210,79,34,18,52,86 box=#123456 tab=0" ]] ||
    fail "after the pick: '$line'"
  poll 10 bash -c '! swaymsg -t get_tree | grep -q "\"name\": \"Huebench frozen screen\""' ||
    fail "the frozen screen stayed up"
  echo "PASS $name"
  exit 0
fi

# ---- outside: prepare, then run the session ----
: "${HUEBENCH_BIN:?HUEBENCH_BIN must name the folder of the built binaries}"
for tool in sway swaymsg grim pipewire gdbus dbus-run-session dbus-update-activation-environment setpriv unshare; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
done
for f in /usr/libexec/xdg-desktop-portal /usr/libexec/xdg-desktop-portal-wlr /usr/libexec/xdg-desktop-portal-gtk; do
  [ -x "$f" ] || fail "$f is missing (scripts/setup installs it)"
done
qtplugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
compgen -G "$qtplugins/platforms/libqwayland-*.so" >/dev/null || fail "Qt's Wayland plugin is missing (qt6-wayland)"

root=$(id -u)
if [ "$root" -eq 0 ]; then
  # The portal writes its screenshot to a fixed /tmp/out.png: the session gets a /tmp of its own,
  # so the work folder lives elsewhere.
  work=$(mktemp -d /var/tmp/huebench-sway.XXXXXX) || fail "no work folder"
else
  work=$(mktemp -d) || fail "no work folder"
  [ ! -e /tmp/out.png ] || [ -O /tmp/out.png ] ||
    skip "/tmp/out.png (where xdg-desktop-portal-wlr writes screenshots) belongs to another user"
fi
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir -m 700 "$work/run" "$work/home"
mkdir "$work/app"
# The build folder may not be readable by the session's user: it runs a copy.
cp "$HUEBENCH_BIN/huebench" "$work/app/" || fail "no huebench in $HUEBENCH_BIN"
cp "$HUEBENCH_BIN/huebench-virtual-pointer" "$work/app/" ||
  fail "no huebench-virtual-pointer in $HUEBENCH_BIN (it needs libwayland-dev, which scripts/setup installs)"
[ -d "$HUEBENCH_BIN/lang" ] && cp -r "$HUEBENCH_BIN/lang" "$work/app/"
cat >"$work/sway.config" <<'EOF'
output HEADLESS-1 bg #123456 solid_color
# The main window (and its dialogs) go to a workspace nobody looks at, so the screenshots show
# only the background; the frozen screen opens on the visible one.
for_window [title="^Huebench$"] move container to workspace 2
focus_on_window_activation none
EOF
cp "$0" "$work/session.sh"

if [ "$root" -eq 0 ]; then
  chmod -R a+rX "$work"
  chmod 700 "$work/run" "$work/home"
  chown -R 65534:65534 "$work"
  unshare --pid --fork --kill-child --mount-proc --propagation private \
    bash -c 'mount -t tmpfs -o mode=1777 tmpfs /tmp &&
             exec setpriv --reuid=65534 --regid=65534 --clear-groups \
               env -i PATH=/usr/bin:/bin TERM=dumb LANG=C.UTF-8 HOME="$1/home" XDG_RUNTIME_DIR="$1/run" \
                 dbus-run-session -- bash "$1/session.sh" --inner "$1"' _ "$work" 2>"$work/session.log"
  status=$?
else
  setsid env -i PATH=/usr/bin:/bin TERM=dumb LANG=C.UTF-8 HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
    dbus-run-session -- bash "$work/session.sh" --inner "$work" 2>"$work/session.log" &
  session=$!
  wait $session
  status=$?
  kill -- -"$session" 2>/dev/null
fi
# The bus and the portals talk a lot on standard error: shown only when something went wrong.
[ "$status" = 0 ] || [ "$status" = 77 ] || { echo "--- the session's messages"; tail -n 30 "$work/session.log"; }
exit $status
