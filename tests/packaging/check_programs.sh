#!/usr/bin/env bash
# Runs the installed programs: the report from an empty folder, and the launcher's command from
# the desktop entry in a fresh home, where it must make the lists folder with the built-in lists
# and save Types.pot on SIGTERM, and in a home whose lists folder is there already.
#   check_programs.sh STAGE PREFIX BUILT_REPORT DATA WORK
source "$(dirname "$0")/lib.sh"
require_tools inotifywait
stage=$1 prefix=$2 built_report=$3 data=$4 work=$5

rm -rf "$work"
mkdir -p "$work"
root=$stage$prefix
check_report "$root/bin/vialwright-report" "$built_report" "$work/empty"
check_versions "$root"

launcher=$(entry_command "$root/share/applications/$APP_ID.desktop")
[[ $launcher == "$prefix/libexec/vialwright/vialwright-launch" ]] ||
    fail "the desktop entry starts '$launcher', not the installed launcher"
check_launcher "$stage$launcher" "$work" "$data"
echo "installed programs run"
