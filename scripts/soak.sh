#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# A long day of authoring, compressed: vkt_host --watch on a tasks file that
# is rewritten RELOADS times, in place and by rename, with edits of titles,
# defaults, commands and rows, now and then a dialog that the module would
# refuse or a file that does not parse, while a script keeps the dialogs
# open (it opens them again every quarter of a second and never hides
# them). Each rewrite waits until vkt_host has seen it. The resident memory
# of vkt_host (VmRSS) is written after the first reload and after every 50.
# Usage: scripts/soak.sh VKT_HOST [RELOADS] [OUT]
#   RELOADS  default 500
#   OUT      lines "reloads resident_KiB", default standard output
# Exits 1 when vkt_host stops or misses a rewrite.
set -uo pipefail
host=$1
reloads=${2:-500}
out=${3:-/dev/stdout}
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
file=$work/soak.xml

# version N: the tasks file of the N-th rewrite.
version() {
    local n=$1
    if [ $((n % 23)) -eq 22 ]; then
        echo "<tasks><subsystem name=\"soak\"><dialog id=\"form\"><title>Broken $n</title>"
        return
    fi
    local extra=""
    for row in $(seq $((n % 5))); do
        extra+="<label>Row $row of $n</label>"
    done
    local second="<field>Name</field>"
    # Two fields with one name: the checker says the module would refuse
    # the dialog, and it is left out of this load.
    [ $((n % 7)) -eq 6 ] && second="<field>Path</field>"
    cat <<XML
<tasks source="soak.tcl">
<subsystem name="soak">
<dialog id="form" pushpin="true">
  <title>Form, version $n</title>
  <label word_wrap="true">Edited $n times; the lines below change with each save.</label>
  <field default="/tmp/$n" show_name_picker="true">Path</field>
  $second
  <checkbox value="-verbose">Verbose</checkbox>
  <combobox cmd="soak_items $n">Mode</combobox>
  <combobox cmd="soak_linked {%1}" linked_field="Path">Linked</combobox>
  $extra
  <tcl>form %1 %2 %3 %4 %5</tcl>
</dialog>
<dialog id="small">
  <title>Small $((n % 3))</title>
  <field quotes="true" default="v$n">Value</field>
  <tcl>small %1</tcl>
</dialog>
</subsystem>
</tasks>
XML
}

cat >"$work/soak.tcl" <<'TCL'
proc soak_items {n} { return [list first second "third $n"] }
proc soak_linked {path} { return [list $path [file dirname $path]] }
TCL
cat >"$work/script.tcl" <<'TCL'
proc keep_open {} {
    catch {vkt_open_dialog -s soak -n form}
    catch {vkt_open_dialog -s soak -n small}
    after 250 keep_open
}
keep_open
puts SOAK_READY
TCL

version 0 >"$file"
"$host" --watch --tasks "$file" --script "$work/script.tcl" >"$work/log" 2>&1 </dev/null &
pid=$!
for _ in $(seq 200); do
    grep -q '^SOAK_READY' "$work/log" && break
    sleep 0.05
done

[ "$out" != /dev/stdout ] && : >"$out"
resident() {
    awk '/^VmRSS:/ {print $2}' "/proc/$pid/status"
}

for n in $(seq "$reloads"); do
    if [ $((n % 2)) -eq 0 ]; then
        version "$n" >"$file.new" && mv "$file.new" "$file"
    else
        version "$n" >"$file"
    fi
    seen=0
    for _ in $(seq 400); do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "soak: vkt_host stopped after $((n - 1)) reloads" >&2
            tail -20 "$work/log" >&2
            exit 1
        fi
        seen=$(grep -c '^# changed: ' "$work/log")
        [ "$seen" -ge "$n" ] && break
        sleep 0.025
    done
    if [ "$seen" -lt "$n" ]; then
        echo "soak: rewrite $n was not seen within 10 s" >&2
        tail -20 "$work/log" >&2
        exit 1
    fi
    if [ "$n" -eq 1 ] || [ $((n % 50)) -eq 0 ]; then
        # Let the reload and the reopening finish before reading.
        sleep 0.5
        printf '%s %s\n' "$n" "$(resident)" >>"$out"
    fi
done
kill "$pid"
wait "$pid" 2>/dev/null
pid=
exit 0
