#!/usr/bin/env bash
# Ctrl+C and Ctrl+Break at the console end a long vialwright-report.exe at once, with 130:
#   check_console_break.sh CONSOLE_BREAK.exe REPORT.exe QT_FOLDER XLSXWRITER_FOLDER PREFIX WORK
set -uo pipefail
breaker=$1 report=$2 qt=$3 xlsxwriter=$4 prefix=$5 work=$6
here=$(dirname "$0")
source "$here/wine-env.sh"
wine_env_for_build "$prefix" "$qt" "$xlsxwriter"

rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
for event in c break; do
    # Long enough to be running when the event comes; written to the null device.
    got=$(timeout 120 wine "$breaker" "$event" "$(winepath -w "$report")" --count 2000000000 \
        --output NUL)
    status=$?
    if [ "$status" -eq 2 ]; then
        echo "Skipped: no console events can be raised here (Wine has no console to share)"
        exit 77
    fi
    got=${got//$'\r'/}
    [ "$status" -eq 0 ] && [ "$got" = 130 ] ||
        { echo "FAIL: after Ctrl+$event the program ended with '$got' ($status)"; exit 1; }
done
echo "PASS: Ctrl+C and Ctrl+Break end the report with 130"
