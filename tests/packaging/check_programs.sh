#!/usr/bin/env bash
# Runs the installed programs: the report from an empty folder, and the launcher's command from
# the desktop entry in a home folder with a space in its name, where it must make the lists
# folder and save Types.pot on SIGTERM.
#   check_programs.sh STAGE PREFIX BUILT_REPORT BUILTIN_TYPES WORK
source "$(dirname "$0")/lib.sh"
stage=$1 prefix=$2 built_report=$3 builtin_types=$4 work=$5

rm -rf "$work"
mkdir -p "$work"
root=$stage$prefix
check_report "$root/bin/vialwright-report" "$built_report" "$work/empty"

launcher=$(entry_command "$root/share/applications/$APP_ID.desktop")
[[ $launcher == "$prefix/libexec/vialwright/vialwright-launch" ]] ||
    fail "the desktop entry starts '$launcher', not the installed launcher"
check_launcher "$stage$launcher" "$work/home of a user" "$builtin_types"
echo "installed programs run"
