#!/usr/bin/env bash
# Installs the build into a staging folder as `cmake --install` does for a user, under a prefix
# with a space in it, and checks that every file is in place.
#   install_tree.sh CMAKE BUILD_DIR STAGE PREFIX
source "$(dirname "$0")/lib.sh"
require_tools file
cmake=$1 build=$2 stage=$3 prefix=$4

rm -rf "$stage"
DESTDIR=$stage "$cmake" --install "$build" --prefix "$prefix" >/dev/null
check_tree "$stage$prefix"
echo "installed tree complete in $stage$prefix"
