#!/usr/bin/env bash
# Every option that a built command-line program lists in --help is described in its installed
# manual page and offered by its completion for each shell, so that none falls behind the
# program.
#   check_options_documented.sh ROOT BUILT_PROGRAM...
source "$(dirname "$0")/lib.sh"
require_tools man
root=$1
shift

missing=0
for built in "$@"; do
    program=$(basename "$built")
    options=$("$built" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
    [[ -n $options ]] || fail "no options in $program --help"
    page=$(MANWIDTH=200 man -l "$root/share/man/man1/$program.1.gz" 2>/dev/null)
    completions=(
        "$root/share/bash-completion/completions/$program"
        "$root/share/zsh/vendor-completions/_$program"
        "$root/share/fish/vendor_completions.d/$program.fish"
    )
    for option in $options; do
        if ! grep -Eq -- "^ *(-[a-zA-Z], )?$option( |=|\$)" <<<"$page"; then
            echo "the manual page of $program describes no $option" >&2
            missing=1
        fi
        for completion in "${completions[@]}"; do
            # fish names an option without its dashes.
            if ! grep -Eq -- "($option|-l ${option#--})\b" "$completion"; then
                echo "$(basename "$completion") offers no $option" >&2
                missing=1
            fi
        done
    done
    echo "$program documents and completes: $(paste -sd ' ' <<<"$options")"
done
((missing == 0)) || fail "options missing from the documentation"
