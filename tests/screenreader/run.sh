#!/usr/bin/env bash
# Runs one screen reader check against the real window on a private desktop of its own: an X
# server, a session bus and the accessibility bus, none shared with the user's session.
#   run.sh CHECK PROGRAM DATA_DIR
# CHECK is a Python script beside this one; it starts PROGRAM in a folder of list files copied
# from DATA_DIR, and Orca if it needs it. Skips (77) only when a tool it needs is missing or no
# X server can start; scripts/setup.sh installs them all.
set -euo pipefail
readonly SKIPPED=77
here=$(cd "$(dirname "$0")" && pwd)
check=$1 program=$2 data=$3

skip()
{
    echo "SKIP: $*"
    exit $SKIPPED
}

bus_launcher=/usr/libexec/at-spi-bus-launcher
for tool in Xvfb flock dbus-daemon dbus-send xdotool /usr/bin/python3; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (scripts/setup.sh installs it)"
done
[[ -x $bus_launcher ]] || skip "at-spi2-core is not installed (scripts/setup.sh installs it)"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
    skip "python3-pyatspi is not installed (scripts/setup.sh installs it)"

work=$(mktemp -d)
pids=()
cleanup()
{
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    if [[ -f $work/bus.pid ]]; then
        kill "$(cat "$work/bus.pid")" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Waits up to five seconds for a file to have content.
await_file()
{
    local tries
    for ((tries = 0; tries < 50; tries++)); do
        [[ -s $1 ]] && return 0
        sleep 0.1
    done
    return 1
}

mkdir -p "$work/runtime" "$work/home" "$work/lists"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
export XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
unset WAYLAND_DISPLAY SESSION_MANAGER XAUTHORITY

# X servers started at the same moment race each other for the first free display. So the
# servers of concurrent checks start one at a time, and a display is used only once it answers.
# -noreset: by default the server resets when its last client leaves, as the check of its answer
# and the accessibility bus launcher do, and a program that connects during the reset is refused.
start_x_server()
{
    local attempt tries pid
    exec 9>"${TMPDIR:-/tmp}/vialwright-x-server.lock"
    flock 9
    for ((attempt = 1; attempt <= 3; attempt++)); do
        rm -f "$work/display"
        Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 9>&- \
            >"$work/xvfb.log" 2>&1 &
        pid=$!
        pids+=("$pid")
        if ! await_file "$work/display"; then
            skip "no X server could start: $(tail -n 3 "$work/xvfb.log")"
        fi
        DISPLAY=:$(cat "$work/display")
        export DISPLAY
        for ((tries = 0; tries < 50; tries++)); do
            if xdotool getdisplaygeometry >/dev/null 2>&1; then
                exec 9>&-
                return 0
            fi
            sleep 0.1
        done
        echo "the X server on $DISPLAY does not answer (attempt $attempt): $(tail -n 5 "$work/xvfb.log")"
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    exec 9>&-
    echo "FAIL: no X server answered in three attempts"
    exit 1
}
start_x_server

dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 \
    3>"$work/bus.address" 4>"$work/bus.pid" 2>"$work/bus.log" ||
    skip "no session bus could start: $(cat "$work/bus.log")"
await_file "$work/bus.address" || skip "the session bus gave no address"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus.address")
export DBUS_SESSION_BUS_ADDRESS
"$bus_launcher" --launch-immediately >"$work/a11y-bus.log" 2>&1 &
pids+=($!)
a11y_bus_up=false
for ((tries = 0; tries < 50; tries++)); do
    if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null 2>&1; then
        a11y_bus_up=true
        break
    fi
    sleep 0.1
done
$a11y_bus_up || skip "the accessibility bus did not start: $(cat "$work/a11y-bus.log")"

cp "$data"/*.pot "$work/lists/"
# -B: no bytecode beside the scripts, in the source tree.
status=0
/usr/bin/python3 -B "$here/$check" "$program" "$work/lists" "$work" || status=$?
if ((status != 0 && status != SKIPPED)); then
    echo "-- the X server's log:"
    tail -n 20 "$work/xvfb.log"
fi
exit "$status"
