#!/usr/bin/env bash
# The installed desktop entry passes desktop-file-validate without a remark.
#   check_desktop_entry.sh ROOT
source "$(dirname "$0")/lib.sh"
require_tools desktop-file-validate
entry=$1/share/applications/$APP_ID.desktop
remarks=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $remarks"
[[ -z $remarks ]] || fail "desktop-file-validate: $remarks"
echo "desktop entry valid"
