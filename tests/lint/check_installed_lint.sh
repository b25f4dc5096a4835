#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# The installed checker runs from its prefix and checks the installed
# examples clean, and the installed schema validates them.
# Usage: check_installed_lint.sh BUILD_DIR [PACKAGE_NAME PROGRAM_NAME]
# PACKAGE_NAME names the data folder and PROGRAM_NAME the installed checker
# (omba_vkt_qt6 and vkt_lint_qt6 built with Qt 6; omba_vkt and vkt_lint by
# default).
set -euo pipefail
build=$1
package=${2:-omba_vkt}
program=${3:-vkt_lint}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
examples="$work/prefix/share/$package/examples/tasks.xml"
schema="$work/prefix/share/$package/schema/vkt_definitions.xsd"
test -f "$schema"
output=$("$work/prefix/bin/$program" "$examples")
[ -z "$output" ]
if command -v xmllint >/dev/null; then
    xmllint --noout --schema "$schema" "$examples"
fi
