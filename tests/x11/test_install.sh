#!/usr/bin/env bash
# The installed program: `cmake --install` into a private DESTDIR lays out exactly the freedesktop
# files, which validate; the installed commands run and agree on the version; and an installed copy
# keeps its settings in the per-user store, never beside its executable.
# Without a tray, closing the window ends the program, which then writes its position.
export HUEBENCH_NO_TRAY=1
source "$(dirname "$0")/lib.sh"

build=$(cd "$HUEBENCH_BIN/.." && pwd)
root=$X11_WORK/root
app_id=org.huebench.Huebench
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
module_dir=$(sed -n 's/^HUEBENCH_CLI_QT_MODULE_DIR:INTERNAL=//p' "$build/CMakeCache.txt")
[ -n "$module_dir" ] || fail "no module folder of the command in $build/CMakeCache.txt"

DESTDIR=$root cmake --install "$build" --prefix /usr >"$X11_WORK/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$X11_WORK/install.log")"

# ---- the layout: these files and nothing else
expected=(
  usr/bin/huebench
  usr/bin/huebench-cli
  "usr/$module_dir/huebench-cli-qt.so"
  usr/share/applications/$app_id.desktop
  usr/share/metainfo/$app_id.metainfo.xml
  usr/share/huebench/installed.dat
  usr/share/man/man1/huebench.1.gz
  usr/share/man/man1/huebench-cli.1.gz
  usr/share/doc/huebench/copyright
  usr/share/doc/huebench/changelog.gz
)
sizes=(16 22 24 32 48 64 128 256)
for s in "${sizes[@]}"; do expected+=("usr/share/icons/hicolor/${s}x$s/apps/huebench.png"); done
for f in "$HUEBENCH_BIN"/lang/huebench*.lang; do
  [ -e "$f" ] && expected+=("usr/share/huebench/lang/$(basename "$f")")
done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort) \
  >"$X11_WORK/layout.diff" || fail "installed files differ from the layout (< missing, > extra): $(cat "$X11_WORK/layout.diff")"

for s in "${sizes[@]}"; do
  got=$(identify -format '%wx%h' "$root/usr/share/icons/hicolor/${s}x$s/apps/huebench.png" 2>&1)
  [ "$got" = "${s}x$s" ] || fail "the ${s}x$s icon is $got"
done

# ---- the metadata validates and points at what is installed
desktop=$root/usr/share/applications/$app_id.desktop
desktop-file-validate "$desktop" >"$X11_WORK/validate.log" 2>&1 || fail "desktop-file-validate: $(cat "$X11_WORK/validate.log")"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" >"$X11_WORK/validate.log" 2>&1 ||
  fail "appstreamcli validate: $(cat "$X11_WORK/validate.log")"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$app_id.metainfo.xml" || fail "the AppStream release is not $version"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Exec | cut -d' ' -f1)" = huebench ] || fail "Exec= does not start huebench: $(entry Exec)"
[ "$(entry Icon)" = huebench ] || fail "Icon= is $(entry Icon)"
entry Categories | grep -q '^Graphics;Utility;' || fail "Categories= is $(entry Categories)"
entry Keywords | grep -q 'screenshot' || fail "Keywords= lacks screenshot: $(entry Keywords)"
for page in huebench huebench-cli; do
  man_page=$root/usr/share/man/man1/$page.1.gz
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man_page" >"$X11_WORK/man.out" 2>"$X11_WORK/man.err" ||
    fail "man cannot show $page.1"
  [ ! -s "$X11_WORK/man.err" ] || fail "$page.1: $(cat "$X11_WORK/man.err")"
  grep -q "Huebench $version" "$X11_WORK/man.out" || fail "$page.1 does not name version $version"
done

# ---- the installed commands
export XDG_CONFIG_HOME=$X11_WORK/config HOME=$X11_WORK/home
mkdir -p "$HOME"
[ "$("$root/usr/bin/huebench-cli" --version)" = "huebench-cli $version" ] || fail "huebench-cli --version: $("$root/usr/bin/huebench-cli" --version 2>&1)"
[ "$(env -u DISPLAY "$root/usr/bin/huebench" --version)" = "huebench $version" ] ||
  fail "huebench --version: $(env -u DISPLAY "$root/usr/bin/huebench" --version 2>&1)"
"$root/usr/bin/huebench-cli" color red >"$X11_WORK/color.out" 2>&1 || fail "huebench-cli color red failed: $(cat "$X11_WORK/color.out")"
head -n 1 "$X11_WORK/color.out" | grep -qx '#FF0000' || fail "huebench-cli color red printed: $(cat "$X11_WORK/color.out")"

# ---- the installed program keeps its settings per user
"$root/usr/bin/huebench" >"$X11_WORK/stdout" 2>"$X11_WORK/stderr" &
pid=$!
HUEBENCH_PIDS+=("$pid")
wid=$(wait_window '^Huebench$') || fail "the installed program showed no window: $(cat "$X11_WORK/stderr")"
wm_class=$(xprop -id "$wid" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')
[ "$wm_class" = "$(entry StartupWMClass)" ] || fail "StartupWMClass=$(entry StartupWMClass) but the window's class is $wm_class"
xdotool windowactivate --sync "$wid" 2>/dev/null
xdotool key --clearmodifiers alt+F4
for ((i = 0; i < 100; i++)); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
! kill -0 "$pid" 2>/dev/null || fail "closing the window did not end the program"
ini=$XDG_CONFIG_HOME/huebench/huebench.ini
grep -q '^Left=' "$ini" 2>/dev/null || fail "no position in the per-user store $ini"
beside=$(find "$root" -name '*.ini')
[ -z "$beside" ] || fail "settings were written into the install: $beside"
pass
