# Helpers for the packaging checks, sourced by each of them.
# shellcheck shell=bash
set -euo pipefail

readonly APP_ID=io.github.vialwright.Vialwright
readonly SKIPPED=77
: "${VIALWRIGHT_VERSION:?the project version, set by the test}"

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

# Skips the check when a tool it needs is not installed; scripts/setup.sh installs them all.
require_tools()
{
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"
            exit $SKIPPED
        fi
    done
}

# Every file an installation holds, below ROOT (the prefix as unpacked or staged).
check_tree()
{
    local root=$1 path size
    for path in bin/vialwright bin/vialwright-report libexec/vialwright/vialwright-launch; do
        [[ -f $root/$path && -x $root/$path ]] || fail "no program $path in $root"
    done
    for path in \
        share/applications/$APP_ID.desktop \
        share/metainfo/$APP_ID.metainfo.xml \
        share/man/man1/vialwright.1.gz \
        share/man/man1/vialwright-report.1.gz \
        share/bash-completion/completions/vialwright-report \
        share/doc/vialwright/copyright \
        share/doc/vialwright/changelog.gz; do
        [[ -f $root/$path ]] || fail "no file $path in $root"
    done
    for size in 16 32 48 256; do
        path=$root/share/icons/hicolor/${size}x$size/apps/$APP_ID.png
        [[ -f $path ]] || fail "no ${size} px icon in $root"
        [[ $(file -b "$path") == "PNG image data, $size x $size,"* ]] ||
            fail "$path is not a $size px PNG: $(file -b "$path")"
    done
}

# The program that the desktop entry's Exec starts, read as a desktop would: the value's
# escapes first, then the quoting inside Exec, then doubled percent signs. An unquoted
# program ends at the first space.
entry_command()
{
    local entry=$1 command
    command=$(sed -n 's/^Exec=//p' "$entry")
    [[ -n $command ]] || fail "$entry has no Exec line"
    if [[ $command == \"*\" ]]; then
        command=${command:1:${#command}-2}
        command=$(printf '%s' "$command" | sed -e 's/\\\\/\\/g' -e 's/\\\(.\)/\1/g')
    else
        command=${command%% *}
    fi
    printf '%s' "${command//%%/%}"
}

# The installed report program gives the bytes the built one does, from the built-in lists,
# without anything from the source tree.
check_report()
{
    local program=$1 built=$2 scratch=$3 got expected
    mkdir -p "$scratch"
    got=$(cd "$scratch" && "$program" --count 3 --seed 1) || fail "$program --count 3 failed"
    expected=$(cd "$scratch" && "$built" --count 3 --seed 1)
    [[ $got == "$expected" ]] || fail "installed report differs from the built one:
$got
---
$expected"
    [[ $(printf '%s\n' "$got" | grep -c $'^[123]\t: ') == 3 ]] ||
        fail "not three numbered potions:
$got"
    "$program" --help | grep -q -- '--count' || fail "$program --help lists no --count"
    got=$("$program" --version) || fail "$program --version failed"
    [[ $got == "vialwright-report $VIALWRIGHT_VERSION" ]] || fail "$program --version: $got"
}

# Starts the launcher with HOME set to HOME_DIR under the offscreen platform, ends the window
# with SIGTERM once it listens for it, and checks that the lists folder was made in the home
# and Types.pot saved there, the built-in types unchanged.
check_launcher()
{
    local launcher=$1 home=$2 builtin_types=$3 pid status caught tries
    mkdir -p "$home"
    (
        unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CACHE_HOME
        cd "$home"
        HOME=$home QT_QPA_PLATFORM=offscreen exec "$launcher"
    ) &
    pid=$!

    # The launcher execs the window in the same process; SIGTERM is caught (bit 14 of SigCgt)
    # once the window's handler is in place. Before that the signal would just kill it.
    for ((tries = 0; ; tries++)); do
        kill -0 "$pid" 2>/dev/null || {
            status=0
            wait "$pid" || status=$?
            fail "the launcher ended by itself with $status"
        }
        caught=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$pid/status" 2>/dev/null || true)
        if [[ -n $caught ]] && (((0x$caught >> 14) & 1)); then
            break
        fi
        ((tries < 600)) || {
            kill -KILL "$pid"
            fail "the window did not take SIGTERM within a minute"
        }
        sleep 0.1
    done
    # The lists load at the first activation, right after the handler is in place.
    sleep 1
    kill -TERM "$pid"
    for ((tries = 0; tries < 600; tries++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid"
        fail "the window did not end within a minute of SIGTERM"
    fi
    status=0
    wait "$pid" || status=$?
    ((status == 0)) || fail "the window ended with $status after SIGTERM"

    [[ -d $home/Vialwright ]] || fail "no Vialwright folder in $home"
    [[ -f $home/Vialwright/Types.pot ]] || fail "no Types.pot in $home/Vialwright"
    [[ ! -e $home/Types.pot ]] || fail "Types.pot was written to the home folder itself"
    cmp "$builtin_types" "$home/Vialwright/Types.pot" ||
        fail "the saved Types.pot is not the built-in list"
}
