#!/usr/bin/env bash
# The installed completion for bash, zsh and fish: each file passes its shell's syntax check,
# and each shell offers what each word of a command line of each command-line program can be,
# and every format that the built report program takes.
#   check_completion.sh ROOT BUILT_REPORT WORK
source "$(dirname "$0")/lib.sh"
require_tools zsh fish timeout
root=$1 built_report=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
share=$root/share

rm -rf "$work"
mkdir -p "$work/here/lists" "$work/here/more lists" "$work/home"
touch "$work/here/a report.txt" "$work/here/lists/inside.pot"
cd "$work/here"

for program in "${COMMAND_PROGRAMS[@]}"; do
    bash -n "$share/bash-completion/completions/$program" || fail "bash -n: $program"
    zsh -n "$share/zsh/vendor-completions/_$program" || fail "zsh -n: _$program"
    fish --no-execute "$share/fish/vendor_completions.d/$program.fish" ||
        fail "fish --no-execute: $program.fish"
done

# Outside a real completion bash refuses compopt; what it would set is not checked here.
compopt() { :; }
for program in "${COMMAND_PROGRAMS[@]}"; do
    # shellcheck source=/dev/null
    source "$share/bash-completion/completions/$program"
    complete -p "$program" >/dev/null || fail "no bash completion registered for $program"
done

# The words of LINE as bash hands them to a completion function: "=" is a word of its own, and
# a LINE that ends in a space ends in an empty word.
bash_words()
{
    local line=$1 word
    local -a split
    read -ra split <<<"$line"
    words=()
    for word in "${split[@]}"; do
        if [[ $word == *=* ]]; then
            words+=("${word%%=*}" "=")
            [[ -n ${word#*=} ]] && words+=("${word#*=}")
        else
            words+=("$word")
        fi
    done
    [[ $line == *" " ]] && words+=("")
    return 0
}

# What each shell offers after LINE, one a line as the shell writes it.
offered_bash()
{
    local line=$1 function
    local -a words
    bash_words "$line"
    function=$(complete -p "${words[0]}" | sed -n 's/.*-F \([^ ]*\).*/\1/p')
    COMP_WORDS=("${words[@]}")
    COMP_CWORD=$((${#words[@]} - 1))
    COMPREPLY=()
    "$function" "${words[0]}" "${words[-1]}" "${words[-2]}"
    ((${#COMPREPLY[@]} == 0)) || printf '%s\n' "${COMPREPLY[@]}"
}
offered_zsh()
{
    rm -f "$work/zsh-offered"
    timeout 30 zsh -f "$here/zsh_offers.zsh" "$share/zsh/vendor-completions" \
        "$work/zsh-offered" "$1" >/dev/null || fail "zsh did not complete '$1'"
    [[ ! -f $work/zsh-offered ]] || cat "$work/zsh-offered"
}
offered_fish()
{
    # fish loads a command's completion only for a command it finds on the PATH.
    # shellcheck disable=SC2016 # fish expands $argv
    HOME=$work/home PATH=$root/bin:$PATH timeout 30 fish --no-config -c \
        'set -p fish_complete_path $argv[1]; complete -C $argv[2]' \
        "$share/fish/vendor_completions.d" "$1"
}

# The offers of the three shells in one form: the text without the description fish adds, the
# backslashes zsh quotes with, the "/" fish puts after a folder and the option fish repeats
# before a value given after "=".
plain()
{
    cut -f1 | sed -e 's/\\\(.\)/\1/g' -e 's|/$||' -e 's/^--[a-z-]*=//' | sort -u | paste -sd ' '
}

failures=0
# expect LINE OFFERED...: every shell offers exactly OFFERED after LINE.
expect()
{
    local line=$1 shell offered
    shift
    for shell in bash zsh fish; do
        offered=$("offered_$shell" "$line" | plain)
        if [[ $offered != "$*" ]]; then
            echo "$shell, '$line': offered '$offered', expected '$*'" >&2
            failures=$((failures + 1))
        fi
    done
}

formats=(csv json jsonl markdown text tsv xlsx)
expect 'vialwright-report --' --code-page --count --dir --format --help --odds --output --seed --version
expect 'vialwright-report --o' --odds --output
expect 'vialwright-report --format ' "${formats[@]}"
expect 'vialwright-report --format js' json jsonl
expect 'vialwright-report --format=' "${formats[@]}"
expect 'vialwright-report --format=m' markdown
expect 'vialwright-report --count 3 --format t' text tsv
expect 'vialwright-report --format x' xlsx
expect 'vialwright-report --count '
expect 'vialwright-report --seed 1'
expect 'vialwright-report --dir ' lists 'more lists'
expect 'vialwright-report --dir=mo' 'more lists'
expect 'vialwright-report --output a' 'a report.txt'
expect 'vialwright-report --odds --output l' lists
expect 'vialwright-report --code-page 125' 1250 1251 1252 1253 1254 1255 1256 1257 1258

# The formats the program itself names when refusing one, so that a new one cannot be left
# out of the completion.
taken=$({ "$built_report" --format '?' 2>&1 >/dev/null || true; } |
    sed -n 's/.* is not one of //p' | tr -d ',' | tr ' ' '\n' | sort | paste -sd ' ')
[[ -n $taken ]] || fail "vialwright-report named no formats"
for format in $taken; do
    [[ " ${formats[*]} " == *" $format "* ]] || fail "no shell is checked for the format $format"
done

if [[ " ${COMMAND_PROGRAMS[*]} " == *" vialwright-lists "* ]]; then
    expect 'vialwright-lists ' export import
    expect 'vialwright-lists e' export
    expect 'vialwright-lists --' --code-page --dir --help --version
    expect 'vialwright-lists export ' lists 'more lists'
    expect 'vialwright-lists --dir lists ' export import
    expect 'vialwright-lists --dir=mo' 'more lists'
    expect 'vialwright-lists import --dir lists mo' 'more lists'
    expect 'vialwright-lists --code-page 1250 e' export
    expect 'vialwright-lists export lists --' --code-page --dir --help --version
fi

((failures == 0)) || fail "$failures completions were wrong"
echo "bash, zsh and fish offer the options, formats, commands, folders and files"
