#!/usr/bin/env bash
# Builds and runs the tests in stages, and fails on any failure or report:
#   scripts/test.sh [STAGE...]      (no STAGE: all four, in this order)
#   build    the tests of a normal build
#   asan     the tests again under AddressSanitizer and UndefinedBehaviorSanitizer
#   fuzz     a short fuzzing smoke run
#   windows  the Windows build, its distributables and its tests under Wine
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib.sh"
all_stages=(build asan fuzz windows)

stages=("$@")
[ $# -gt 0 ] || stages=("${all_stages[@]}")
for stage in "${stages[@]}"; do
    if [[ " ${all_stages[*]} " != *" $stage "* ]]; then
        echo "Unknown stage '$stage'; the stages are: ${all_stages[*]}" >&2
        exit 2
    fi
done

"$root/scripts/setup.sh"
jobs=$(nproc)

export QT_QPA_PLATFORM=offscreen
# Qt wants a runtime folder of the user's own; one made here goes again at the end, however the
# run ends.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    trap 'rm -rf -- "$XDG_RUNTIME_DIR"' EXIT
fi
export XDG_RUNTIME_DIR
chmod 700 "$XDG_RUNTIME_DIR"

stage_build() {
    echo "== Build and test"
    configure "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$root/build-test" -j "$jobs"
    ctest --test-dir "$root/build-test" -j "$jobs" --output-on-failure
}

stage_asan() {
    echo "== Build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
    configure "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DVIALWRIGHT_SANITIZE=ON \
        -DVIALWRIGHT_BENCH=OFF
    cmake --build "$root/build-asan" -j "$jobs"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
    LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --test-dir "$root/build-asan" -j "$jobs" --output-on-failure
}

stage_fuzz() {
    echo "== Fuzzing smoke run"
    "$root/scripts/fuzz-smoke.sh" "$root/build-fuzz"
}

stage_windows() {
    echo "== Build for Windows and test under Wine"
    "$root/scripts/build-windows.sh" "$root/build-windows"
}

for stage in "${stages[@]}"; do
    started=$SECONDS
    "stage_$stage"
    echo "== Stage $stage passed in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s"
done

if [ "${stages[*]}" = "${all_stages[*]}" ]; then
    echo "== All tests passed"
else
    echo "== Stages passed: ${stages[*]}"
fi
