#!/usr/bin/env bash
# Builds and runs every test: once as a normal build, once under AddressSanitizer and
# UndefinedBehaviorSanitizer, then a short fuzzing smoke run, then the Windows build under Wine
# (VIALWRIGHT_WINDOWS=0 leaves that part out). Fails on any failure or report.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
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

echo "== Build and test"
cmake -S "$root" -B "$root/build-test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build-test" -j "$jobs"
ctest --test-dir "$root/build-test" -j "$jobs" --output-on-failure

echo "== Build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DVIALWRIGHT_SANITIZE=ON -DVIALWRIGHT_BENCH=OFF >/dev/null
cmake --build "$root/build-asan" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$root/build-asan" -j "$jobs" --output-on-failure

echo "== Fuzzing smoke run"
"$root/scripts/fuzz-smoke.sh" "$root/build-fuzz"

echo "== Build for Windows and test under Wine"
if [ "${VIALWRIGHT_WINDOWS:-1}" != 0 ]; then
    "$root/scripts/build-windows.sh" "$root/build-windows"
else
    echo "left out: VIALWRIGHT_WINDOWS=0"
fi

echo "== All tests passed"
