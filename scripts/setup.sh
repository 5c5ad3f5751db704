#!/usr/bin/env bash
# Installs what building and testing Vialwright needs on Debian 12, when it is missing.
# The other scripts run it first; it is safe to run on its own, as often as you like.
#   setup.sh [--build-only] [PACKAGE...]
# --build-only: only what building and starting the window needs; PACKAGEs: more of a script's
# own, installed the same way.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

build_only=false
if [ "${1:-}" = --build-only ]; then
    build_only=true
    shift
fi

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libgl-dev
    libxlsxwriter-dev zlib1g-dev
    fonts-dejavu-core xvfb xauth
)
# Only the spreadsheet itself, to read workbooks back: its recommendations would bring other
# fonts, and with them another face for the window's text.
bare_packages=()
if ! $build_only; then
    packages+=(
        libbenchmark-dev
        "clang-$fuzz_clang_version" "libclang-rt-$fuzz_clang_version-dev"
        # The screen reader test: a real X server, a session bus, the accessibility bus and Orca.
        dbus dbus-daemon at-spi2-core python3-pyatspi orca speech-dispatcher xdotool procps
        # The programs users paste batches into, and the shells completion is written for.
        python3-openpyxl pandoc cmark-gfm zsh fish
        # The workbook's pages as LibreOffice prints them, read back as text, and the workbook
        # writer the benchmark measures the program against.
        poppler-utils python3-xlsxwriter
        # An editor that writes list files in UTF-8, UTF-16 and code pages for the tests.
        vim
        desktop-file-utils appstream man-db lintian dpkg-dev file inotify-tools
    )
    bare_packages+=(libreoffice-calc-nogui)
fi
packages+=("$@")

# Prints those of the given packages that are not installed.
missing_of()
{
    local p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            echo "$p"
        fi
    done
}

mapfile -t missing < <(missing_of "${packages[@]}")
mapfile -t missing_bare < <(missing_of "${bare_packages[@]}")
all_missing=("${missing[@]}" "${missing_bare[@]}")
[ ${#all_missing[@]} -gt 0 ] || exit 0

# Waits for another apt or an unattended upgrade to let go of the lock instead of failing.
apt=(apt-get -o DPkg::Lock::Timeout=600 -qq)
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "Missing packages. Run as root:" >&2
        echo "  apt-get update" >&2
        if [ ${#missing[@]} -gt 0 ]; then
            echo "  apt-get install -y ${missing[*]}" >&2
        fi
        if [ ${#missing_bare[@]} -gt 0 ]; then
            echo "  apt-get install -y --no-install-recommends ${missing_bare[*]}" >&2
        fi
        exit 1
    fi
    apt=(sudo "${apt[@]}")
fi
echo "Installing: ${all_missing[*]}"
"${apt[@]}" update
if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y "${missing[@]}"
fi
if [ ${#missing_bare[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y --no-install-recommends \
        "${missing_bare[@]}"
fi
