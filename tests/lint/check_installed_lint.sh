#!/usr/bin/env bash
# The installed checker runs from its prefix and checks the installed
# examples clean, and the installed schema validates them.
# Usage: check_installed_lint.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
examples="$work/prefix/share/omba_vkt/examples/tasks.xml"
schema="$work/prefix/share/omba_vkt/schema/vkt_definitions.xsd"
test -f "$schema"
output=$("$work/prefix/bin/vkt_lint" "$examples")
[ -z "$output" ]
if command -v xmllint >/dev/null; then
    xmllint --noout --schema "$schema" "$examples"
fi
