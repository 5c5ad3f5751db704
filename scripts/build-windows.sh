#!/usr/bin/env bash
# Builds Vialwright for 64-bit Windows on Debian 12 and tests it under Wine:
#   scripts/build-windows.sh [BUILD_FOLDER]        (default: build-windows in the checkout)
# Qt for Windows is built once from Debian's own source of the host's Qt version and kept in
# VIALWRIGHT_QT_WINDOWS (default: qt-VERSION-mingw-x86_64 in
# "${XDG_CACHE_HOME:-$HOME/.cache}/vialwright"), libxlsxwriter beside it in
# VIALWRIGHT_XLSXWRITER_WINDOWS; later runs reuse them. Move a folder and point its variable at
# it, or delete it to build it anew.
# Leaves the portable zip and the installer in BUILD_FOLDER.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib.sh"
build=$(realpath -m "${1:-$root/build-windows}")
jobs=$(nproc)

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || { echo "Run as root, or install sudo" >&2; exit 1; }
    as_root=(sudo)
fi
# Waits for another apt or an unattended upgrade to let go of the lock instead of failing.
apt=("${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 -qq)

# MinGW, Wine and the installer's maker beside what the Linux build needs; the X tools drive
# the window under Wine, and python3 reads the executables back.
install_tools() {
    "$root/scripts/setup.sh" \
        g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
        libz-mingw-w64-dev wine wine64 nsis unzip dpkg-dev python3 \
        xvfb xauth xdotool xclip inotify-tools
}

# Writes a deb-src entry for every deb entry of the system's own sources, in a file of ours.
write_source_entries() {
    local list=$1
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed -e 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources
    else
        sed -n -e 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list
    fi | "${as_root[@]}" tee "$list" >/dev/null
}

# Fetches Debian's source of PACKAGE=VERSION into the current folder. The source entries are
# there only meanwhile: they go again however this ends, an interruption too.
fetch_source() (
    package=$1
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        list=/etc/apt/sources.list.d/vialwright-deb-src.sources
    else
        list=/etc/apt/sources.list.d/vialwright-deb-src.list
    fi
    trap '"${as_root[@]}" rm -f "$list"' EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    write_source_entries "$list"
    status=0
    "${apt[@]}" update && apt-get -qq source "$package" || status=$?
    "${as_root[@]}" rm -f "$list"
    "${apt[@]}" update || true
    return $status
)

configure_qt() {
    local src=$1 prefix=$2 host_cmake=/usr/lib/x86_64-linux-gnu/cmake
    "$src/configure" -prefix "$prefix" -release \
        -xplatform win32-g++ -device-option CROSS_COMPILE=x86_64-w64-mingw32- -qt-host-path /usr \
        -nomake examples -nomake tests -no-dbus -opengl no -no-icu -no-zstd \
        -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -qt-doubleconversion \
        -no-feature-sql -no-feature-network -no-feature-concurrent -no-feature-xml \
        -no-feature-printsupport -no-feature-androiddeployqt -no-feature-tabletevent \
        -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" -DQt6HostInfo_DIR="$host_cmake/Qt6HostInfo"
}

# Builds Debian's source of PACKAGE=VERSION for Windows into the cache folder TARGET, unless a
# finished build is already there: BUILDER is called with the source, a build folder and the
# folder to install into. A half-built one never takes the cache's name: it is installed beside
# it and renamed when it is complete.
build_once() {
    local target=$1 package=$2 builder=$3 src
    [ -f "$target/.vialwright-complete" ] && return 0
    echo "== Building ${package%%=*} ${package#*=} for Windows into $target (once)"
    build_work=$(mktemp -d "${TMPDIR:-/tmp}/vialwright-${package%%=*}.XXXXXX")
    trap 'rm -rf "$build_work"' EXIT
    (cd "$build_work" && fetch_source "$package")
    src=$(find "$build_work" -mindepth 1 -maxdepth 1 -type d -name "${package%%=*}-*" | head -n1)
    rm -rf "$target.partial"
    mkdir -p "$build_work/build" "$(dirname "$target")"
    "$builder" "$src" "$build_work/build" "$target.partial" "$target"
    touch "$target.partial/.vialwright-complete"
    rm -rf "$target"
    mv "$target.partial" "$target"
    rm -rf "$build_work"
    trap - EXIT
}

# SOURCE BUILD_FOLDER PREFIX
build_qt() {
    (cd "$2" && logged "$2/configure.log" configure_qt "$1" "$3" &&
        cmake --build . --parallel "$jobs" && cmake --install .)
}

# SOURCE BUILD_FOLDER PREFIX FINAL_PREFIX: the workbook library of --format xlsx.
build_xlsxwriter() {
    logged "$2/configure.log" cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DBUILD_SHARED_LIBS=ON \
        -DCMAKE_INSTALL_PREFIX="$3"
    cmake --build "$2" --parallel "$jobs"
    cmake --install "$2" >/dev/null
    # Its pkg-config file names the folder it was installed into, not the one it is used from.
    sed -i "s|$3|$4|g" "$3/lib/pkgconfig/xlsxwriter.pc"
}

install_tools
qt_debian_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools)
qt_version=${qt_debian_version%%+*}
qt_version=${qt_version%%-*}
qt=${VIALWRIGHT_QT_WINDOWS:-${XDG_CACHE_HOME:-$HOME/.cache}/vialwright/qt-$qt_version-mingw-x86_64}
cache=$(dirname "$qt")
xlsxwriter_debian_version=$(dpkg-query -W -f='${source:Version}' libxlsxwriter-dev)
xlsxwriter_version=${xlsxwriter_debian_version%%-*}
xlsxwriter=${VIALWRIGHT_XLSXWRITER_WINDOWS:-$cache/xlsxwriter-$xlsxwriter_version-mingw-x86_64}
echo "== Qt for Windows: $qt"
build_once "$qt" "qt6-base=$qt_debian_version" build_qt
build_once "$xlsxwriter" "libxlsxwriter=$xlsxwriter_debian_version" build_xlsxwriter

echo "== Building the Linux programs to compare with in $build/linux"
configure "$build/linux" -DCMAKE_BUILD_TYPE=Release -DVIALWRIGHT_BENCH=OFF
cmake --build "$build/linux" --parallel "$jobs" --target vialwright vialwright-report

echo "== Building Vialwright for Windows in $build"
configure "$build" -DCMAKE_BUILD_TYPE=Release -DVIALWRIGHT_BENCH=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DVIALWRIGHT_QT_WINDOWS="$qt" -DVIALWRIGHT_XLSXWRITER_WINDOWS="$xlsxwriter" \
    -DVIALWRIGHT_HOST_BUILD="$build/linux" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$root/tests/windows/wine-run.sh;$qt;$xlsxwriter;$build/wine-prefix"
cmake --build "$build" --parallel "$jobs"
cmake --build "$build" --target windows-packages

echo "== Testing under Wine"
# Each Wine server keeps its socket in a folder of TMPDIR that outlives it: this run's folders
# go with the run.
wine_tmp=$(mktemp -d "${TMPDIR:-/tmp}/vialwright-wine.XXXXXX")
trap 'rm -rf "$wine_tmp"' EXIT
TMPDIR=$wine_tmp ctest --test-dir "$build" -j "$jobs" --output-on-failure
echo "== Done: $build/Vialwright-*-windows-x64.zip and $build/Vialwright-*-windows-x64-setup.exe"
