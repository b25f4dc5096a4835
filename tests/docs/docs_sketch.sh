#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Writes the C++ sketch of a document (the listing after the line
# "<!-- check: cpp-sketch -->") as a source file that the build compiles:
# its #include lines first, the rest as the body of a function that gets
# the host's main window, as the sketch says.
# Usage: docs_sketch.sh DOCUMENT OUT.cpp
set -euo pipefail
document=$1
out=$2
state=0
includes=""
body=""
while IFS= read -r line; do
    case $state in
        0) [ "$line" = "<!-- check: cpp-sketch -->" ] && state=1 ;;
        1) [[ $line == '```'* ]] && state=2 ;;
        2) if [[ $line == '```'* ]]; then
               state=3
               break
           elif [[ $line == '#include '* ]]; then
               includes+="$line"$'\n'
           elif [ -z "$line" ]; then
               body+=$'\n'
           else
               body+="    $line"$'\n'
           fi ;;
    esac
done <"$document"
if [ "$state" -ne 3 ]; then
    echo "$document: no listing after <!-- check: cpp-sketch -->" >&2
    exit 1
fi
{
    echo "// Written by tests/docs/docs_sketch.sh from $(basename "$document"); do not edit."
    printf '%s' "$includes"
    echo '#include <QWidget>'
    echo '#include <string>'
    echo
    echo 'void docs_sketch(QWidget* main_window)'
    echo '{'
    printf '%s' "$body"
    echo '}'
} >"$out.new"
# Rewritten only when changed, so that a build without a change compiles
# nothing.
if cmp -s "$out.new" "$out"; then
    rm "$out.new"
else
    mv "$out.new" "$out"
fi
