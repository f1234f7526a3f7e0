# The real-input GUI suite's helpers, sourced by run_road.sh before a road.
#
# A road is a small bash script in tests/x11/roads/ that drives the real `raz`
# under Xvfb + openbox with real key events (xdotool) and reads what a person
# sees: window titles (xdotool) and the texts of controls (AT-SPI through
# atspi_dump.py). Every helper waits by polling with a time limit, never by a
# fixed pause, and a failing helper ends the road with a screenshot and the
# program's last words in $X11_OUT. See docs/testing.md.

X11_WAIT=${X11_WAIT:-30}        # seconds any single wait may take
X11_KEY_DELAY=${X11_KEY_DELAY:-25}

x11_note() { printf '[%s] %s\n' "$(date +%T)" "$*" >&2; }

# fail MESSAGE: screenshot, window list, the program's stderr, and exit 1.
fail() {
    x11_note "FAIL: $*"
    shot "failure" >/dev/null 2>&1 || true
    x11_note "windows: $(windows | tr '\n' '|')"
    if [ -n "${RAZ_PID:-}" ] && ! kill -0 "$RAZ_PID" 2>/dev/null; then
        wait "$RAZ_PID" 2>/dev/null; x11_note "raz is not running (exit status $?)"
    fi
    if [ -n "${WM_PID:-}" ] && ! kill -0 "$WM_PID" 2>/dev/null; then
        wait "$WM_PID" 2>/dev/null; x11_note "openbox is not running (exit status $?)"
    fi
    [ -s "$X11_OUT/openbox.log" ] && { x11_note "openbox log:"; tail -n 10 "$X11_OUT/openbox.log" >&2; }
    x11_note "focus: $(xdotool getwindowfocus getwindowname 2>&1 | head -n1)"
    if [ -n "${RAZ_PID:-}" ] && command -v gdb >/dev/null; then
        timeout 30 gdb -p "$RAZ_PID" -batch -ex 'thread apply 1 bt 25' >"$X11_OUT/raz-stack.txt" 2>&1
        x11_note "raz main thread:"; grep -E '^#' "$X11_OUT/raz-stack.txt" | head -n 25 >&2
    fi
    x11_note "raz stderr (last lines):"; tail -n 20 "$X11_OUT/raz.err" >&2 2>/dev/null || true
    x11_note "screenshot and logs: $X11_OUT"
    exit 1
}

# The titles of the visible top-level windows, one a line.
windows() {
    xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | grep -v '^Qt Selection' | sort -u
}

# The window manager's active window; without one (openbox gone), the window
# that has the X input focus.
active_title() { xdotool getactivewindow getwindowname 2>/dev/null || xdotool getwindowfocus getwindowname 2>/dev/null; }

# poll SECONDS COMMAND...: run COMMAND every 0.1 s until it succeeds or time runs out.
poll() {
    local limit=$1; shift
    local end=$(( $(date +%s%N) + limit * 1000000000 ))
    while :; do
        "$@" >/dev/null 2>&1 && return 0
        [ "$(date +%s%N)" -ge "$end" ] && return 1
        sleep 0.1
    done
}

_has_window() { windows | grep -Eq -- "$1"; }
_active_is() { active_title | grep -Eq -- "$1"; }

# wait_window REGEX: a visible window whose title matches REGEX exists.
wait_window() { poll "${2:-$X11_WAIT}" _has_window "$1" || fail "no window titled /$1/"; assert_alive; }
# wait_gone REGEX: no visible window whose title matches REGEX.
wait_gone() { poll "${2:-$X11_WAIT}" _not_window "$1" || fail "window /$1/ is still shown"; assert_alive; }
_not_window() { ! _has_window "$1"; }
# wait_active REGEX: the window with the keyboard focus has a title matching REGEX.
# When the window manager has gone, it is started again (noted) and the window is
# activated once more, as a person would click it.
wait_active() {
    local limit=${2:-$X11_WAIT} again=5
    poll "$limit" _active_or_no_wm "$1" && again=$limit
    if wm_revive; then
        _activate "$1"
        again=$limit
    fi
    # Polled again: the focus may pass through no window for a moment as a
    # dialog closes, just after the first poll saw the right one.
    poll "$again" _active_is "$1" && { assert_alive; return 0; }
    fail "the active window is '$(active_title)', not /$1/"
}
_active_or_no_wm() { _active_is "$1" || { [ -n "${WM_PID:-}" ] && ! kill -0 "$WM_PID" 2>/dev/null; }; }
_activate() {
    local id
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
    [ -n "$id" ] || return 1
    xdotool windowactivate "$id" windowfocus "$id" >/dev/null 2>&1 || true
}
# wm_revive: true when openbox had ended and has been started again.
wm_revive() {
    [ -n "${WM_PID:-}" ] && ! kill -0 "$WM_PID" 2>/dev/null || return 1
    wait "$WM_PID" 2>/dev/null; x11_note "openbox had ended (exit status $?): started again"
    openbox >>"$X11_OUT/openbox.log" 2>&1 & WM_PID=$!
    poll 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window'
    return 0
}

# key KEY...: real key presses to the focused window (xdotool key names: Tab, Escape, alt+n, ctrl+s ...).
key() { assert_alive; xdotool key --delay "$X11_KEY_DELAY" "$@"; }
# type TEXT: real typing into the focused control.
type_text() { assert_alive; xdotool type --delay "$X11_KEY_DELAY" -- "$*"; }

# assert_alive: the program still runs.
assert_alive() {
    [ -n "${RAZ_PID:-}" ] && kill -0 "$RAZ_PID" 2>/dev/null && return 0
    RAZ_PID_DEAD=1
    local pid=${RAZ_PID:-}; RAZ_PID=
    wait "$pid" 2>/dev/null; local rc=$?
    x11_note "raz ended (exit status $rc)"
    RAZ_PID=$pid fail "raz is not running"
}

# shot NAME: screenshot of the whole screen into $X11_OUT/NAME.png.
shot() { import -window root "$X11_OUT/$1.png" && echo "$X11_OUT/$1.png"; }

# texts [WINDOW-REGEX]: every text a person can read in raz's windows (AT-SPI), one a line:
#   <window title> | <role> | <name> | <text>
texts() { /usr/bin/python3 "$X11_HERE/atspi_dump.py" "${1:-}" 2>>"$X11_OUT/atspi.err"; }

_texts_match() { texts "$2" | grep -Eq -- "$1"; }
# expect_text REGEX [WINDOW-REGEX]: some readable text of the window matches REGEX (waits for it).
expect_text() {
    poll "${3:-$X11_WAIT}" _texts_match "$1" "${2:-}" && return 0
    texts "${2:-}" >"$X11_OUT/texts-at-failure.txt" 2>&1
    fail "no text /$1/ in window /${2:-any}/ (what was readable: $X11_OUT/texts-at-failure.txt)"
}
# refuse_text REGEX [WINDOW-REGEX]: no readable text matches REGEX right now.
refuse_text() {
    if _texts_match "$1" "${2:-}"; then
        texts "${2:-}" >"$X11_OUT/texts-at-failure.txt" 2>&1
        fail "text /$1/ is shown in window /${2:-any}/"
    fi
}

# login [USER [PASSWORD]]: sign on at the login dialog and answer the first-run verification.
login() {
    login_submit "$@"
    poll "$X11_WAIT" _signed_on || fail "sign-on did not finish"
    answer_verification
    wait_main
}
# answer_verification: the first sign-on's "Verification Method" question, when it shows.
answer_verification() {
    if _has_window 'Verification Method'; then
        wait_active 'Verification Method'
        key alt+a; type_text clerk@example.org; key Return
        wait_gone 'Verification Method'
    fi
}
# login_submit [USER [PASSWORD]]: the login dialog filled in and sent; nothing awaited.
login_submit() {
    local user=${1:-CLERK1} pw=${2:-train1}
    wait_window 'Login|Sign'
    # After the splash the window manager sometimes focuses nothing at all; a
    # person then clicks the dialog. The road gives it the focus the same way.
    local tries=0 id
    while ! poll 5 _active_is 'Login|Sign' && [ $tries -lt 5 ]; do
        tries=$((tries + 1))
        x11_note "nothing had the focus: the login window is clicked ($tries)"
        wm_revive || true
        id=$(xdotool search --onlyvisible --name 'Login|Sign' 2>/dev/null | head -n1)
        [ -n "$id" ] || continue
        xdotool windowactivate "$id" windowfocus "$id" >/dev/null 2>&1 || true
        xdotool mousemove --window "$id" 20 10 click 1 >/dev/null 2>&1 || true
    done
    wait_active 'Login|Sign'
    type_text "$user"; key Tab Tab; type_text "$pw"; key Return
}
_signed_on() { _has_window 'Verification Method' || _main_ready; }
_main_ready() { ! _has_window 'Login' && _active_is "$X11_MAIN_TITLE"; }
wait_main() { wait_active "$X11_MAIN_TITLE"; }

# completed_registration CONTROL: a new-issue registration keyed by raz-cli and
# sent to the demo host (completed there) before the program signs on.
completed_registration() {
    "$build/bin/raz-cli" regt new --data-root "$X11_OUT/data" --control "$1" --type N OwnNames=1 Own1FirstName=JANE \
        Own1LastName=DOE Own1Type=I Own1Character=123456789 OwnAddress1="100 N SENATE AVE" OwnCity=INDIANAPOLIS \
        OwnState=IN OwnZIP=46204 OwnCounty=49 VehicleStatus=N Cost=25000 NotaryDate="$(date -d yesterday +%Y-%m-%d)" \
        VehType=PA VehMake=NISSAN VehBody=4D VehYear=2018 VehVIN=1N4AL3AP3JC231456 PrevVehGrossWeight=PAS \
        RepDecal=26000 >"$X11_OUT/regt.out" 2>&1 </dev/null
    echo train1 | "$build/bin/raz-cli" send --data-root "$X11_OUT/data" --cmf DEMO01 --user CLERK1 --control "$1" \
        >"$X11_OUT/send.out" 2>&1 || fail "raz-cli send: $(cat "$X11_OUT/send.out")"
}

# host_stop / host_start: take the demo host away and bring it back on the same port.
host_stop() { kill "$HOST_PID" 2>/dev/null; wait "$HOST_PID" 2>/dev/null; HOST_PID=; }
# host_setting NAME VALUE: changes a setting of the running demo host (a drill, see docs/host-protocol.md).
host_setting() { "$build/bin/raz-testhost" setting set "$1" "$2" --data "$X11_OUT/host" >/dev/null </dev/null || fail "host setting $1"; }
