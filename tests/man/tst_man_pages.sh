#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# A manual page against its program: the options of the page's OPTIONS
# section are those that the program's --help lists, and no others; its
# EXIT STATUS lists the statuses of --help; its version is the program's;
# vkt_host's SCRIPT COMMANDS are the ::vkt_host:: commands that the program
# makes; and man renders the page without a warning.
# Usage: tst_man_pages.sh PROGRAM PAGE
set -uo pipefail
program=$1
page=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

# compare WHAT FROM_PROGRAM FROM_PAGE: two sorted lists, one item a line.
compare() {
    if ! diff -u --label "$1 of the program" --label "$1 of $(basename "$page")" "$2" "$3"; then
        fail "the page's $1 are not the program's"
    fi
}

# The option names of --help: its lines that begin with two blanks and a
# dash ("  -h, --help", "  --tasks <FILE>", "  --format text|json");
# continuation lines are indented further.
"$program" --help >"$work/help" 2>"$work/help.err" || fail "--help exited with $?"
grep -E '^  -' "$work/help" | sed -E 's/^  //; s/  .*//' | grep -oE '(^|, )-{1,2}[A-Za-z][A-Za-z-]*' |
    sed -E 's/^, //' | sort -u >"$work/help_options"
[ -s "$work/help_options" ] || fail "--help lists no option"

# A section of the page's source, from .SH NAME to the next .SH.
section() {
    awk -v name="$1" '/^\.SH / { inside = ($0 == ".SH " name || $0 == ".SH \"" name "\"") ; next } inside' "$page"
}
# The option names of the page: the words with a dash on each tag line of
# OPTIONS (the line after .TP), with roff's \- as a dash.
section OPTIONS | awk 'tag { print; tag = 0 } /^\.TP/ { tag = 1 }' | sed 's/\\-/-/g; s/\\f[BIRP]//g' |
    grep -oE '(^|[ "])-{1,2}[A-Za-z][A-Za-z-]*' | sed -E 's/^[ "]//' | sort -u >"$work/page_options"
compare options "$work/help_options" "$work/page_options"

# The exit statuses: "  N  what" after --help's "Exit status:", ".TP .B N"
# in the page.
sed -n '/^Exit status:/,$p' "$work/help" | grep -oE '^  [0-9]+ ' | tr -d ' ' | sort -u >"$work/help_statuses"
[ -s "$work/help_statuses" ] || fail "--help lists no exit status"
section "EXIT STATUS" | awk 'tag { print; tag = 0 } /^\.TP/ { tag = 1 }' | sed -nE 's/^\.B ([0-9]+)$/\1/p' |
    sort -u >"$work/page_statuses"
compare "exit statuses" "$work/help_statuses" "$work/page_statuses"

# The version: "NAME VERSION" of --version; "omba_vkt VERSION" in .TH.
version=$("$program" --version 2>/dev/null | awk '{ print $NF }')
grep -Eq "^\.TH .* \"omba_vkt $version\" " "$page" || fail "the page's .TH does not carry the version $version"
grep -Eq "^\.TH \"$(basename "$page" .1 | tr '[:lower:]' '[:upper:]')\" 1 " "$page" ||
    fail "the page's .TH does not name $(basename "$page" .1)"

# vkt_host's script commands, as the program makes them.
if section "SCRIPT COMMANDS" | grep -q .; then
    printf '%s\n' 'puts "COMMANDS: [lsort [info commands ::vkt_host::*]]"' 'exit 0' >"$work/commands.tcl"
    "$program" --script "$work/commands.tcl" 2>/dev/null | sed -n 's/^COMMANDS: //p' | tr ' ' '\n' |
        grep . | sort -u >"$work/program_commands"
    [ -s "$work/program_commands" ] || fail "the program lists no ::vkt_host:: command"
    section "SCRIPT COMMANDS" | awk 'tag { print; tag = 0 } /^\.TP/ { tag = 1 }' |
        grep -oE '::vkt_host::[a-z_]+' | sort -u >"$work/page_commands"
    compare "script commands" "$work/program_commands" "$work/page_commands"
fi

# man renders the page with groff's warnings on and says nothing on
# standard error; the rendered page names the program and its options.
if command -v man >/dev/null; then
    MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" >"$work/rendered" 2>"$work/rendered.err" ||
        fail "man -l exited with $?"
    if [ -s "$work/rendered.err" ]; then
        cat "$work/rendered.err"
        fail "man -l warned"
    fi
    grep -q "^NAME" "$work/rendered" || fail "the rendered page has no NAME"
    grep -q -- "--version" "$work/rendered" || fail "the rendered page shows no --version"
else
    echo "man is not installed: the page's rendering is not checked"
fi

[ "$failed" -eq 0 ] && echo "$(basename "$page"): the options, exit statuses, version and commands of $(basename "$program")"
exit "$failed"
