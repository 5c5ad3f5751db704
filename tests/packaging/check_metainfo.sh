#!/usr/bin/env bash
# The installed AppStream metadata passes appstreamcli validate, offline, alone and together
# with the tree around it, where the launcher it names must be found.
#   check_metainfo.sh ROOT
source "$(dirname "$0")/lib.sh"
require_tools appstreamcli
root=$1
appstreamcli validate --no-net --explain "$root/share/metainfo/$APP_ID.metainfo.xml" ||
    fail "appstreamcli validate"
appstreamcli validate-tree --no-net --explain "$root" || fail "appstreamcli validate-tree"
# Software centres compare the release with the package's version, so it is the same one.
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$root/share/metainfo/$APP_ID.metainfo.xml" |
    head -n 1)
[[ $release == "$VIALWRIGHT_VERSION" ]] ||
    fail "the newest AppStream release is '$release', the package's version $VIALWRIGHT_VERSION"
echo "AppStream metadata valid, release $release"
