#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# vkt_host --command-timeout: combo box commands that never return are
# stopped. The registration finishes, the console names the dialog (by its
# id, and its title when it has one), the
# combo box and the command, and the linked field's next change runs the
# command again at once. A command that blocks in exec past the limit
# cannot be stopped; it is reported with how long it took. A timeout that
# is not a number is refused.
# Usage: tst_app_command_timeout.sh VKT_HOST
set -uo pipefail
host=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/procs.tcl" <<'TCL'
proc forever {} { while 1 {} }
proc colours {pattern} {
    if {$pattern eq {lo}} { while 1 {} }
    return [lsearch -all -inline -glob {red green grey blue} $pattern*]
}
TCL
cat >"$work/tasks.xml" <<'XML'
<tasks source="procs.tcl"><subsystem name="limits">
<dialog id="stuck"><title>Stuck</title><combobox cmd="forever">Branch</combobox><tcl>use %1</tcl></dialog>
<dialog id="paint"><title>Paint</title><field>Pattern</field>
<combobox cmd="colours {%1}" linked_field="Pattern">Colour</combobox><tcl>paint %1 %2</tcl></dialog>
<dialog id="slow"><combobox cmd="exec sleep 2">Wait</combobox><tcl>use %1</tcl></dialog>
</subsystem></tasks>
XML
cat >"$work/script.tcl" <<'TCL'
puts "REGISTERED [::vkt_host::dialogs]"
vkt_open_dialog -s limits -n paint
vkt_open_dialog -s limits -n paint -params {Pattern=lo}
set start [clock milliseconds]
vkt_open_dialog -s limits -n paint -params {Pattern=gr}
puts "NEXT [expr {[clock milliseconds] - $start}] [::vkt_host::items Colour:]"
exit 0
TCL

failed=0
fail() { echo "FAIL: $1"; failed=1; }

QT_QPA_PLATFORM=offscreen timeout 60 "$host" --tasks "$work/tasks.xml" --script "$work/script.tcl" \
    --command-timeout 1 >"$work/out" 2>&1
code=$?
echo "--- vkt_host --command-timeout 1 (exit $code)"
cat "$work/out"
[ "$code" -eq 0 ] || fail "vkt_host exited with $code"
grep -Fxq 'REGISTERED {limits stuck} {limits paint} {limits slow}' "$work/out" || fail "the registration did not finish"
grep -Fxq 'error: the command of the combo box "Branch" of the dialog "Stuck" (limits/stuck) ran longer than 1 s and was stopped (time limit exceeded): forever' \
    "$work/out" || fail "the stopped command of the registration was not reported"
grep -Fxq 'error: the command of a combo box of the dialog "Paint" (limits/paint) ran longer than 1 s and was stopped (time limit exceeded): colours {lo}' \
    "$work/out" || fail "the stopped command of the linked field was not reported"
grep -Eq '^error: the command of the combo box "Wait" of the dialog limits/slow took 2\.[0-9] s, longer than 1 s, and could not be stopped in time \(Tcl cannot stop a program that it waits for, as with exec\): exec sleep 2$' \
    "$work/out" || fail "the command that exec held past the limit was not reported"
# The next change of the field: well within the limit, with its items.
grep -Eq '^NEXT ([0-9]|[1-9][0-9]|[1-9][0-9][0-9]) green grey$' "$work/out" ||
    fail "the next change of the field did not run its command at once"

# In French, the start-up lines, the stop and the combo box that it left
# without items read French too.
QT_QPA_PLATFORM=offscreen timeout 60 "$host" --tasks "$work/tasks.xml" --script "$work/script.tcl" \
    --command-timeout 1 --lang fr >"$work/french" 2>&1
code=$?
echo "--- vkt_host --command-timeout 1 --lang fr (exit $code)"
cat "$work/french"
[ "$code" -eq 0 ] || fail "vkt_host --lang fr exited with $code"
grep -Eq '^# .*libomba_vkt[_a-z0-9]*\.so(\.[0-9]+)* chargé avec dlopen ; ::morvane::vkt 1\.0$' "$work/french" ||
    fail "the module's line is not French"
grep -Eq '^# traduction .*/vkt_host_fr\.qm$' "$work/french" || fail "the translation lines are not French"
grep -Fxq 'error: la commande pour la liste déroulante « Branch » de la boîte de dialogue "Stuck" (limits/stuck) a duré plus de 1 s et a été arrêtée (délai dépassé) : forever' \
    "$work/french" || fail "the stopped command is not reported in French"
grep -Fxq 'error: la liste déroulante « Branch » de la boîte de dialogue « Stuck » (limits/stuck) n'"'"'a pas pu faire ses éléments : time limit exceeded' \
    "$work/french" || fail "the combo box left without items is not reported in French"

QT_QPA_PLATFORM=offscreen "$host" --command-timeout soon >"$work/bad" 2>&1
code=$?
[ "$code" -eq 2 ] || fail "a timeout that is not a number exited with $code"
grep -Fq -- '--command-timeout takes a number of seconds, not "soon"' "$work/bad" || fail "no message for a bad timeout"

[ "$failed" -eq 0 ] && echo "command timeout: runaway combo box commands are stopped and reported"
exit "$failed"
