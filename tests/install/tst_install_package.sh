#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a consumer gets:
# only headers it can use, each compiling on its own; package files that
# name no path of this machine; an application that builds against the
# package with find_package and runs, also once installed; and a plain
# tclsh that requires the Tcl package from the package's own folder.
#
# With OTHER_BUILD_DIR, a build of the other Qt major, both builds are
# installed into the one prefix, and every check runs for each package:
# the two must install side by side, each usable as if it were alone.
# Usage: tst_install_package.sh BUILD_DIR SOURCE_DIR [OTHER_BUILD_DIR]
set -euo pipefail
build=$1
source=$2
other=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

# The Qt major of a build, from its cache.
qt_major() {
    sed -n 's/^VKT_QT_MAJOR:[A-Z]*=//p' "$1/CMakeCache.txt"
}

builds=("$build")
[ -n "$other" ] && builds+=("$other")
for each in "${builds[@]}"; do
    cmake --install "$each" --prefix "$prefix" >/dev/null
done

# check_package MAJOR: the checks of the package that the build of MAJOR
# installed. The Qt 6 build's names carry "_qt6", and its headers lie in
# include/omba_vkt_qt6.
check_package() {
    local major=$1 suffix="" include=$prefix/include
    if [ "$major" = 6 ]; then
        suffix=_qt6
        include=$prefix/include/omba_vkt_qt6
    fi
    local package=omba_vkt$suffix
    echo "== $package (Qt $major)"
    test -f "$prefix/lib/$package/pkgIndex.tcl"
    test -f "$prefix/lib/libomba_vkt$suffix.so"
    test -f "$prefix/lib/libhost_platform$suffix.so"
    test -f "$prefix/lib/liblom_stev$suffix.so"

    # A header is installed only when it declares something exported, or
    # when such a header includes it (directly or through other such
    # headers).
    local installed wanted more unused
    mapfile -t installed < <(cd "$include" && find omba host -name '*.h' | sort)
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
        return 1
    fi

    # The package config, the exported targets and the pkg-config file find
    # their dependencies on the consumer's machine and name their own files
    # relative to the prefix.
    local config=$prefix/lib/cmake/$package status=0
    for file in "$config"/*.cmake "$prefix/lib/pkgconfig/$package.pc"; do
        if sed "s|$prefix|<prefix>|g" "$file" | grep -nE '(^|["; (])/[A-Za-z0-9_.+-]'; then
            echo "${file#"$prefix"/}: the lines above name a path of the machine that built it"
            status=1
        fi
    done
    [ "$status" -eq 0 ]

    cmake -S "$source/tests/install/headers" -B "$work/headers-$major" \
          -DCMAKE_PREFIX_PATH="$prefix" -DVKT_PACKAGE="$package" >/dev/null
    cmake --build "$work/headers-$major" >/dev/null

    # The consumer asks for C++14; the package's targets make it C++17, which
    # the headers need. It runs from its build tree and, through its install
    # run path, after its own install.
    cmake -S "$source/tests/install/consumer" -B "$work/consumer-$major" \
          -DCMAKE_PREFIX_PATH="$prefix" -DVKT_PACKAGE="$package" -DCMAKE_CXX_STANDARD=14 >/dev/null
    cmake --build "$work/consumer-$major" >/dev/null
    cmake --install "$work/consumer-$major" --prefix "$work/consumer_prefix-$major" >/dev/null
    local output program
    for program in "$work/consumer-$major/vkt_consumer" "$work/consumer_prefix-$major/bin/vkt_consumer"; do
        output=$(env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$program")
        echo "${program#"$work"/}: $output"
        [ "$output" = "Qt $major: export_data -file \"out.txt\" -format csv" ]
    done

    # Tcl's own load, from the package's folder, loads this build's library.
    output=$(printf '%s\n' "lappend auto_path {$prefix/lib/$package}" \
                 'puts [package require ::morvane::vkt]' \
                 'puts [lindex [info loaded] 0 0]' | tclsh8.6)
    echo "$output"
    [ "$output" = "1.0
$prefix/lib/libomba_vkt$suffix.so" ]
}

for each in "${builds[@]}"; do
    check_package "$(qt_major "$each")"
done
