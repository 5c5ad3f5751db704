#!/usr/bin/env bash
# The window program of the portable zip as a user starts it, under Wine on a virtual X server:
#   check_window.sh PORTABLE.zip LINUX_WINDOW_PROGRAM END_SESSION.exe WORK_FOLDER
# The window "Vialwright 1.2" appears, Generate fills the report box, and closing the window
# writes Types.pot with CR LF line ends, byte for byte what the Linux build saves of the same
# types; the end of the Windows session saves it too. Run inside xvfb-run.
set -uo pipefail
zip=$1 linux=$2 end_session=$3 work=$4
here=$(dirname "$0")
source "$here/wine-env.sh"

fail() { echo "FAIL: $*"; exit 1; }
[ -f "$zip" ] || { echo "Skipped: no portable zip; build the target windows-packages first"; exit 77; }
[ -x "$linux" ] || { echo "Skipped: no Linux build to compare with (VIALWRIGHT_HOST_BUILD)"; exit 77; }
[ -n "${DISPLAY:-}" ] || { echo "Skipped: no X server"; exit 77; }

rm -rf "$work"
mkdir -p "$work/linux"
(cd "$work" && unzip -q "$zip") || fail "the zip does not unpack"
folder=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'Vialwright-*')
# Bare line feeds and Windows-1252 names: the save is a rewrite, not the file read back.
types='Name\xb7\tWeight\xb7\nHealing\xb7\t5\nNa\xefve\xb7Sleep\xb7\t2\n'
printf "$types" >"$folder/Types.pot"
printf "$types" >"$work/linux/Types.pot"

# The Linux build's save: ended by SIGTERM once it has read the types.
(
    cd "$work/linux" || exit 1
    inotifywait -q -t 60 -e close_nowrite Types.pot >/dev/null 2>&1 &
    watcher=$!
    sleep 0.5
    QT_QPA_PLATFORM=offscreen "$linux" &
    program=$!
    wait "$watcher"
    kill -TERM "$program"
    wait "$program"
) || fail "the Linux build did not save"

# No DLL folders: the portable folder must hold everything.
wine_env "$work/prefix"
cd "$folder" || fail "no portable folder"
wine ./vialwright.exe &
program=$!
window=$(timeout 120 xdotool search --sync --name '^Vialwright 1.2$' | head -n1)
[ -n "$window" ] || fail "no window \"Vialwright 1.2\""
# The window is shown before it has loaded its lists and taken the focus.
sleep 2
xdotool windowfocus "$window"
sleep 0.5
# Generate has the focus first; the report box is the fifth stop of Tab.
xdotool key space
sleep 1
xdotool key Tab Tab Tab Tab ctrl+a ctrl+c
potions() {
    printf '%s\n' "$1" | grep -c -P '^\d+\t: (Healing|Na\x{ef}ve Sleep)\t'
}
# Wine hands the clipboard to X in its own time.
for _ in $(seq 20); do
    report=$(xclip -o -selection clipboard 2>/dev/null)
    [ "$(potions "$report")" -eq 10 ] && break
    sleep 0.5
done
[ "$(potions "$report")" -eq 10 ] || fail "the report box holds $(potions "$report") potions: $report"

xdotool key alt+F4
timeout 60 tail --pid="$program" -f /dev/null || fail "the window did not close"
wait "$program" || fail "the window program ended with $?"
wineserver -w
grep -q $'\r$' "$folder/Types.pot" || fail "Types.pot has no CR LF line ends"
cmp "$work/linux/Types.pot" "$folder/Types.pot" || fail "Types.pot differs from the Linux build's save"

# The session's end: the window agrees to it and has saved by then; the system ends it after.
printf "$types" >"$folder/Types.pot"
wine ./vialwright.exe &
program=$!
wine "$end_session" 'Vialwright 1.2'
status=$?
[ "$status" -eq 0 ] || fail "the window did not agree to the session's end ($status)"
cmp "$work/linux/Types.pot" "$folder/Types.pot" || fail "the session's end did not save Types.pot"
timeout 60 tail --pid="$program" -f /dev/null || wineserver -k
wineserver -w
echo "PASS: the window generated, closed and saved as on Linux, and saved at the session's end"
