#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one for a fixed number of inputs,
# seeded with a copy of data/, so the run is the same every time. Fails on any crash.
# The clang version is the one scripts/setup.sh installs with its runtime.
#   scripts/fuzz-smoke.sh [BUILD_DIR]     (default: build-fuzz in the source tree)
#   FUZZ_RUNS=N sets the number of inputs per target (default 20000).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib.sh"
build="${1:-$root/build-fuzz}"
runs="${FUZZ_RUNS:-20000}"

CC=clang-$fuzz_clang_version CXX=clang++-$fuzz_clang_version configure "$build" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIALWRIGHT_FUZZ=ON -DVIALWRIGHT_APP=OFF \
    -DVIALWRIGHT_BENCH=OFF
cmake --build "$build" --target fuzz_targets

corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT

status=0
found=0
for target in "$build"/fuzz/fuzz_*; do
    [[ -f "$target" && -x "$target" ]] || continue
    found=1
    name="$(basename "$target")"
    mkdir "$corpus/$name"
    cp "$root"/data/*.pot "$corpus/$name/"
    if [[ $name == fuzz_list_encoding ]]; then
        # The same lists in the other encodings a list file may be in.
        for list in "$root"/data/*.pot; do
            for to in UTF-8 UTF-16 UTF-16BE; do
                iconv -f CP1252 -t "$to" "$list" >"$corpus/$name/$(basename "$list").$to"
            done
        done
    fi
    echo "== $name: $runs inputs"
    if ! "$target" -runs="$runs" -seed=1 -max_len=4096 -dict="$root/fuzz/catalogue.dict" \
        -artifact_prefix="$build/fuzz/$name-" "$corpus/$name"; then
        echo "== $name FAILED; the input that broke it is in $build/fuzz/" >&2
        status=1
    fi
done
if [[ $found == 0 ]]; then
    echo "no fuzz targets found in $build/fuzz" >&2
    exit 1
fi
exit $status
