#!/usr/bin/env bash
# Builds the Debian package from the sources in one of two ways, then packs it with cpack:
#   distribution: as a distribution would, with the flags of dpkg-buildflags (every hardening
#                 feature) and no build type of ours;
#   plain:        as the README's Install section builds, with no flags from outside.
# Checks it with lintian, which must find no error and no missing hardening either way, and runs
# its programs from a copy unpacked with dpkg-deb -x. Nothing is installed on the machine.
#   check_debian_package.sh distribution|plain CMAKE CPACK SOURCE BUILT_REPORT DATA WORK
source "$(dirname "$0")/lib.sh"
require_tools dpkg-deb dpkg-shlibdeps dpkg-buildflags lintian file inotifywait ninja python3
mode=$1 cmake=$2 cpack=$3 source=$4 built_report=$5 data=$6 work=$7

rm -rf "$work"
mkdir -p "$work"
build=$work/build
# Only the programs are built, as scripts/run.sh builds them, not the tests: whatever else the
# package holds must be there from configuring.
configure_and_build()
{
    "$cmake" -S "$source" -B "$build" -G Ninja -DVIALWRIGHT_BENCH=OFF \
        -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "$@" &&
        "$cmake" --build "$build" --target vialwright "${COMMAND_PROGRAMS[@]}"
}
# CMake takes no CPPFLAGS, so they go with the compiler's flags, as debhelper passes them. The
# flags map the source folder away from the debugging data by the folder they are asked in.
build_distribution()
{
    cd "$source"
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
        LDFLAGS=$(dpkg-buildflags --get LDFLAGS) configure_and_build -DCMAKE_BUILD_TYPE=None
}
build_plain()
{
    unset CFLAGS CXXFLAGS CPPFLAGS LDFLAGS DEB_BUILD_MAINT_OPTIONS
    configure_and_build -DCMAKE_BUILD_TYPE=Release
}
case $mode in
distribution | plain) ;;
*) fail "unknown way of building: $mode" ;;
esac
if ! ("build_$mode") >"$work/build.log" 2>&1; then
    cat "$work/build.log" >&2
    fail "the $mode build for the package"
fi
# lintian sees the hardening only where a call needed it, so the flags are checked at the source.
flags_missing=$(python3 - "$build/compile_commands.json" <<'PYTHON'
import json, sys
for unit in json.load(open(sys.argv[1])):
    command = unit.get("command", " ".join(unit.get("arguments", [])))
    for flag in ("-fstack-protector-strong", "-D_FORTIFY_SOURCE="):
        if flag not in command:
            print(unit["file"], "lacks", flag)
PYTHON
) || fail "no compile commands in $build"
[[ -z $flags_missing ]] || fail "the $mode build lacks hardening flags: $flags_missing"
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
lintian "${as_root[@]}" -I --pedantic --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
    true
cat "$work/lintian.log"
if grep -q '^E: ' "$work/lintian.log"; then
    fail "lintian found errors"
fi
if grep -q '^.: [^ ]*: hardening-' "$work/lintian.log"; then
    fail "lintian found programs of the $mode build without hardening"
fi

root=$work/unpacked
dpkg-deb -x "$deb" "$root"
check_tree "$root/usr"
[[ -z $(find "$root" -path '*/share/man/*' -name '*.1') ]] || fail "a manual page is not gzipped"
check_report "$root/usr/bin/vialwright-report" "$built_report" "$work/empty"
check_versions "$root/usr"
launcher=$(entry_command "$root/usr/share/applications/$APP_ID.desktop")
[[ $launcher == /usr/libexec/vialwright/vialwright-launch ]] ||
    fail "the desktop entry starts '$launcher'"
check_launcher "$root$launcher" "$work" "$data"
echo "package $(basename "$deb") of the $mode build passes lintian and runs unpacked"
