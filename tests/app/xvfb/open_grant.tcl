# SPDX-License-Identifier: BSD-3-Clause
# Opens the dialog with the name picker; the test drives it by keys alone.
vkt_open_dialog -subsystem xvfb -name grant
puts READY
