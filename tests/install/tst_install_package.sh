#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Installs the build into a fresh prefix and checks what a consumer gets:
# only headers it can use, each compiling on its own; package files that
# name no path of this machine; an application that builds against the
# package with find_package and runs, also once installed; a plain tclsh
# that requires the Tcl package from the package's own folder; and manual
# pages that man finds.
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

# A value of a build's cache.
cache_value() {
    sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"
}
# The Qt major of a build.
qt_major() {
    cache_value "$1" VKT_QT_MAJOR
}
# The library folder and the Tcl package index's folder, under the prefix;
# the same for both majors.
libdir=$(cache_value "$build" CMAKE_INSTALL_LIBDIR)
# The path of the module of a major (suffix "" or _qt6) by the name of its
# SONAME, the file that the index loads.
module() {
    local file=$prefix/$libdir/libomba_vkt$1.so
    echo "$prefix/$libdir/$(readelf -d "$file" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')"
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
    local tcldir=$prefix/$(cache_value "$2" VKT_INSTALL_TCLDIR)
    echo "== $package (Qt $major)"
    test -f "$tcldir/pkgIndex.tcl"
    test -f "$prefix/$libdir/libomba_vkt$suffix.so"
    test -f "$prefix/$libdir/libhost_platform$suffix.so"
    test -f "$prefix/$libdir/$package/liblom_stev$suffix.so"

    # The manual pages, which man finds by the programs' names. An empty
    # CMAKE_INSTALL_MANDIR is GNUInstallDirs' default, share/man.
    local mandir page
    mandir=$(cache_value "$2" CMAKE_INSTALL_MANDIR)
    mandir=$prefix/${mandir:-share/man}
    # man and troff are not the project's: they run without a sanitizer's
    # runtime that the sanitized run preloads (troff frees with the wrong
    # call under it).
    for page in vkt_host$suffix vkt_lint$suffix; do
        test -f "$mandir/man1/$page.1.gz"
        [ "$(env -u LD_PRELOAD MANPATH="$mandir" man -w "$page")" = "$mandir/man1/$page.1.gz" ]
        env -u LD_PRELOAD MANPATH="$mandir" MANWIDTH=80 man "$page" | grep -q "^NAME"
    done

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
    local config=$prefix/$libdir/cmake/$package status=0
    for file in "$config"/*.cmake "$prefix/$libdir/pkgconfig/$package.pc"; do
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

    # What find_package accepts of the package, and what it refuses with a
    # reason: rows of "arguments|expected" (found, or a text of the refusal).
    mkdir -p "$work/request-$major"
    printf '%s\n' 'cmake_minimum_required(VERSION 3.25)' 'project(request LANGUAGES CXX)' \
        'find_package(${VKT_PACKAGE} ${VKT_ARGUMENTS} REQUIRED)' >"$work/request-$major/CMakeLists.txt"
    local row arguments want
    for row in "1|found" "1.0|found" "1.0...<2|found" "1.0.0;EXACT|found" "OPTIONAL_COMPONENTS;gui|found" \
               "0.9|that is compatible with requested version" "1.0.1|that is compatible with requested version" "2.0|that is compatible with requested version" \
               "COMPONENTS;gui|$package has no components (asked for \"gui\")"; do
        arguments=${row%%|*}
        want=${row#*|}
        rm -rf "$work/request-$major/build"
        if output=$(cmake -S "$work/request-$major" -B "$work/request-$major/build" -DCMAKE_PREFIX_PATH="$prefix" \
                          -DVKT_PACKAGE="$package" "-DVKT_ARGUMENTS=$arguments" 2>&1); then
            got=found
        else
            got=$(tr -s ' \n' ' ' <<<"$output")
        fi
        if [ "$want" = found ] && [ "$got" != found ] || [ "$want" != found ] && ! grep -qF "$want" <<<"$got"; then
            echo "find_package($package ${arguments//;/ }): expected \"$want\", got: $got"
            return 1
        fi
        echo "find_package($package ${arguments//;/ }): ${want}"
    done

    # Tcl's own load, from the package's folder, loads this build's library.
    output=$(printf '%s\n' "lappend auto_path {$tcldir}" \
                 'puts [package require ::morvane::vkt]' \
                 'puts [lindex [info loaded] 0 0]' | tclsh8.6)
    echo "$output"
    [ "$output" = "1.0
$(module "$suffix")" ]
}

for each in "${builds[@]}"; do
    check_package "$(qt_major "$each")" "$each"
done
[ -z "$other" ] && exit 0

# Both majors in one prefix, their index folders side by side in one folder
# that Tcl searches, as Debian's tclsh has /usr/lib/tcltk/<multiarch> on
# auto_path (TCLLIBPATH puts it there): Tcl reads both indexes, and each
# process gets the library of its own Qt.
echo "== both majors on one auto_path"
shared=$(dirname "$prefix/$(cache_value "$build" VKT_INSTALL_TCLDIR)")
export TCLLIBPATH=$shared
loaded() {
    printf '%s\n' "$@" 'package require ::morvane::vkt' 'puts [lindex [info loaded] 0 0]' | tclsh8.6
}
# A plain tclsh, which no host layer tells its major, gets the Qt 5 build;
# a script that sets ::wexl_qt_major chooses.
status=0
for row in "5|" "5|set ::wexl_qt_major 5" "6|set ::wexl_qt_major 6"; do
    want=${row%%|*}
    setting=${row#*|}
    suffix=""
    [ "$want" = 6 ] && suffix=_qt6
    output=$(loaded "$setting")
    echo "tclsh${setting:+ after \"$setting\"}: $output"
    [ "$output" = "$(module "$suffix")" ] || { echo "FAIL: expected $(module "$suffix")"; status=1; }
done
# Each major's host, loading the module through Tcl's load.
printf '%s\n' 'puts "LOADED [lindex [info loaded] 0 0]"' 'exit 0' >"$work/loaded.tcl"
echo '<tasks/>' >"$work/tasks.xml"
for suffix in "" _qt6; do
    output=$(env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$prefix/bin/vkt_host$suffix" --dynamic \
                 --tasks "$work/tasks.xml" --script "$work/loaded.tcl" 2>&1)
    echo "vkt_host$suffix --dynamic: $(grep '^LOADED' <<<"$output" || echo "$output")"
    grep -Fxq "LOADED $(module "$suffix")" <<<"$output" || { echo "FAIL: expected $(module "$suffix")"; status=1; }
done
exit "$status"
