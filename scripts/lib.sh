# What the scripts share; each of them sources this file.
# shellcheck shell=bash

# The clang of the fuzzing build, whose compiler and fuzzing runtime come as one version:
# setup.sh installs both, fuzz-smoke.sh builds with it, and a fuzzing configure of CMake reads it
# from this line.
fuzz_clang_version=14

# logged LOG COMMAND...: runs COMMAND with what it says kept in the file LOG, shown only when it
# fails. For configure steps, whose output nobody reads unless they fail.
logged()
{
    local log=$1
    shift
    mkdir -p "$(dirname "$log")"
    if ! "$@" >"$log" 2>&1; then
        cat "$log" >&2
        echo "Failed: $*; its output is kept in $log" >&2
        return 1
    fi
}

# configure BUILD_FOLDER [CMAKE_ARGUMENT...]: configures the checkout into BUILD_FOLDER with
# Ninja, its output kept in BUILD_FOLDER/configure.log.
configure()
{
    local build=$1
    shift
    logged "$build/configure.log" \
        cmake -S "$(dirname "${BASH_SOURCE[0]}")/.." -B "$build" -G Ninja "$@"
}
