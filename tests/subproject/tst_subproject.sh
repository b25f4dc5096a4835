#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# The source tree built inside another project (tests/subproject/parent, with
# add_subdirectory, offline): the parent's build gets the libraries alone,
# with prefixed or namespaced targets, and no test, benchmark or program;
# BUILD_TESTING is honoured; no file lies outside the subproject's build
# folder but the parent's own; cpack is not set up; a program of the parent
# links the module by its installed package's name and runs; the parent's
# install installs nothing of the subproject unless VKT_INSTALL asks for it.
# Usage: tst_subproject.sh SOURCE_DIR QT_MAJOR
set -uo pipefail
source=$1
major=${2:-5}
namespace=omba_vkt
[ "$major" = 6 ] && namespace=omba_vkt_qt6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() {
    echo "FAIL: $*"
    status=1
}

configure() { # BUILD_DIR CMAKE_ARGS...
    local build=$1
    shift
    if ! cmake -S "$source/tests/subproject/parent" -B "$build" -DVKT_SOURCE_DIR="$source" \
            -DVKT_QT_MAJOR="$major" -DVKT_NAMESPACE="$namespace" "$@" >"$build.log" 2>&1; then
        cat "$build.log"
        echo "FAIL: the parent project does not configure ($*)"
        exit 1
    fi
}
# The subproject's targets of the build BUILD_DIR that match REGEX.
targets_matching() {
    cut -d' ' -f1 "$1/subproject_targets.txt" | grep -E "$2"
}

# 1. Default options, the parent with include(CTest), so BUILD_TESTING is ON.
build=$work/build
configure "$build"
# The parent's program alone first: it gets what the module opens at run
# time (the name picker) with the module.
if ! cmake --build "$build" -j 4 --target parent_app >"$work/build.out" 2>&1; then
    tail -40 "$work/build.out"
    echo "FAIL: the parent's program does not build"
    exit 1
fi
if output=$(QT_QPA_PLATFORM=offscreen "$build/parent_app" 2>"$work/parent_app.err"); then
    [[ $output == "Qt $major: "* ]] || fail "parent_app printed: $output"
else
    fail "parent_app, linked with $namespace::omba_vkt and built alone, failed: $output $(cat "$work/parent_app.err")"
fi
if ! cmake --build "$build" -j 4 >"$work/build.out" 2>&1; then
    tail -40 "$work/build.out"
    echo "FAIL: the parent project does not build"
    exit 1
fi

# Only the libraries and their helpers, each with the project's prefix.
[ -s "$build/subproject_targets.txt" ] || fail "the parent found no target of the subproject"
unprefixed=$(targets_matching "$build" '^' | grep -Ev '^(vkt_|omba_vkt)')
[ -z "$unprefixed" ] || fail "targets without the project's prefix:" $unprefixed
programs=$(grep ' EXECUTABLE$' "$build/subproject_targets.txt" | cut -d' ' -f1)
[ -z "$programs" ] || fail "programs in the parent's build:" $programs
extra='^(tst_|bench_|fuzz_|vkt_test_|vkt_bench|vkt_fuzz|vkt_host_setup$|vkt_host$|vkt_host_core$|vkt_host_bridge$|vkt_host_translations$|vkt_lint$)'
found=$(targets_matching "$build" "$extra")
[ -z "$found" ] || fail "test, benchmark, fuzz or program targets in the parent's build:" $found
tests=$(cd "$build" && ctest -N | sed -n 's/^Total Tests: //p')
[ "$tests" = 0 ] || fail "the parent's ctest has $tests tests, not its own none"

# No file outside the subproject's folder but the parent's own (its
# program's objects lie under CMakeFiles/parent_app.dir, named after the
# source's path, which may hold the tree's name). Qt 6's own
# package files write .qt into the top build folder of whatever build finds
# Qt 6, as they would for the parent's own find_package.
allowed=' CMakeCache.txt CMakeFiles CTestTestfile.cmake DartConfiguration.tcl Makefile Testing cmake_install.cmake 
         parent_app subproject_targets.txt omba_vkt .qt '
for entry in "$build"/* "$build"/.[!.]*; do
    [ -e "$entry" ] || continue
    name=${entry##*/}
    [[ $allowed == *" $name "* ]] || fail "the subproject wrote $name into the parent's build folder"
done
ours=$(cd "$build" && find . -path ./omba_vkt -prune -o \( -iname '*vkt*' -o -iname '*omba*' -o -iname '*lom_stev*' \
    -o -iname '*host_platform*' \) -print | grep -v '^\./omba_vkt$\|^\./subproject_targets\.txt$\|^\./CMakeFiles/vkt_subproject_parent\|^\./CMakeFiles/parent_app\.dir/')
[ -z "$ours" ] || fail "files of the subproject outside its folder:" $ours
cpack=$(find "$build" -name 'CPack*Config.cmake')
[ -z "$cpack" ] || fail "cpack is set up:" $cpack


# The parent's install installs its own program alone; with VKT_INSTALL, the
# libraries too.
cmake --install "$build" --prefix "$work/prefix" >/dev/null || fail "the parent's install failed"
installed=$(cd "$work/prefix" && find . ! -type d | sort)
[ "$installed" = "./bin/parent_app" ] || fail "the parent's install installed:" $installed
configure "$build" -DVKT_INSTALL=ON
cmake --build "$build" -j 4 >"$work/build_install.out" 2>&1 || fail "the build with VKT_INSTALL=ON failed"
cmake --install "$build" --prefix "$work/prefix_asked" >/dev/null || fail "the install with VKT_INSTALL=ON failed"
library=$(find "$work/prefix_asked" -name "libomba_vkt${namespace#omba_vkt}.so.1")
[ -n "$library" ] || fail "VKT_INSTALL=ON installed no libomba_vkt${namespace#omba_vkt}.so.1"

# 2. BUILD_TESTING=OFF turns the tests off, even where VKT_BUILD_TESTS asks
# for them; without it, VKT_BUILD_TESTS turns them on (the check above sees
# test targets where they exist).
configure "$work/no_testing" -DBUILD_TESTING=OFF -DVKT_BUILD_TESTS=ON -DVKT_BUILD_APPS=ON
found=$(targets_matching "$work/no_testing" '^tst_')
[ -z "$found" ] || fail "BUILD_TESTING=OFF, and test targets:" $found
configure "$work/testing" -DVKT_BUILD_TESTS=ON -DVKT_BUILD_APPS=ON
targets_matching "$work/testing" '^tst_' >/dev/null || fail "VKT_BUILD_TESTS=ON made no test target"

# 3. Built on its own with BUILD_TESTING=OFF: no tests either.
if cmake -S "$source" -B "$work/top" -DVKT_QT_MAJOR="$major" -DBUILD_TESTING=OFF >"$work/top.log" 2>&1; then
    tests=$(cd "$work/top" && ctest -N 2>/dev/null | sed -n 's/^Total Tests: //p')
    [ "${tests:-0}" = 0 ] || fail "built on its own with BUILD_TESTING=OFF, $tests tests"
else
    cat "$work/top.log"
    fail "the project does not configure on its own with BUILD_TESTING=OFF"
fi

[ "$status" -eq 0 ] && echo "the subproject build is the libraries alone, in its own folder"
exit "$status"
