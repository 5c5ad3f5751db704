#!/usr/bin/env zsh
# Writes to OUT what zsh's completion offers after LINE, one match a line, with the
# completion functions autoloaded from FUNCTIONS as an installed zsh finds them.
#   zsh_offers.zsh FUNCTIONS OUT LINE
# Completion runs only inside the line editor, so a second zsh runs on a pseudo-terminal, with
# compadd wrapped to write down each match it is given. One key runs a widget that puts LINE
# in the editor and completes it: keys typed while completion runs would cut it short.
zmodload zsh/zpty
zpty shell zsh -f -i
zpty -w shell "fpath=(${(q)1} \$fpath); autoload -Uz compinit; compinit -u -D"
zpty -w shell "offered=${(q)2} line=${(q)3}"
zpty -w shell 'compadd () {
    if [[ ${@[1,(i)(-|--)]} == *-(O|A|D)\ * ]]; then builtin compadd "$@"; return; fi
    local -a found; builtin compadd -A found "$@"; local ret=$?
    (( $#found )) && print -rl -- $found >>$offered
    builtin compadd "$@"; return ret
}'
zpty -w shell 'offer () { BUFFER=$line; CURSOR=$#BUFFER; zle complete-word; print -n "DO""NE" }'
zpty -w shell 'zle -N offer; bindkey "^T" offer; PROMPT=""'
# The markers are split in what is typed, so that only the shell's output matches them.
zpty -w shell "print -n 'RE''ADY'"
zpty -r shell echoed '*READY'
zpty -w -n shell $'\C-t'
zpty -r shell echoed '*DONE'
zpty -d shell
