#!/usr/bin/env bash
# Each installed manual page formats without a warning from man or groff.
#   check_manuals.sh ROOT
source "$(dirname "$0")/lib.sh"
require_tools man
for page in vialwright "${COMMAND_PROGRAMS[@]}"; do
    file=$1/share/man/man1/$page.1.gz
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
        man --warnings -E UTF-8 -l -Tutf8 -Z "$file" 2>&1 >/dev/null) ||
        fail "man $page: $warnings"
    [[ -z $warnings ]] || fail "man $page warns: $warnings"
done
echo "manual pages format cleanly"
