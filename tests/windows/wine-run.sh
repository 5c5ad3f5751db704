#!/usr/bin/env bash
# Runs one Windows program of the cross-build under Wine, as ctest's emulator:
#   wine-run.sh QT_FOLDER XLSXWRITER_FOLDER PREFIX_FOLDER PROGRAM.exe [ARGUMENTS...]
# Wine passes no QT_* variable to a Windows program but passes WINEQT_* as QT_*; without the
# offscreen platform a window test would wait for a display that never comes, and without a
# console Qt Test would write its results to the debug channel, which nobody reads.
# A Wine that fails to start (a busy wineserver, a prefix still being made) is tried once more;
# a program that started and failed is not. Every run has a time bound.
set -uo pipefail
here=$(dirname "$0")
qt=$1 xlsxwriter=$2 prefix=$3
shift 3
source "$here/wine-env.sh"
wine_env_for_build "$prefix" "$qt" "$xlsxwriter"
export WINEQT_QPA_PLATFORM=${WINEQT_QPA_PLATFORM:-offscreen}
export WINEQT_FORCE_STDERR_LOGGING=1
bound=${VIALWRIGHT_WINE_TIMEOUT:-240}

output=$(mktemp)
trap 'rm -f "$output"' EXIT
for attempt in 1 2; do
    timeout --kill-after=10 "$bound" wine "$@" > >(tee "$output") 2>&1
    status=$?
    wait
    # 124: the time bound; a Qt Test program that printed its start did start.
    if [ "$status" -eq 0 ] || [ "$status" -eq 124 ] ||
        grep -q -e '^\*\*\*\*\*\*\*\*\* Start testing' -e '^PASS' "$output"; then
        break
    fi
    [ "$attempt" -eq 1 ] &&
        echo "wine-run: Wine did not start the program (status $status); once more" >&2
done
[ "$status" -eq 124 ] && echo "wine-run: no end within $bound s" >&2
exit "$status"
