#!/usr/bin/env bash
# vialwright-lists must build and link without the workbook room: nothing of libxlsxwriter or
# zlib goes into it. Ninja names every file a target is built from; the report, which needs the
# workbook, shows that the query sees it when it is there.
set -euo pipefail
build=$1
lists=$(ninja -C "$build" -t inputs lists/vialwright-lists)
report=$(ninja -C "$build" -t inputs report/vialwright-report)
if grep -Eq '/workbook/|xlsxwriter|libz\.' <<<"$lists"; then
    echo "vialwright-lists is built from the workbook room:" >&2
    grep -E '/workbook/|xlsxwriter|libz\.' <<<"$lists" >&2
    exit 1
fi
if ! grep -q '/workbook/' <<<"$report"; then
    echo "the query does not see the workbook room in vialwright-report either" >&2
    exit 1
fi
readelf -d "$build/lists/vialwright-lists" | grep -E 'xlsxwriter|libz\.' && {
    echo "vialwright-lists links libxlsxwriter or zlib" >&2
    exit 1
}
echo "vialwright-lists is built without the workbook room"
