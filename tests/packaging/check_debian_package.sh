#!/usr/bin/env bash
# Builds the Debian package with cpack, checks it with lintian, and runs its programs from a
# copy unpacked with dpkg-deb -x. Nothing is installed on the machine.
#   check_debian_package.sh CPACK BUILD_DIR BUILT_REPORT BUILTIN_TYPES WORK
source "$(dirname "$0")/lib.sh"
require_tools dpkg-deb dpkg-shlibdeps lintian file
cpack=$1 build=$2 built_report=$3 builtin_types=$4 work=$5

rm -rf "$work"
mkdir -p "$work"
"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log" >&2
    fail "cpack -G DEB"
}
shopt -s nullglob
debs=("$work"/out/*.deb)
((${#debs[@]} == 1)) || fail "cpack made ${#debs[@]} packages, not one"
deb=${debs[0]}

field()
{
    dpkg-deb -f "$deb" "$1"
}
[[ $(field Package) == vialwright ]] || fail "package name $(field Package)"
[[ $(field Version) == "$VIALWRIGHT_VERSION" ]] || fail "version $(field Version)"
[[ $(field Section) == misc ]] || fail "section $(field Section)"
[[ -n $(field Maintainer) ]] || fail "no maintainer"
[[ -n $(field Description) ]] || fail "no description"
# From shlibdeps: the Qt libraries the programs link, not a list kept by hand.
for library in libqt6core6 libqt6gui6 libqt6widgets6 libc6; do
    [[ $(field Depends) == *"$library"* ]] || fail "Depends lacks $library: $(field Depends)"
done

as_root=()
(($(id -u) == 0)) && as_root=(--allow-root)
lintian "${as_root[@]}" --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
cat "$work/lintian.log"
if grep -q '^E: ' "$work/lintian.log"; then
    fail "lintian found errors"
fi

root=$work/unpacked
dpkg-deb -x "$deb" "$root"
check_tree "$root/usr"
[[ -z $(find "$root" -path '*/share/man/*' -name '*.1') ]] || fail "a manual page is not gzipped"
check_report "$root/usr/bin/vialwright-report" "$built_report" "$work/empty"
launcher=$(entry_command "$root/usr/share/applications/$APP_ID.desktop")
[[ $launcher == /usr/libexec/vialwright/vialwright-launch ]] ||
    fail "the desktop entry starts '$launcher'"
check_launcher "$root$launcher" "$work/home of a user" "$builtin_types"
echo "package $(basename "$deb") builds, passes lintian and runs unpacked"
