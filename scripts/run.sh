#!/usr/bin/env bash
# Builds Vialwright and starts the window in a folder of list files.
# Usage: scripts/run.sh [FOLDER]   (default: ~/Vialwright; a folder made here gets copies of
# the built-in lists to edit, as the desktop launcher's does)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-release
"$root/scripts/setup.sh" --build-only

# The README's Install section's build, so that `cmake --install build-release` installs it; the
# tests are left to the test command.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVIALWRIGHT_BENCH=OFF \
    >/dev/null
cmake --build "$build" --target vialwright vialwright-report vialwright-lists

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    cat >&2 <<MSG
No display found: the window needs a desktop session (X11 or Wayland).
- On a desktop, run this command from a terminal inside it.
- Over SSH, connect with X forwarding: ssh -X host, then run it again.
- Without any display, a batch of potions comes from the terminal instead:
    $build/report/vialwright-report --count 10
- To start the window on a virtual screen (for a screenshot or a smoke test):
    xvfb-run -a $root/scripts/run.sh
MSG
    exit 1
fi

folder=${1:-"$HOME/Vialwright"}
"$root/packaging/make-lists-folder" "$folder" "$root/data"
cd "$folder"
echo "Lists folder: $folder (missing list files use the built-in lists; Types.pot is saved here on close)"
exec "$build/app/vialwright"
