#!/usr/bin/env bash
# Every option that the built vialwright-report lists in --help is described in its installed
# manual page and offered by the completion, so neither falls behind the program.
#   check_options_documented.sh ROOT BUILT_REPORT
source "$(dirname "$0")/lib.sh"
require_tools man
root=$1 built=$2

options=$("$built" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
[[ -n $options ]] || fail "no options in vialwright-report --help"
page=$(MANWIDTH=200 man -l "$root/share/man/man1/vialwright-report.1.gz" 2>/dev/null)
completion=$(cat "$root/share/bash-completion/completions/vialwright-report")
missing=0
for option in $options; do
    if ! grep -Eq -- "^ *(-[a-zA-Z], )?$option( |\$)" <<<"$page"; then
        echo "the manual page describes no $option" >&2
        missing=1
    fi
    if ! grep -q -- "$option\b" <<<"$completion"; then
        echo "the completion offers no $option" >&2
        missing=1
    fi
done
((missing == 0)) || fail "options missing from the documentation"
echo "documented: $(paste -sd ' ' <<<"$options")"
