# What the scripts share; each of them sources this file.
# shellcheck shell=bash

# The clang of the fuzzing build, whose compiler and fuzzing runtime come as one version:
# setup.sh installs both, fuzz-smoke.sh builds with it, and a fuzzing configure of CMake reads it
# from this line.
fuzz_clang_version=14

# configure BUILD_FOLDER [CMAKE_ARGUMENT...]: configures the checkout into BUILD_FOLDER with
# Ninja, keeping what cmake says in BUILD_FOLDER/configure.log and showing it only on failure.
configure()
{
    local build=$1
    shift
    mkdir -p "$build"
    if ! cmake -S "$(dirname "${BASH_SOURCE[0]}")/.." -B "$build" -G Ninja "$@" \
        >"$build/configure.log" 2>&1; then
        cat "$build/configure.log" >&2
        echo "Configuring $build failed; its output is kept in $build/configure.log" >&2
        return 1
    fi
}
