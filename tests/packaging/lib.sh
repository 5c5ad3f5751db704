# Helpers for the packaging checks, sourced by each of them.
# shellcheck shell=bash
set -euo pipefail

readonly APP_ID=io.github.vialwright.Vialwright
readonly SKIPPED=77
: "${VIALWRIGHT_VERSION:?the project version, set by the test}"
# The command-line programs the build installs, each with a manual page and completion.
read -ra COMMAND_PROGRAMS <<<"${VIALWRIGHT_PROGRAMS:?the command-line programs, set by the test}"
readonly COMMAND_PROGRAMS
# The sizes the icon is installed in.
read -ra ICON_SIZES <<<"${VIALWRIGHT_ICON_SIZES:?the icon sizes, set by the test}"
readonly ICON_SIZES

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
    local root=$1 path size program
    for path in bin/vialwright libexec/vialwright/vialwright-launch \
        libexec/vialwright/make-lists-folder; do
        [[ -f $root/$path && -x $root/$path ]] || fail "no program $path in $root"
    done
    for program in "${COMMAND_PROGRAMS[@]}"; do
        [[ -f $root/bin/$program && -x $root/bin/$program ]] || fail "no program $program in $root"
        for path in \
            share/man/man1/$program.1.gz \
            share/bash-completion/completions/$program \
            share/zsh/vendor-completions/_$program \
            share/fish/vendor_completions.d/$program.fish; do
            [[ -f $root/$path ]] || fail "no file $path in $root"
        done
    done
    for path in \
        share/applications/$APP_ID.desktop \
        share/metainfo/$APP_ID.metainfo.xml \
        share/man/man1/vialwright.1.gz \
        share/vialwright/lists/Colors.pot \
        share/vialwright/lists/Odors.pot \
        share/vialwright/lists/Appearances.pot \
        share/vialwright/lists/Translucencies.pot \
        share/vialwright/lists/Types.pot \
        share/doc/vialwright/copyright \
        share/doc/vialwright/changelog.gz; do
        [[ -f $root/$path ]] || fail "no file $path in $root"
    done
    for size in "${ICON_SIZES[@]}"; do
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
}

# Each installed command-line program below ROOT runs and tells its name and version.
check_versions()
{
    local root=$1 program got
    for program in "${COMMAND_PROGRAMS[@]}"; do
        got=$("$root/bin/$program" --version) || fail "$program --version failed"
        [[ $got == "$program $VIALWRIGHT_VERSION" ]] || fail "$program --version: $got"
    done
}

readonly LIST_FILES=(Colors.pot Odors.pot Appearances.pot Translucencies.pot Types.pot)

# The names in FOLDER, sorted, on one line; hidden ones too, so that a leftover shows.
folder_names()
{
    (cd "$1" && find . -mindepth 1 -maxdepth 1 -printf '%P\n' | sort | paste -sd ' ')
}

# Waits until LINE is a whole line of FILE, or fails with WHAT after a minute; PID, when given,
# is a process that must not end meanwhile.
wait_for_line()
{
    local file=$1 line=$2 what=$3 pid=${4:-} tries status
    for ((tries = 0; tries < 600; tries++)); do
        grep -qxF -- "$line" "$file" 2>/dev/null && return 0
        if [[ -n $pid ]] && ! kill -0 "$pid" 2>/dev/null; then
            status=0
            wait "$pid" || status=$?
            fail "the launcher ended by itself with $status"
        fi
        sleep 0.1
    done
    [[ -z $pid ]] || kill -KILL "$pid"
    fail "$what within a minute"
}

# Starts the launcher with HOME set to HOME_DIR under the offscreen platform, waits until the
# window has read LIST from the lists folder, ends it with SIGTERM and checks that it saved and
# exited with 0.
run_launcher()
{
    local launcher=$1 home=$2 list=$3 events=$2.events pid watcher status tries
    # The lists are read at the window's first activation; a signal before that would end a
    # window that has nothing to save. The watch is on the whole home, as the lists folder may
    # not be there yet: a new folder is watched as soon as it appears, long before a window
    # could start and read from it.
    inotifywait -m -r -e close_nowrite --format '%w%f' "$home" >"$events" 2>"$events.log" &
    watcher=$!
    # shellcheck disable=SC2064 # the watcher of this call
    trap "kill $watcher 2>/dev/null || true" EXIT
    wait_for_line "$events.log" "Watches established." "inotifywait did not start"
    (
        unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CACHE_HOME
        cd "$home"
        HOME=$home QT_QPA_PLATFORM=offscreen exec "$launcher"
    ) &
    pid=$!
    wait_for_line "$events" "$home/Vialwright/$list" "the window did not read $list" "$pid"
    kill "$watcher"
    wait "$watcher" 2>/dev/null || true
    trap - EXIT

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
    rm -f "$events" "$events.log"
}

# The launcher in WORK/"home of a user", a fresh home with a space in its name: it makes the
# lists folder there with copies of the five built-in lists from DATA, and the window reads
# them and saves Types.pot there unchanged. Then in WORK/"home with lists", whose folder holds
# a list of the user's own: the launcher adds nothing, and the window uses that list.
check_launcher()
{
    local launcher=$1 work=$2 data=$3 home list
    home="$work/home of a user"
    mkdir -p "$home"
    run_launcher "$launcher" "$home" Types.pot
    [[ -d $home/Vialwright ]] || fail "no Vialwright folder in $home"
    [[ ! -e $home/Types.pot ]] || fail "Types.pot was written to the home folder itself"
    [[ $(folder_names "$home/Vialwright") == "Appearances.pot Colors.pot Odors.pot \
Translucencies.pot Types.pot" ]] ||
        fail "the new lists folder holds: $(folder_names "$home/Vialwright")"
    for list in "${LIST_FILES[@]}"; do
        cmp "$data/$list" "$home/Vialwright/$list" ||
            fail "$list in the new lists folder is not the built-in list"
    done

    home="$work/home with lists"
    mkdir -p "$home/Vialwright"
    printf 'mine\xb7own\r\n' >"$home/Vialwright/Colors.pot"
    run_launcher "$launcher" "$home" Colors.pot
    [[ $(folder_names "$home/Vialwright") == "Colors.pot Types.pot" ]] ||
        fail "the launcher changed a lists folder that was there: $(folder_names "$home/Vialwright")"
    [[ $(cat "$home/Vialwright/Colors.pot") == $'mine\xb7own\r' ]] ||
        fail "the user's Colors.pot was changed"
    cmp "$data/Types.pot" "$home/Vialwright/Types.pot" ||
        fail "the saved Types.pot is not the built-in list"
}
