#!/usr/bin/env bash
# Installs the build into a fresh prefix, builds an application against it
# with find_package(omba_vkt) and runs it.
# Usage: tst_install_package.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
test -f "$work/prefix/lib/omba_vkt/pkgIndex.tcl"
test -f "$work/prefix/lib/liblom_stev.so"
cmake -S "$source/tests/install/consumer" -B "$work/consumer" \
      -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/consumer" >/dev/null
output=$(QT_QPA_PLATFORM=offscreen "$work/consumer/vkt_consumer")
echo "$output"
[ "$output" = 'export_data -file "out.txt" -format csv' ]
