#!/usr/bin/env bash
# Smoke test: starts the real program on a virtual X display with the simulated generator, waits
# for the main window, takes a screenshot, closes the window as a user would (window manager close
# request), answers the quit question with Enter and checks an orderly end and zempra.ini.
#
# Usage: smoke.sh <bin directory>
# SMOKE_SHOT_DIR: where the screenshot goes (default: a fresh temporary directory, kept).
# SMOKE_RUNNER: a command the program runs under (e.g. "valgrind --error-exitcode=3"); the waits
# grow with it.
# The program runs from a temporary copy of its files, so zempra.ini is written there.
set -u

TITLE="ZEMPRA version 2.0"
QUIT_TITLE="Quit"            # title of the quit question on a first start (English)
START_WAIT=60                # seconds for the main window to appear
STEP_WAIT=20                 # seconds for the question to appear and for the program to end
if [ -n "${SMOKE_RUNNER:-}" ]; then
    START_WAIT=300
    STEP_WAIT=120
fi

fail() { echo "smoke: FAIL: $*" >&2; exit 1; }

# Re-run inside xvfb-run, which finds a free display and sets up its authority file.
if [ -z "${SMOKE_IN_XVFB:-}" ]; then
    [ $# -eq 1 ] || fail "usage: $0 <bin directory>"
    command -v xvfb-run >/dev/null || fail "xvfb-run not found (scripts/setup.sh installs xvfb)"
    export SMOKE_IN_XVFB=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" "$@"
fi

BIN=$(cd "$1" 2>/dev/null && pwd) || fail "bin directory '$1' not found"
for tool in openbox wmctrl xdotool import convert; do
    command -v "$tool" >/dev/null || fail "$tool not found (run scripts/setup.sh)"
done
[ -x "$BIN/zempra" ] || fail "$BIN/zempra not found or not executable"
[ -f "$BIN/zempra.uir" ] || fail "$BIN/zempra.uir not found"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/zempra-smoke.XXXXXX") || fail "cannot create a temporary directory"
SHOTS=${SMOKE_SHOT_DIR:-$WORK}
mkdir -p "$SHOTS" || fail "cannot create $SHOTS"
APP=$WORK/app
mkdir -p "$APP"
cp -a "$BIN/zempra" "$BIN/zempra.uir" "$APP/" || fail "cannot copy the program"
for d in toolbar help; do
    [ -d "$BIN/$d" ] && cp -a "$BIN/$d" "$APP/"
done

APP_PID=""
WM_PID=""
cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
    rm -rf "$APP"
}
trap cleanup EXIT

shot() { import -window root "$SHOTS/$1" 2>/dev/null; }
alive() { kill -0 "$APP_PID" 2>/dev/null; }
app_log() { echo "--- program output:" >&2; tail -n 40 "$WORK/zempra.log" >&2; }

# A window manager turns a close request into the WM_DELETE_WINDOW message Qt answers with a close
# event; with a bare X server nothing would close the window.
# Under load the display may take a moment to accept clients: wait for it, and start the window
# manager again when it could not connect.
for _ in $(seq 1 100); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.2
done
for _ in 1 2 3; do
    openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
    WM_PID=$!
    for _ in $(seq 1 50); do
        wmctrl -m >/dev/null 2>&1 && break 2
        kill -0 "$WM_PID" 2>/dev/null || break
        sleep 0.2
    done
    kill "$WM_PID" 2>/dev/null
    wait "$WM_PID" 2>/dev/null
done
if ! wmctrl -m >/dev/null 2>&1; then
    cat "$WORK/openbox.log" >&2
    fail "the window manager did not start"
fi

# Leak reports from the toolkit's own libraries would turn a clean exit into a failure in a
# sanitizer build; the unit tests cover the program's own memory.
case "${ASAN_OPTIONS:-}" in
    *detect_leaks*) ;;
    *) export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" ;;
esac

cd "$APP" || fail "cannot enter $APP"

# Starts the program and waits for its main window (WIN).
start_app() {
    # shellcheck disable=SC2086
    QT_QPA_PLATFORM=xcb ZEMPRA_VISA_SIM=RQ7320 ${SMOKE_RUNNER:-} ./zempra >"$WORK/zempra.log" 2>&1 &
    APP_PID=$!
    WIN=""
    for _ in $(seq 1 $((START_WAIT * 5))); do
        alive || { app_log; fail "the program ended before its main window appeared"; }
        WIN=$(xdotool search --onlyvisible --name "^${TITLE}\$" 2>/dev/null | head -n 1)
        [ -n "$WIN" ] && break
        sleep 0.2
    done
    [ -n "$WIN" ] || { shot smoke-fail.png; app_log; fail "no window titled '$TITLE' within ${START_WAIT}s"; }
}

# Waits for the quit question, answers it with Enter (Yes) and checks an end with status 0.
answer_quit() {
    local ask=""
    for _ in $(seq 1 $((STEP_WAIT * 5))); do
        alive || { app_log; fail "the program ended without asking the quit question"; }
        ask=$(xdotool search --onlyvisible --name "^${QUIT_TITLE}\$" 2>/dev/null | head -n 1)
        [ -n "$ask" ] && break
        sleep 0.2
    done
    [ -n "$ask" ] || { shot smoke-fail.png; app_log; fail "no quit question titled '$QUIT_TITLE' within ${STEP_WAIT}s"; }
    shot "smoke-question-$1.png"
    xdotool windowactivate --sync "$ask" 2>/dev/null
    xdotool key --clearmodifiers Return
    for _ in $(seq 1 $((STEP_WAIT * 5))); do
        alive || break
        sleep 0.2
    done
    if alive; then
        shot smoke-fail.png
        app_log
        fail "the program still runs ${STEP_WAIT}s after the quit question was answered ($1)"
    fi
    wait "$APP_PID"
    local rc=$?
    APP_PID=""
    [ "$rc" -eq 0 ] || { app_log; fail "the program ended with status $rc ($1)"; }
}

start_app

sleep 1   # let the splash go and the window paint
shot smoke.png
[ -s "$SHOTS/smoke.png" ] || fail "no screenshot written to $SHOTS/smoke.png"
COLOURS=$(convert "$SHOTS/smoke.png" -format %k info: 2>/dev/null)
[ "${COLOURS:-0}" -ge 16 ] || fail "the screenshot looks empty (${COLOURS:-0} colours)"
echo "smoke: main window shown, screenshot $SHOTS/smoke.png"

# Close the window as a user would and answer the question with Enter (the Yes button).
wmctrl -i -c "$WIN" || fail "wmctrl could not ask the window to close"
answer_quit close
# A first start writes the default settings; the quit with the option unticked keeps them.
INI=$APP/zempra.ini
[ -f "$INI" ] || fail "zempra.ini was not written"
mapfile -t LINES <"$INI"
[ "${LINES[0]:-}" = "0" ] && [ "${LINES[1]:-}" = "1" ] && [ "${LINES[3]:-}" = "***" ] \
    || { cat "$INI" >&2; fail "zempra.ini does not hold the first-start settings (0, 1, ..., ***)"; }

echo "smoke: quit in order (status 0), zempra.ini written"

# Again: connect and disconnect with the toolbar button (the button is rebuilt by its own click),
# then quit from the File menu with the keyboard: Alt+F, x (Exit), Enter.
start_app
sleep 1
CONNECT_X=376   # the connection button, in the main window's client coordinates
CONNECT_Y=34
# Counts the pixels of a colour around the connection button.
button_pixels() {
    local ox oy
    ox=$(xwininfo -id "$WIN" | awk '/Absolute upper-left X/ {print $4}')
    oy=$(xwininfo -id "$WIN" | awk '/Absolute upper-left Y/ {print $4}')
    shot smoke-button.png
    convert "$SHOTS/smoke-button.png" -crop "30x30+$((ox + CONNECT_X - 15))+$((oy + CONNECT_Y - 15))" txt:- 2>/dev/null \
        | grep -ci "$1"
}
press_connect() {
    xdotool mousemove --window "$WIN" "$CONNECT_X" "$CONNECT_Y" click 1
    for _ in $(seq 1 $((STEP_WAIT * 5))); do
        [ "$(button_pixels "$1")" -ge 20 ] && return 0
        alive || { app_log; fail "the program ended after a press of the connection button"; }
        sleep 0.2
    done
    shot smoke-fail.png
    app_log
    fail "the connection button did not turn $2 after a press"
}
[ "$(button_pixels '#C81E1E')" -ge 20 ] || { shot smoke-fail.png; fail "no disconnected (red) connection button at its place"; }
press_connect '#149628' green
shot smoke-connected.png
press_connect '#C81E1E' red
echo "smoke: connected and disconnected with the toolbar button"
xdotool windowactivate --sync "$WIN" 2>/dev/null
xdotool key --clearmodifiers alt+f
sleep 0.5
xdotool key --clearmodifiers x
answer_quit file-exit
echo "smoke: File > Exit quit in order (status 0)"
