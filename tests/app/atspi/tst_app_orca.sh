#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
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

# Orca hears the dialog through D-Bus calls that time out on a loaded
# machine (a key event's reply that comes too late drops what Orca would
# have said); a failed run is tried once more from the start, and both runs'
# output is shown.
for attempt in 1 2; do
    "$python" "$here/hear_dialog.py" "$host" "$tasks" "$work"
    status=$?
    [ $status -eq 0 ] && break
    echo "--- the end of Orca's debug output (run $attempt)"
    tail -n 200 "$work/orca-debug.log" 2>/dev/null
    [ $status -eq 77 ] && break
done
[ $status -eq 0 ] && echo "orca: the dialog \"Export Data\" is heard as it should"
exit $status
