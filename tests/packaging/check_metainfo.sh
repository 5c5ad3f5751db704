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
