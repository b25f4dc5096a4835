#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# vkt_host on a machine without a display: --help and --version print and
# exit 0 without touching the window system (even with a DISPLAY that
# nothing answers); a run with neither a display nor QT_QPA_PLATFORM
# chooses the offscreen platform and says so in one console line; a
# platform named by QT_QPA_PLATFORM or -platform is left as it is.
# Usage: tst_app_no_display.sh VKT_HOST VERSION
set -uo pipefail
host=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The runs register the example tasks and print the module's version.
echo 'puts "VERSION [package present ::morvane::vkt]"' >"$work/script.tcl"
note='# no display: using the offscreen platform'

failed=0
# run NAME DISPLAY_VALUE|- QT_QPA_PLATFORM_VALUE|- ARGUMENTS...: runs vkt_host
# with the two variables set to the values or, for "-", unset.
run() {
    local name=$1 display=$2 platform=$3
    shift 3
    local environment=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
    [ "$display" = - ] || environment+=("DISPLAY=$display")
    [ "$platform" = - ] || environment+=("QT_QPA_PLATFORM=$platform")
    timeout 60 "${environment[@]}" "$host" "$@" >"$work/$name" 2>"$work/$name.err"
    local code=$?
    echo "--- $name (exit $code)"
    cat "$work/$name" "$work/$name.err"
    [ "$code" -eq 0 ] || { echo "FAIL: $name exited with $code"; failed=1; }
}
expect_line() {
    grep -Fxq -- "$2" "$work/$1" || { echo "FAIL: $1: missing line: $2"; failed=1; }
}
refuse_line() {
    grep -Fxq -- "$2" "$work/$1" && { echo "FAIL: $1: unexpected line: $2"; failed=1; }
}

# Usage and version, without a display and with one that does not answer.
for display in - :4711; do
    run "help$display" "$display" - --help
    # The program's own file name, without the path that started it:
    # vkt_host_qt6 built with Qt 6.
    grep -Eq '^Usage: vkt_host(_qt6)? \[options\] \[FILE\.\.\.\]$' "$work/help$display" || { echo "FAIL: help$display: no usage"; failed=1; }
    grep -Eq '^  --tasks <FILE> +A tasks file to register' "$work/help$display" || { echo "FAIL: help$display: no --tasks line"; failed=1; }
    expect_line "help$display" 'Exit status:'
    expect_line "help$display" '  0  the run ended without an error'
    refuse_line "help$display" "$note"
    run "version$display" "$display" - --version
    [ "$(cat "$work/version$display")" = "vkt_host $version" ] || { echo "FAIL: version$display: not the version alone"; failed=1; }
done

# Qt's --help-all is no option of the program: a usage error, and no run.
timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$host" --help-all >"$work/help_all" 2>&1
code=$?
echo "--- help_all (exit $code)"
cat "$work/help_all"
[ "$code" -eq 2 ] || { echo "FAIL: --help-all exited with $code"; failed=1; }
grep -q 'registering' "$work/help_all" && { echo "FAIL: --help-all started the program"; failed=1; }

# A run: offscreen is chosen and said once, and the module works there.
run chosen - - --script "$work/script.tcl"
[ "$(grep -Fxc -- "$note" "$work/chosen")" -eq 1 ] || { echo "FAIL: chosen: the note is not there once"; failed=1; }
expect_line chosen 'VERSION 1.0'

# A platform that is named is used without the note.
run named_by_variable - minimal --script "$work/script.tcl"
run named_by_argument - - -platform minimal --script "$work/script.tcl"
for name in named_by_variable named_by_argument; do
    expect_line "$name" 'VERSION 1.0'
    refuse_line "$name" "$note"
done

[ "$failed" -eq 0 ] && echo "no display: usage, version and the offscreen platform work"
