#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# How vkt_host loads the module: by default with dlopen, so that the static
# package "Vkt" initialises it ({} Vkt in `info loaded`); with --dynamic
# through Tcl's load of libomba_vkt.so via the shipped pkgIndex.tcl. Both
# provide ::morvane::vkt 1.0 with vkt_open_dialog. --lang loads the
# module's, vkt_host's and the name picker's translations from the build's
# share/ folder, and Qt's own from Qt's translations folder.
# Usage: tst_app_loading.sh VKT_HOST TESTS_APP_DIR [MODULE_FILE PACKAGE_NAME]
# MODULE_FILE and PACKAGE_NAME are the build's names of the module's file
# and of its package and data folders (libomba_vkt_qt6.so and omba_vkt_qt6
# built with Qt 6; libomba_vkt.so and omba_vkt by default).
set -uo pipefail
host=$1
module_file=${3:-libomba_vkt.so}
package_name=${4:-omba_vkt}
module_pattern=${module_file//./\\.}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/tasks.xml" <<'XML'
<tasks><subsystem name="loading"><dialog id="d"><tcl>set ::loaded_and_ran yes</tcl></dialog></subsystem></tasks>
XML
cat >"$work/script.tcl" <<'TCL'
puts "LOADED [info loaded]"
puts "VERSION [package present ::morvane::vkt]"
vkt_open_dialog -s loading -n d
::vkt_host::ok
puts "RAN $::loaded_and_ran"
exit 0
TCL

failed=0
run() {
    local mode=$1
    shift
    QT_QPA_PLATFORM=offscreen "$host" --tasks "$work/tasks.xml" --script "$work/script.tcl" "$@" >"$work/$mode" 2>&1
    local code=$?
    echo "--- $mode (exit $code)"
    cat "$work/$mode"
    [ "$code" -eq 0 ] || { echo "FAIL: $mode exited with $code"; failed=1; }
    grep -Fxq 'VERSION 1.0' "$work/$mode" || { echo "FAIL: $mode: no ::morvane::vkt 1.0"; failed=1; }
    grep -Fxq 'RAN yes' "$work/$mode" || { echo "FAIL: $mode: the dialog's command did not run"; failed=1; }
}

run static
grep -Eq '^LOADED .*\{\{\} Vkt\}' "$work/static" || { echo "FAIL: static: not initialised as the static package"; failed=1; }
grep -Eq "^# .*/$module_pattern loaded with dlopen" "$work/static" || { echo "FAIL: static: not loaded with dlopen"; failed=1; }

run dynamic --dynamic
grep -Eq "^LOADED .*\\{/[^}]*/$module_pattern Vkt\\}" "$work/dynamic" || { echo "FAIL: dynamic: not loaded by Tcl's load"; failed=1; }
grep -Eq '^LOADED .*\{\{\} Vkt\}' "$work/dynamic" && { echo "FAIL: dynamic: the static package was registered"; failed=1; }

# The module's French translation: the dialog's Cancel button reads "Annuler".
cat >"$work/french.tcl" <<'TCL'
vkt_open_dialog -s loading -n d
puts "CANCEL [::vkt_host::geometry Annuler]"
exit 0
TCL
QT_QPA_PLATFORM=offscreen "$host" --tasks "$work/tasks.xml" --script "$work/french.tcl" --lang fr >"$work/french" 2>&1
echo "--- french (exit $?)"
cat "$work/french"
grep -Eq "^# traduction .*/$package_name/translations/omba_vkt_fr\\.qm\$" "$work/french" || { echo "FAIL: the translation was not loaded"; failed=1; }
grep -Eq '^CANCEL [0-9]+ [0-9]+ [0-9]+ [0-9]+$' "$work/french" || { echo "FAIL: no button Annuler"; failed=1; }
for domain in vkt_host lom_stev; do
    grep -Eq "^# traduction .*/$package_name/translations/${domain}_fr\.qm\$" "$work/french" ||
        { echo "FAIL: the translation ${domain}_fr.qm was not loaded"; failed=1; }
done
grep -Eq "^# traduction de Qt .*/qtbase_fr\.qm\$" "$work/french" ||
    { echo "FAIL: Qt's translation qtbase_fr.qm was not loaded (qttranslations5-l10n)"; failed=1; }
QT_QPA_PLATFORM=offscreen "$host" --tasks "$work/tasks.xml" --script "$work/french.tcl" --lang xx >"$work/unknown" 2>&1
grep -Fxq 'error: no translation omba_vkt_xx.qm was found' "$work/unknown" || { echo "FAIL: a missing translation was not reported"; failed=1; }

[ "$failed" -eq 0 ] && echo "loading: dlopen, Tcl's load and the translation work"
exit "$failed"
