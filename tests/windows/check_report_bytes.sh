#!/usr/bin/env bash
# A seeded vialwright-report.exe under Wine writes the same bytes as the Linux build, in every
# format, to standard output and through --output, and the same odds:
#   check_report_bytes.sh REPORT.exe LINUX_REPORT QT_FOLDER XLSXWRITER_FOLDER PREFIX WORK_FOLDER
set -uo pipefail
windows=$1 linux=$2 qt=$3 xlsxwriter=$4 prefix=$5 work=$6
here=$(dirname "$0")
source "$here/wine-env.sh"

fail() { echo "FAIL: $*"; exit 1; }
[ -x "$linux" ] || { echo "Skipped: no Linux build to compare with (VIALWRIGHT_HOST_BUILD)"; exit 77; }
wine_env_for_build "$prefix" "$qt" "$xlsxwriter"

# Lists with Windows-1252 bytes beyond ASCII, a middle dot inside an entry and CR LF ends, so
# that the conversion to UTF-8 and the line ends are compared too.
rm -rf "$work"
mkdir -p "$work/lists"
printf 'r\xe9d\r\n\x80uro\xb7gold\r\nplain\r\n' >"$work/lists/Colors.pot"
printf 'Name\xb7\tWeight\xb7\r\nHealing\xb7\t5\r\nNa\xefve\xb7Sleep\xb7\t2\r\n' >"$work/lists/Types.pot"

compare() {
    local name=$1
    shift
    (cd "$work/lists" && "$linux" "$@" >"$work/$name.linux") || fail "$name: the Linux build failed"
    (cd "$work/lists" && timeout 120 wine "$windows" "$@" >"$work/$name.windows") ||
        fail "$name: the Windows build failed"
    cmp "$work/$name.linux" "$work/$name.windows" || fail "$name: the bytes differ"
}

for format in text tsv csv json jsonl markdown; do
    compare "$format" --seed 1234 --count 40 --format "$format"
    compare "odds-$format" --odds --format "$format"
done
# --output: a file written and renamed into place by either system.
(cd "$work/lists" &&
    timeout 120 wine "$windows" --seed 99 --count 25 --format csv --output out.csv) ||
    fail "--output: the Windows build failed"
(cd "$work/lists" && "$linux" --seed 99 --count 25 --format csv) >"$work/output.linux"
cmp "$work/output.linux" "$work/lists/out.csv" || fail "--output: the bytes differ"
# A workbook carries the time it was made: every part but that one is compared.
(cd "$work/lists" && timeout 120 wine "$windows" --seed 5 --count 30 --format xlsx \
    --output windows.xlsx) || fail "xlsx: the Windows build failed"
(cd "$work/lists" && "$linux" --seed 5 --count 30 --format xlsx --output linux.xlsx) ||
    fail "xlsx: the Linux build failed"
parts() { unzip -Z1 "$1" | sort; }
cmp <(parts "$work/lists/linux.xlsx") <(parts "$work/lists/windows.xlsx") ||
    fail "xlsx: the parts differ"
grep -qx xl/worksheets/sheet1.xml <(parts "$work/lists/windows.xlsx") || fail "xlsx: no sheet"
while read -r part; do
    [ "$part" = docProps/core.xml ] && continue
    cmp <(unzip -p "$work/lists/linux.xlsx" "$part") <(unzip -p "$work/lists/windows.xlsx" "$part") ||
        fail "xlsx: $part differs"
done < <(parts "$work/lists/linux.xlsx")
echo "PASS: the same bytes in every format"
