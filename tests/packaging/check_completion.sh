#!/usr/bin/env bash
# The installed bash completion offers what each word of a vialwright-report command line
# can be.
#   check_completion.sh ROOT WORK
source "$(dirname "$0")/lib.sh"
root=$1 work=$2

rm -rf "$work"
mkdir -p "$work/lists" "$work/more lists"
touch "$work/a report.txt" "$work/lists/inside.pot"
cd "$work"

# Outside a real completion bash refuses compopt; what it would set is not checked here.
compopt() { :; }
# shellcheck source=/dev/null
source "$root/share/bash-completion/completions/vialwright-report"
complete -p vialwright-report >/dev/null || fail "no completion registered for vialwright-report"
function=$(complete -p vialwright-report | sed -n 's/.*-F \([^ ]*\).*/\1/p')

failures=0
# expect "WORDS..." -- "OFFERED..." : the last word is the one being completed.
expect()
{
    local words=() offered
    while [[ $1 != -- ]]; do
        words+=("$1")
        shift
    done
    shift
    COMP_WORDS=("${words[@]}")
    COMP_CWORD=$((${#words[@]} - 1))
    COMPREPLY=()
    "$function" vialwright-report "${words[-1]}" "${words[-2]}"
    offered=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' ')
    if [[ $offered != "$*" ]]; then
        echo "'${words[*]}': offered '$offered', expected '$*'" >&2
        failures=$((failures + 1))
    fi
}

expect vialwright-report '' -- \
    --count --dir --format --help --odds --output --seed --version
expect vialwright-report --o -- --odds --output
expect vialwright-report --format '' -- csv json jsonl markdown text tsv
expect vialwright-report --format js -- json jsonl
expect vialwright-report --format = -- csv json jsonl markdown text tsv
expect vialwright-report --format = m -- markdown
expect vialwright-report --count 3 --format t -- text tsv
expect vialwright-report --count '' --
expect vialwright-report --seed 1 --
expect vialwright-report --dir '' -- lists 'more lists'
expect vialwright-report --dir = mo -- 'more lists'
expect vialwright-report --output 'a ' -- 'a report.txt'
expect vialwright-report --odds --output l -- lists

((failures == 0)) || fail "$failures completions were wrong"
echo "completion offers the options, formats, folders and files"
