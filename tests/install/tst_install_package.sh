#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a consumer gets:
# only headers it can use, each compiling on its own; package files that
# name no path of this machine; and an application that builds against the
# package with find_package(omba_vkt) and runs, also once installed.
# Usage: tst_install_package.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
test -f "$prefix/lib/omba_vkt/pkgIndex.tcl"
test -f "$prefix/lib/liblom_stev.so"

# A header is installed only when it declares something exported, or when
# such a header includes it (directly or through other such headers).
include=$prefix/include
mapfile -t installed < <(cd "$include" && find . -name '*.h' | sed 's|^\./||' | sort)
mapfile -t wanted < <(cd "$include" && grep -lE '\b(VKT_EXPORT|HOST_EXPORT)\b|visibility\("default"\)' "${installed[@]}")
while :; do
    mapfile -t more < <(cd "$include" && for header in "${installed[@]}"; do
        name=$(basename "$header")
        if ! printf '%s\n' "${wanted[@]}" | grep -qxF "$header" &&
           grep -qE "^#include [<\"]([A-Za-z0-9_/]*/)?$name[>\"]" "${wanted[@]}"; then
            echo "$header"
        fi
    done)
    [ "${#more[@]}" -eq 0 ] && break
    wanted+=("${more[@]}")
done
unused=$(printf '%s\n' "${installed[@]}" | grep -vxF -f <(printf '%s\n' "${wanted[@]}") || true)
if [ -n "$unused" ]; then
    echo "installed, but neither exported nor needed by an exported header:"
    echo "$unused"
    exit 1
fi

# The package config, the exported targets and the pkg-config file find
# their dependencies on the consumer's machine and name their own files
# relative to the prefix.
config=$prefix/lib/cmake/omba_vkt
status=0
for file in "$config"/*.cmake "$prefix/lib/pkgconfig/omba_vkt.pc"; do
    if sed "s|$prefix|<prefix>|g" "$file" | grep -nE '(^|["; (])/[A-Za-z0-9_.+-]'; then
        echo "${file#"$prefix"/}: the lines above name a path of the machine that built it"
        status=1
    fi
done
[ "$status" -eq 0 ]

cmake -S "$source/tests/install/headers" -B "$work/headers" \
      -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/headers" >/dev/null

# The consumer asks for C++14; the package's targets make it C++17, which
# the headers need. It runs from its build tree and, through its install
# run path, after its own install.
cmake -S "$source/tests/install/consumer" -B "$work/consumer" \
      -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_STANDARD=14 >/dev/null
cmake --build "$work/consumer" >/dev/null
cmake --install "$work/consumer" --prefix "$work/consumer_prefix" >/dev/null
for program in "$work/consumer/vkt_consumer" "$work/consumer_prefix/bin/vkt_consumer"; do
    output=$(env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$program")
    echo "${program#"$work"/}: $output"
    [ "$output" = 'export_data -file "out.txt" -format csv' ]
done
