#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# vkt_host --test: the examples of the example tasks pass, and their JUnit
# report reads back with junitparser as CI systems read it; a planted
# change to a template fails its example with one line at the example,
# the expected and the emitted command and the first column that differs;
# an example that cannot run (a combo box item that is not there, a
# dialog that a later one of the same id replaces) is an error of its own;
# the status is 2 for a file that cannot be read and for usage errors.
# Usage: tst_app_examples.sh VKT_HOST SOURCE_DIR
set -uo pipefail
host=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Debian's python3, which holds python3-junitparser, whatever else is first
# on PATH.
python=/usr/bin/python3

failed=0
fail() { echo "FAIL: $*"; failed=1; }

# run NAME STATUS ARGUMENTS...: vkt_host --test exits with STATUS; its
# standard output goes to $work/NAME, its standard error to $work/NAME.err.
run() {
    local name=$1 status=$2
    shift 2
    timeout 60 env "${environment[@]}" "$host" --test "$@" >"$work/$name" 2>"$work/$name.err"
    local code=$?
    echo "--- $name (exit $code)"
    cat "$work/$name" "$work/$name.err"
    [ "$code" -eq "$status" ] || fail "$name exited with $code, not $status"
}

# No display and no platform named: offscreen, and no window.
environment=(-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
run examples 0 "$source/examples/tasks.xml" --format junit "$work/examples.junit"
environment=(QT_QPA_PLATFORM=offscreen)
[ -s "$work/examples" ] && fail "examples: a failure line although all pass"
grep -Fxq "vkt_host: 7 examples, 7 passed, 0 failed" "$work/examples.err" || fail "examples: no summary"

"$python" - "$work/examples.junit" <<'PY' || fail "examples: the JUnit report does not read back"
import sys
from junitparser import JUnitXml
report = JUnitXml.fromfile(sys.argv[1])
cases = [(suite.name, case.classname, case.name, case.is_passed) for suite in report for case in suite]
assert report.tests == 7 and report.failures == 0 and report.errors == 0, (report.tests, report.failures)
assert [s.name for s in report] == ["data", "reports", "access"], [s.name for s in report]
assert ("data", "data.export", "overwrite", True) in cases, cases
assert all(passed for *_, passed in cases), cases
PY

# A planted change: the template of "export" takes the check box after the
# combo box; the example that checks Overwrite now fails, at its line.
sed 's|<tcl>export_data %1 %2 %3</tcl>|<tcl>export_data %1 %3 %2</tcl>|' "$source/examples/tasks.xml" >"$work/tasks.xml"
cp "$source/examples/procs.tcl" "$work/procs.tcl"
line=$(grep -n 'description="overwrite"' "$work/tasks.xml" | cut -d: -f1)
run planted 1 "$work/tasks.xml" --format junit "$work/planted.junit"
expected="$work/tasks.xml:$line:7: error: example \"overwrite\" of dialog \"export\": expected \"export_data -file \"my report.csv\" -force -format text\"; the dialog emits \"export_data -file \"my report.csv\" -format text -force\"; they differ from column 39 [example]"
grep -Fxq "$expected" "$work/planted" || fail "planted: not the failure line"
[ "$(wc -l <"$work/planted")" -eq 1 ] || fail "planted: more than the one failure"
grep -Fxq "vkt_host: 7 examples, 6 passed, 1 failed" "$work/planted.err" || fail "planted: no summary"
"$python" - "$work/planted.junit" <<'PY' || fail "planted: the JUnit report does not tell the failure"
import sys
from junitparser import JUnitXml, Failure
report = JUnitXml.fromfile(sys.argv[1])
failing = [(case.classname, case.name, case.result[0]) for suite in report for case in suite if not case.is_passed]
assert report.failures == 1 and report.errors == 0, (report.failures, report.errors)
(classname, name, result), = failing
assert (classname, name) == ("data.export", "overwrite"), failing
assert isinstance(result, Failure) and "the dialog emits" in result.message, result
PY

# Examples that cannot run: those of a dialog that a later one of the same
# id replaces, a choice for a combo box that the dialog lacks, an item that
# the combo box lacks. Each is an error line; the others still run.
cat >"$work/not_run.xml" <<'XML'
<tasks>
  <subsystem name="s">
    <dialog id="d">
      <combobox value="-format" cmd="list csv text">Format</combobox>
      <tcl>run %1</tcl>
      <example choose="Format=xml">run -format xml</example>
      <example choose="Format=text">run -format text</example>
    </dialog>
    <dialog id="d">
      <tcl>run</tcl>
    </dialog>
    <dialog id="later">
      <checkbox value="-a">A</checkbox>
      <tcl>later %1</tcl>
      <example choose="Format=csv">later</example>
      <example params="A=true">later -a</example>
    </dialog>
  </subsystem>
</tasks>
XML
run not_run 1 "$work/not_run.xml"
grep -Fxq "$work/not_run.xml:6:7: error: example 1 of dialog \"d\": a later dialog or subsystem of the same name replaces the dialog [example-not-run]" \
    "$work/not_run" || fail "not_run: the replaced dialog's example"
grep -Fxq "$work/not_run.xml:15:7: error: example 1 of dialog \"later\": the dialog has no combo box \"Format\" [example-not-run]" \
    "$work/not_run" || fail "not_run: the missing combo box"
grep -Fxq "vkt_host: 4 examples, 1 passed, 3 failed" "$work/not_run.err" || fail "not_run: no summary"

cat >"$work/missing_item.xml" <<'XML'
<tasks><subsystem name="s"><dialog id="d">
<combobox value="-format" cmd="list csv text">Format</combobox><tcl>run %1</tcl>
<example choose="Format=xml">run -format xml</example>
</dialog></subsystem></tasks>
XML
run missing_item 1 "$work/missing_item.xml"
grep -Fxq "$work/missing_item.xml:3:1: error: example 1 of dialog \"d\": the combo box \"Format\" has no item \"xml\"; its items: \"csv\", \"text\" [example-not-run]" \
    "$work/missing_item" || fail "missing_item: not the items"

# Recording: ::vkt_host::example after OK gives elements that, pasted into
# the definition, pass: the defaults as they are, and every kind of
# component changed, with text that XML and Tcl lists must quote.
cat >"$work/record.xml" <<'XML'
<tasks>
  <subsystem name="s">
    <dialog id="d">
      <field value="-file" quotes="true" default="out.txt">File</field>
      <checkbox value="-force">Overwrite</checkbox>
      <checkbox value="-quiet" default="true">Quiet</checkbox>
      <field value="-table" default="orders">Table</field>
      <combobox value="-key" cmd="list {%1} id {%1 key}" linked_field="Table">Key column</combobox>
      <tcl>set ::ran {%1 %2 %3 %4 %5}</tcl>
      <!-- RECORDED -->
    </dialog>
  </subsystem>
</tasks>
XML
cat >"$work/record.tcl" <<TCL
set out [open {$work/recorded} w]
vkt_open_dialog -s s -n d
::vkt_host::ok
puts \$out [::vkt_host::example]
vkt_open_dialog -s s -n d
::vkt_host::type File: {my "report" & <a> \{.csv}
::vkt_host::check Overwrite
::vkt_host::check Quiet 0
::vkt_host::type Table: {a b}
::vkt_host::choose {Key column:} {a b key}
::vkt_host::ok
puts \$out [::vkt_host::example {all & "more"}]
close \$out
exit 0
TCL
timeout 60 "$host" --tasks "$work/record.xml" --script "$work/record.tcl" >"$work/record.out" 2>&1 || {
    cat "$work/record.out"; fail "recording: the script failed"; }
echo "--- recorded"
cat "$work/recorded"
"$python" - "$work/record.xml" "$work/recorded" <<'PY'
import sys
tasks, recorded = sys.argv[1], sys.argv[2]
text = open(tasks, encoding="utf-8").read()
open(tasks, "w", encoding="utf-8").write(text.replace("<!-- RECORDED -->", open(recorded, encoding="utf-8").read()))
PY
grep -Fq 'description="all &amp; &quot;more&quot;"' "$work/record.xml" || fail "recording: the description is not escaped"
run recorded 0 "$work/record.xml"
grep -Fxq "vkt_host: 2 examples, 2 passed, 0 failed" "$work/recorded.err" || fail "recording: the recorded examples do not pass"

# Usage and file errors.
run unreadable 2 "$work/no_such.xml"
grep -Fq "vkt_host: cannot read $work/no_such.xml" "$work/unreadable.err" || fail "unreadable: the file is not named"
run no_file 2
run bad_format 2 "$source/examples/tasks.xml" --format xml "$work/x"
run unwritable 2 "$source/examples/tasks.xml" --format junit "$work/no/such/folder/report.xml"
timeout 60 "$host" --tasks "$source/examples/tasks.xml" --format junit "$work/x" >/dev/null 2>&1
[ $? -eq 2 ] || fail "--format without --test is not a usage error"

exit $failed
