#!/usr/bin/env bash
# vialwright-report.exe under Wine reads 8-bit lists in the system's ANSI code page, which Wine
# takes from LANG: Polish lists in Windows-1250, Russian ones in Windows-1251, as the Linux
# build reads them when VIALWRIGHT_CODEPAGE names that code page. UTF-8 and UTF-16 lists read
# the same whatever the code page.
#   check_code_page.sh REPORT.exe LINUX_REPORT QT_FOLDER XLSXWRITER_FOLDER PREFIX WORK_FOLDER
set -uo pipefail
windows=$1 linux=$2 qt=$3 xlsxwriter=$4 prefix=$5 work=$6
here=$(dirname "$0")
source "$here/wine-env.sh"

fail() { echo "FAIL: $*"; exit 1; }
[ -x "$linux" ] || { echo "Skipped: no Linux build to compare with (VIALWRIGHT_HOST_BUILD)"; exit 77; }
wine_env_for_build "$prefix" "$qt" "$xlsxwriter"

# Each code page with a locale whose ANSI code page it is, and lists in its letters.
check() {
    local page=$1 locale=$2 colors=$3 types=$4
    local lists="$work/$page"
    rm -rf "$lists"
    mkdir -p "$lists"
    printf '%s\r\n' "$colors" | iconv -f UTF-8 -t "CP$page" >"$lists/Colors.pot" ||
        fail "$page: iconv"
    printf 'Name\xc2\xb7\tWeight\xc2\xb7\r\n%s\xc2\xb7\t3\r\n' "$types" |
        iconv -f UTF-8 -t "CP$page" >"$lists/Types.pot" || fail "$page: iconv"
    printf '%s\r\n' "$colors" | iconv -f UTF-8 -t UTF-16 >"$lists/Odors.pot"
    local expected="$work/$page.expected" got="$work/$page.windows"
    (cd "$lists" && VIALWRIGHT_CODEPAGE=$page "$linux" --seed 7 --count 12 --format json) \
        >"$expected" || fail "$page: the Linux build failed"
    grep -q "$types" "$expected" || fail "$page: the Linux build did not read \"$types\""
    (cd "$lists" && LANG=$locale LC_ALL=$locale timeout 120 wine "$windows" --seed 7 --count 12 \
        --format json) >"$got" || fail "$page: the Windows build failed"
    cmp "$expected" "$got" || fail "$page ($locale): the bytes differ"
}

# Wine may learn the locale when its server starts: each code page gets a server of its own
# (the prefix is this check's alone).
wineserver -k 2>/dev/null
check 1250 pl_PL.UTF-8 "złoty" "Łódź"
wineserver -k 2>/dev/null
check 1251 ru_RU.UTF-8 "зелёный" "Сон"
wineserver -k 2>/dev/null
echo "PASS: 8-bit lists in the system's code page, 1250 and 1251"
