#!/usr/bin/env bash
# A message naming a folder with letters beyond any one code page ("Mikstury Ω ąę") reaches a
# console and a redirected file as it was written, and paths are named with backslashes:
#   check_standard_error.sh CONSOLE_CAPTURE.exe REPORT.exe QT_FOLDER XLSXWRITER_FOLDER WORK
# Run inside xvfb-run: Wine's consoles are windows.
set -uo pipefail
capture=$1 report=$2 qt=$3 xlsxwriter=$4 work=$5
here=$(dirname "$0")
source "$here/wine-env.sh"

fail() { echo "FAIL: $*"; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "Skipped: no X server"; exit 77; }
rm -rf "$work"
mkdir -p "$work/Mikstury Ω ąę"
# A prefix of its own: its server must know the display, for the console's window.
wine_env_for_build "$work/prefix" "$qt" "$xlsxwriter"
trap 'wineserver -k 2>/dev/null' EXIT

folder=$(winepath -w "$work/Mikstury Ω ąę")
missing="$folder\\brak"
expected="vialwright-report: folder '$missing' does not exist"

(cd "$work" && timeout 120 wine "$report" --dir "$missing" 2>"$work/redirected" >/dev/null)
status=$?
[ "$status" -eq 2 ] || fail "the program ended with $status, not 2"
printf '%s\n' "$expected" | cmp - "$work/redirected" ||
    fail "the redirected file holds '$(cat "$work/redirected")', not '$expected'"

# A path made of a folder and a list's name is named with backslashes too.
mkdir -p "$work/forkert/Colors.pot"
(cd "$work" && timeout 120 wine "$report" --dir forkert --count 1 2>"$work/warnings" >/dev/null) ||
    fail "with a folder in a list's place the program failed"
grep -qF 'warning: forkert\Colors.pot: is not a regular file (a folder)' "$work/warnings" ||
    fail "the warning does not name forkert\Colors.pot: $(cat "$work/warnings")"

shown=$(cd "$work" && timeout 120 wine "$capture" "$(winepath -w "$report")" --dir "$missing")
status=$?
[ "$status" -ne 200 ] || { echo "Skipped: Wine gives no console here"; exit 77; }
[ "$status" -eq 2 ] || fail "on a console the program ended with $status, not 2"
[ "$shown" = "$expected" ] || fail "the console shows '$shown', not '$expected'"
echo "PASS: the message reaches the console and a redirected file intact"
