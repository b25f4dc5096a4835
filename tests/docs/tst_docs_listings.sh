#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# The listings of the README and of docs/*.md that a reader is meant to run
# or copy, run as the documents say. A listing is checked when the line
# before its fence is a comment that says how:
#   <!-- check: tasks [NAME] -->   a tasks file: saved as NAME (default
#                                  listing-LINE.xml); vkt_lint finds nothing
#                                  in it and vkt_host --test passes it
#   <!-- check: dialog -->         a definition: the same, inside a tasks
#                                  file of one subsystem
#   <!-- check: run [needs=PROG] -->  shell commands, run with bash -e; a
#                                  PROG that is not installed skips them
#   <!-- check: tcl TASKS -->      a Tcl script, run by vkt_host --script
#                                  over the tasks file TASKS
#   <!-- check: output COMMAND --> what COMMAND prints: each line of the
#                                  listing is a line of its output, in order
#   <!-- check: cpp-sketch -->     C++ that the build compiles (the target
#                                  vkt_docs_sketch); nothing to run here
# Each document runs in a temporary folder of its own, in which
# `build/bin/vkt_host` and `build/bin/vkt_lint` stand for the programs
# under test (of either Qt major) and `examples`, `apps` and `schema` for
# the source's folders, so that commands read as they do in a clone; the
# files that one listing saves are there for the next. Headless: no
# display.
# Usage: tst_docs_listings.sh VKT_HOST VKT_LINT SOURCE_DIR
set -uo pipefail
host=$(realpath "$1")
lint=$(realpath "$2")
source=$(cd "$3" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=offscreen
mkdir -p "$work/bin"
ln -s "$host" "$work/bin/vkt_host"
ln -s "$lint" "$work/bin/vkt_lint"
export PATH="$work/bin:$PATH"

failures=0
checked=0
fail() {
    echo "$document:$line_number: $*"
    failures=$((failures + 1))
}

# check_tasks FILE: vkt_lint and vkt_host --test over FILE.
check_tasks() {
    local file=$1 output
    if ! output=$(vkt_lint "$file" 2>&1) || [ -n "$output" ]; then
        fail "vkt_lint finds something in the listing:"
        printf '%s\n' "$output"
    fi
    if ! output=$(vkt_host --test "$file" 2>&1); then
        fail "vkt_host --test fails on the listing:"
        printf '%s\n' "$output"
    fi
}

# check_listing HOW FILE: the listing in FILE, checked as HOW says.
check_listing() {
    local how=$1 listing=$2 kind argument output
    kind=${how%% *}
    argument=""
    [ "$kind" = "$how" ] || argument=${how#* }
    checked=$((checked + 1))
    case $kind in
        tasks)
            local name=${argument:-listing-$line_number.xml}
            cp "$listing" "$name"
            check_tasks "$name" ;;
        dialog)
            { echo '<tasks><subsystem name="listing">'; cat "$listing"; echo '</subsystem></tasks>'; } \
                >"listing-$line_number.xml"
            check_tasks "listing-$line_number.xml" ;;
        run)
            if [[ $argument == needs=* ]] && ! command -v "${argument#needs=}" >/dev/null; then
                echo "$document:$line_number: skipped: ${argument#needs=} is not installed"
                return
            fi
            if ! output=$(bash -e -o pipefail "$listing" 2>&1); then
                fail "the commands fail:"
                printf '%s\n' "$output"
            fi ;;
        tcl)
            cp "$listing" "listing-$line_number.tcl"
            if ! output=$(vkt_host --tasks "$argument" --script "listing-$line_number.tcl" 2>&1); then
                fail "the script fails:"
                printf '%s\n' "$output"
            fi ;;
        output)
            output=$(bash -c "$argument" 2>&1)
            local expected rest=$output
            while IFS= read -r expected; do
                if [[ $rest != *"$expected"* ]]; then
                    fail "\"$expected\" is not in the output of $argument (in this order):"
                    printf '%s\n' "$output"
                    return
                fi
                rest=${rest#*"$expected"}
            done <"$listing"
            ;;
        cpp-sketch)
            ;;
        *)
            fail "unknown check \"$how\"" ;;
    esac
}

for path in "$source/README.md" "$source"/docs/*.md; do
    document=${path#"$source"/}
    folder="$work/$(basename "$path" .md)"
    mkdir -p "$folder"
    mkdir -p "$folder/build"
    ln -s "$work/bin" "$folder/build/bin"
    for shared in examples apps schema; do
        ln -s "$source/$shared" "$folder/$shared"
    done
    (
        cd "$folder" || exit 1
        how="" state=0 line_number=0 at=0
        while IFS= read -r line; do
            line_number=$((line_number + 1))
            case $state in
                0) if [[ $line =~ ^\<!--\ check:\ (.*)\ --\>$ ]]; then
                       how=${BASH_REMATCH[1]}
                       state=1
                   fi ;;
                1) if [[ $line == '```'* ]]; then
                       : >"$work/listing"
                       at=$line_number
                       state=2
                   else
                       fail "a check comment not followed by a listing"
                       state=0
                   fi ;;
                *) if [[ $line == '```'* ]]; then
                       saved=$line_number
                       line_number=$at
                       check_listing "$how" "$work/listing"
                       line_number=$saved
                       state=0
                   else
                       printf '%s\n' "$line" >>"$work/listing"
                   fi ;;
            esac
        done <"$path"
        echo "$document: $checked listings checked"
        exit $((failures > 0))
    ) || failures=$((failures + 1))
done
[ "$failures" -eq 0 ]
