#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# vkt_host as a dialog author uses it. --check checks without a window and
# exits with vkt_lint's status (0 clean or warnings, 1 an error, 2 a file
# that cannot be read), printing vkt_lint's lines; a headless run exits
# with 1 when a tasks file had an error, also when its script ends with
# exit 0, and logs the diagnostics; --watch registers a tasks file again
# when an editor saves it by writing a new file and renaming it, and the
# dialog that was open opens again.
# Usage: tst_app_authoring.sh VKT_HOST SOURCE_DIR
set -uo pipefail
host=$1
source=$2
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

cat >"$work/warned.xml" <<'XML'
<tasks><subsystem name="warned">
<dialog id="d" pushpin="True"><tcl>go</tcl></dialog>
</subsystem></tasks>
XML
cat >"$work/refused.xml" <<'XML'
<tasks><subsystem name="refused">
<dialog id="good"><tcl>set ::good ran</tcl></dialog>
<dialog id="bad"><field>A</field><field>A</field><tcl>bad %1 %2</tcl></dialog>
</subsystem></tasks>
XML

failed=0
fail() { echo "FAIL: $*"; failed=1; }

# check NAME STATUS ARGUMENTS...: vkt_host --check exits with STATUS.
check() {
    local name=$1 status=$2
    shift 2
    timeout 60 "$host" --check "$@" >"$work/$name" 2>"$work/$name.err"
    local code=$?
    echo "--- check $name (exit $code)"
    cat "$work/$name" "$work/$name.err"
    [ "$code" -eq "$status" ] || fail "check $name exited with $code, not $status"
}
check examples 0 --tasks "$source/examples/tasks.xml"
[ -s "$work/examples" ] && fail "check examples: the examples are not clean"
check warned 0 --tasks "$work/warned.xml"
grep -Fxq "$work/warned.xml:2:16: warning: pushpin=\"True\" is off: only exactly true turns it on; did you mean \"true\"? [flag-not-true]" \
    "$work/warned" || fail "check warned: no warning in vkt_lint's form"
check refused 1 --tasks "$work/warned.xml" --tasks "$work/refused.xml"
grep -Eq "^$work/refused.xml:3:34: error: .*\[duplicate-name\]$" "$work/refused" || fail "check refused: no error"
check missing 2 --tasks "$work/no_such.xml"
grep -Fq "vkt_host: cannot read $work/no_such.xml" "$work/missing.err" || fail "check missing: the file is not named"

# A headless run: the good dialog registers and runs, the status says that
# a tasks file had an error, and the log holds the diagnostic.
cat >"$work/script.tcl" <<'TCL'
puts "DIALOGS [::vkt_host::dialogs]"
vkt_open_dialog -s refused -n good
::vkt_host::ok
puts "GOOD $::good"
exit 0
TCL
timeout 60 "$host" --tasks "$work/refused.xml" --script "$work/script.tcl" --log "$work/refused.log" >"$work/run" 2>&1
code=$?
echo "--- headless run (exit $code)"
cat "$work/run"
[ "$code" -eq 1 ] || fail "a headless run with an error in its tasks exited with $code"
grep -Fxq 'DIALOGS {refused good}' "$work/run" || fail "the good dialog was not registered alone"
grep -Fxq 'GOOD ran' "$work/run" || fail "the good dialog did not run"
grep -Eq "^error: $work/refused.xml:3:34: .*\[duplicate-name\]$" "$work/refused.log" || fail "the log has no diagnostic"
grep -Fxq 'GOOD ran' "$work/refused.log" || fail "the log has no line of puts"
timeout 60 "$host" --tasks "$work/warned.xml" >"$work/warned_run" 2>&1
code=$?
[ "$code" -eq 0 ] || fail "a headless run with warnings only exited with $code"

# --watch: the script waits, with Tcl's events, until the edited dialog
# is registered and open again.
cat >"$work/watched.xml" <<'XML'
<tasks><subsystem name="watched"><dialog id="d"><title>Before</title><tcl>go</tcl></dialog></subsystem></tasks>
XML
cat >"$work/wait.tcl" <<'TCL'
vkt_open_dialog -s watched -n d
proc wait_for_reload {} {
    if {[llength [::vkt_host::dialogs]] == 2 && ![catch ::vkt_host::preview preview] && $preview eq {after}} {
        puts "RELOADED [::vkt_host::dialogs]"
        exit 0
    }
    after 50 wait_for_reload
}
wait_for_reload
TCL
"$host" --watch --tasks "$work/watched.xml" --script "$work/wait.tcl" >"$work/watch" 2>&1 &
pid=$!
for _ in $(seq 100); do
    grep -Fxq '% wait_for_reload' "$work/watch" && break
    sleep 0.1
done
cat >"$work/watched.xml.new" <<'XML'
<tasks><subsystem name="watched"><dialog id="d"><title>After</title><tcl>after</tcl></dialog>
<dialog id="e"><tcl>e</tcl></dialog></subsystem></tasks>
XML
mv "$work/watched.xml.new" "$work/watched.xml"
for _ in $(seq 150); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    fail "--watch: no reload within 15 seconds"
fi
wait "$pid"
code=$?
pid=
echo "--- watch (exit $code)"
cat "$work/watch"
[ "$code" -eq 0 ] || fail "--watch exited with $code"
grep -Fxq "# changed: $work/watched.xml" "$work/watch" || fail "--watch: the change is not told"
grep -Fxq 'RELOADED {watched d} {watched e}' "$work/watch" || fail "--watch: not reloaded"

[ "$failed" -eq 0 ] && echo "authoring: --check, the headless status and --watch work"
exit "$failed"
