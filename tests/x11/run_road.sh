#!/usr/bin/env bash
# Runs one road of the real-input GUI suite:  run_road.sh tests/x11/roads/NAME.sh
#
# Starts Xvfb, openbox, a demo raz-testhost on loopback, a demo data root and the
# real `raz` (X11, accessibility on, its own session bus), sources the road, checks
# that raz still runs at the end, and stops everything it started by process id.
# Exit 77 (ctest: skipped) when Xvfb, openbox or xdotool is missing.
# Environment: RAZ_BUILD_DIR (default ./build), X11_SIZE (default 1366x768; a road
# may ask for another with a line "# x11-size: WxH"; "# x11-sane: test" gives it
# SANE's test scanner), X11_OUT (default
# $RAZ_BUILD_DIR/x11/NAME: screenshots, logs, the data root).
set -u
road=${1:?usage: run_road.sh ROAD.sh}
for t in Xvfb openbox xdotool import; do
    command -v "$t" >/dev/null || { echo "x11: $t is not installed, road skipped" >&2; exit 77; }
done
if [ -z "${X11_IN_DBUS:-}" ] && command -v dbus-run-session >/dev/null; then
    X11_IN_DBUS=1 exec dbus-run-session -- bash "$0" "$@"
fi

X11_HERE=$(cd "$(dirname "$0")" && pwd)
road=$(cd "$(dirname "$road")" && pwd)/$(basename "$road")
name=$(basename "$road" .sh)
build=${RAZ_BUILD_DIR:-$(pwd)/build}
[ -x "$build/bin/raz" ] || { echo "x11: no $build/bin/raz (build first)" >&2; exit 1; }
X11_OUT=${X11_OUT:-$build/x11/$name}
rm -rf "$X11_OUT"; mkdir -p "$X11_OUT/host"
size=$(sed -n 's/^# x11-size: *\([0-9]*x[0-9]*\).*/\1/p' "$road" | head -n1)
size=${size:-${X11_SIZE:-1366x768}}
X11_MAIN_TITLE=${X11_MAIN_TITLE:-'^MOX Indiana RAZ'}
unset QT_QPA_PLATFORM
. "$X11_HERE/x11_lib.sh"

XVFB_PID= WM_PID= HOST_PID= RAZ_PID=
cleanup() {
    for p in $RAZ_PID $HOST_PID $WM_PID $XVFB_PID; do kill "$p" 2>/dev/null; done
    for p in $RAZ_PID $HOST_PID $WM_PID $XVFB_PID; do wait "$p" 2>/dev/null; done
}
trap cleanup EXIT

# X server on a free display (Xvfb picks it and writes its number to fd 3).
exec 3>"$X11_OUT/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp >"$X11_OUT/xvfb.log" 2>&1 & XVFB_PID=$!
exec 3>&-
poll 10 test -s "$X11_OUT/display" || fail "Xvfb did not start: $(cat "$X11_OUT/xvfb.log")"
export DISPLAY=":$(head -n1 "$X11_OUT/display")"
openbox >"$X11_OUT/openbox.log" 2>&1 & WM_PID=$!
poll 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window' || x11_note "openbox is slow to start"

"$build/bin/raz-testhost" serve --data "$X11_OUT/host" --address 127.0.0.1 --port 0 --demo \
    >"$X11_OUT/host.out" 2>"$X11_OUT/host.err" </dev/null & HOST_PID=$!
poll 20 grep -q '^listening ' "$X11_OUT/host.out" || fail "the test host did not start: $(cat "$X11_OUT/host.err")"
HOST_PORT=$(grep -m1 '^listening ' "$X11_OUT/host.out" | sed 's/.*://')
"$build/bin/raz-cli" demo --data-root "$X11_OUT/data" --port "$HOST_PORT" \
    --certificate "$X11_OUT/host/certificate.pem" >"$X11_OUT/demo.out" 2>&1 </dev/null \
    || fail "raz-cli demo failed: $(cat "$X11_OUT/demo.out")"

# A road with the line "# x11-sane: test" scans from SANE's own test backend
# (a private configuration naming only it; a letter-size grid, 10 sheets in its feeder).
if grep -q '^# x11-sane: test' "$road"; then
    export SANE_CONFIG_DIR="$X11_HERE/../support/sane-test"
fi

QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 \
    "$build/bin/raz" --data-root "$X11_OUT/data" >"$X11_OUT/raz.out" 2>"$X11_OUT/raz.err" </dev/null & RAZ_PID=$!

x11_note "road $name on $DISPLAY ($size), host 127.0.0.1:$HOST_PORT, output $X11_OUT"
. "$road"
assert_alive
shot "end" >/dev/null
x11_note "road $name passed"
