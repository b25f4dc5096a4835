#!/usr/bin/env bash
# vkt_host as a blind person hears it: the screen reader Orca, headless in
# a session of its own (session.sh), hears the example dialog "Export
# Data" while hear_dialog.py types into its field, checks its check box,
# changes its combo box, pins it and moves to the command line.
#
# Skips (status 77) only where the packages cannot be installed; where
# they can, their absence is a failure that names scripts/install-deps.sh.
# Usage: tst_app_orca.sh VKT_HOST TASKS_FILE
set -uo pipefail
host=$1
tasks=$2
here=$(cd "$(dirname "$0")" && pwd)
test_name="screen-reader test"
needs="orca:orca"
source "$here/session.sh"
session_check_packages
session_start

"$python" "$here/hear_dialog.py" "$host" "$tasks" "$work"
status=$?
if [ $status -ne 0 ]; then
    echo "--- the end of Orca's debug output"
    tail -n 200 "$work/orca-debug.log" 2>/dev/null
fi
[ $status -eq 0 ] && echo "orca: the dialog \"Export Data\" is heard as it should"
exit $status
