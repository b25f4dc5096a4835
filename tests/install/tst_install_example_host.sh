#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# The example host of examples/host, as docs/integrating.md shows it, built
# against the installed package the way that document says: it asks for C++14 and gets
# C++17 from the package's targets, runs without a display, opens its
# dialog, presses OK from code and prints the command and its result, from
# its build tree and after its own install.
# Usage: tst_install_example_host.sh BUILD_DIR SOURCE_DIR [PACKAGE_NAME]
# PACKAGE_NAME is the build's package (omba_vkt, omba_vkt_qt6 built with Qt 6).
set -euo pipefail
build=$1
source=$2
package=${3:-omba_vkt}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The document's listings are the example's files, word for word: the fenced
# block after the line that ends in "`examples/host/FILE`:".
listing() {
    local marker="\`examples/host/$1\`:" state=0 line
    while IFS= read -r line; do
        case $state in
            0) [[ $line == *"$marker" ]] && state=1 ;;
            1) [[ $line == '```'* ]] && state=2 ;;
            *) [[ $line == '```'* ]] && return 0
               printf '%s\n' "$line" ;;
        esac
    done <"$source/docs/integrating.md"
}
status=0
for file in CMakeLists.txt main.cpp; do
    listing "$file" >"$work/readme_$file"
    if ! diff -u "$source/examples/host/$file" "$work/readme_$file"; then
        echo "docs/integrating.md: the listing of examples/host/$file differs from the file (above)"
        status=1
    fi
done
[ "$status" -eq 0 ]

cmake --install "$build" --prefix "$work/prefix" >/dev/null
cmake -S "$source/examples/host" -B "$work/host" \
      -DCMAKE_PREFIX_PATH="$work/prefix" -DVKT_PACKAGE="$package" -DCMAKE_CXX_STANDARD=14 >/dev/null
cmake --build "$work/host" >/dev/null
cmake --install "$work/host" --prefix "$work/host_prefix" >/dev/null

expected='% export_data -file "report.csv" -force -format csv
=> exported to report.csv'
for program in "$work/host/vkt_example_host" "$work/host_prefix/bin/vkt_example_host"; do
    output=$(env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$program")
    echo "${program#"$work"/}:"
    echo "$output"
    [ "$output" = "$expected" ]
done
