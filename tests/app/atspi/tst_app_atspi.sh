#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# vkt_host as a screen reader reads it. Starts a session of its own: Xvfb,
# a private D-Bus session bus, the openbox window manager (which makes a
# shown dialog active, so that it has the keyboard focus), the
# accessibility bus and its registry; then read_dialogs.py opens each
# dialog of the tasks file in vkt_host and reads it through AT-SPI, and
# read_window.py follows the focus through the main window.
#
# The session, and why each step matters, is session.sh's.
#
# Skips (status 77) only where the packages cannot be installed; where
# they can, their absence is a failure that names scripts/install-deps.sh.
# Usage: tst_app_atspi.sh VKT_HOST TASKS_FILE
set -uo pipefail
host=$1
tasks=$2
here=$(cd "$(dirname "$0")" && pwd)
test_name="accessibility test"
source "$here/session.sh"
session_check_packages
session_start

"$python" "$here/read_dialogs.py" "$host" "$tasks" "$work"
status=$?
[ $status -eq 0 ] && echo "atspi: every dialog of $(basename "$tasks") reads as it should"
"$python" "$here/read_window.py" "$host" "$tasks" "$work" || status=1
exit $status
