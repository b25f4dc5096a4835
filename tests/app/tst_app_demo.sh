#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# The headless demo end to end: vkt_host runs apps/vkt_host/demo.tcl on the
# examples under the offscreen platform; every emitted command and its
# result must be in its output, no error, and every picture must be a PNG.
# Usage: tst_app_demo.sh VKT_HOST SOURCE_DIR
set -uo pipefail
host=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$work"
VKT_DEMO_FOLDER="$work/shots" QT_QPA_PLATFORM=offscreen \
    "$host" --script "$source/apps/vkt_host/demo.tcl" --screenshot "$work/shots" >"$work/out" 2>&1
code=$?
cat "$work/out"
failed=0
[ "$code" -eq 0 ] || { echo "FAIL: vkt_host exited with $code"; failed=1; }

expect() {
    grep -Fxq -- "$1" "$work/out" || { echo "FAIL: missing line: $1"; failed=1; }
}
expect '% export_data -file "report.csv" -force -format csv'
expect '=> exported 3 tables to report.csv as csv (overwritten)'
expect '=> id name city'
expect '% import_data -file "in.csv" -table customers -key id'
expect '=> imported in.csv into customers by id, keeping existing rows'
expect '% make_report -period this-month -heading {Year in review}'
expect '=> report "Year in review" for this-month written as HTML'
expect '% grant_access -user {carol} -role reader -notify'
expect '=> carol is now reader, notified'

if grep -Eq '^error: |Internal error' "$work/out"; then
    echo "FAIL: the demo reported an error"
    failed=1
fi

for picture in vkt_host data_export data_import reports_summary access_grant \
               demo_export demo_import demo_summary demo_window; do
    file="$work/shots/$picture.png"
    if [ ! -s "$file" ] || [ "$(head -c 4 "$file" | tail -c 3)" != "PNG" ]; then
        echo "FAIL: no picture $file"
        failed=1
    fi
done

[ "$failed" -eq 0 ] && echo "demo: all commands, results and pictures found"
exit "$failed"
