#!/usr/bin/env bash
# The installer as a user runs it, silently, under Wine in a prefix of its own:
#   check_installer.sh SETUP.exe DATA_FOLDER WORK_FOLDER
# It installs for the user alone, the Start menu entry starts the window in
# %USERPROFILE%\Vialwright with the default lists there, the installed programs start with the
# DLLs they came with, a second install keeps the user's lists, and the uninstaller takes the
# programs and leaves the lists.
set -uo pipefail
setup=$1 data=$2 work=$3
here=$(dirname "$0")
source "$here/wine-env.sh"

fail() { echo "FAIL: $*"; exit 1; }
[ -f "$setup" ] || { echo "Skipped: no installer; build the target windows-packages first"; exit 77; }

rm -rf "$work" "$work.lock"
mkdir -p "$(dirname "$work")"
# No DLL folders: the installed programs must find everything beside them.
wine_env "$work"
user=$(wine_user_folder)
programs="$user/AppData/Local/Programs/Vialwright"
lists="$user/Vialwright"
link="$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Vialwright.lnk"

install() {
    timeout 300 wine "$setup" /S || fail "the installer ended with $?"
    wineserver -w
}

install
for file in vialwright.exe vialwright-report.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll \
    libstdc++-6.dll platforms/qwindows.dll platforms/qoffscreen.dll \
    styles/qwindowsvistastyle.dll uninstall.exe; do
    [ -f "$programs/$file" ] || fail "not installed: $file"
done
for list in Colors Odors Appearances Translucencies Types; do
    cmp -s "$data/$list.pot" "$lists/$list.pot" || fail "default list not in place: $list.pot"
done
[ -f "$link" ] || fail "no Start menu entry"
# A shortcut holds its working folder as UTF-16.
python3 - "$link" <<'PY' || fail "the Start menu entry does not start in %USERPROFILE%\\Vialwright"
import sys
data = open(sys.argv[1], "rb").read()
user = "C:\\users\\"
sys.exit(0 if any(f"{user}{name}\\Vialwright".encode("utf-16-le") in data
                  for name in [__import__("getpass").getuser()]) else 1)
PY

# The installed report program runs on the installed DLLs alone, in the user's lists folder.
report=$(cd "$lists" && timeout 120 wine "$programs/vialwright-report.exe" --seed 7 --count 2) ||
    fail "the installed vialwright-report did not run"
[ "$(printf '%s\n' "$report" | wc -l)" -eq 2 ] || fail "the installed report: $report"

# The user's own lists survive a second install and the uninstaller.
printf 'Name\xb7\tWeight\xb7\r\nMine\xb7\t3\r\n' >"$lists/Types.pot"
cp "$lists/Types.pot" "$work.mine"
install
cmp -s "$work.mine" "$lists/Types.pot" || fail "a second install replaced the user's Types.pot"

timeout 300 wine "$programs/uninstall.exe" /S || fail "the uninstaller ended with $?"
wineserver -w
[ ! -e "$programs/vialwright.exe" ] || fail "the uninstaller left the programs"
[ ! -e "$link" ] || fail "the uninstaller left the Start menu entry"
cmp -s "$work.mine" "$lists/Types.pot" || fail "the uninstaller took the user's Types.pot"
rm -f "$work.mine"
echo "PASS: installed, started, reinstalled and uninstalled"
