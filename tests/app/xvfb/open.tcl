# SPDX-License-Identifier: BSD-3-Clause
# Opens the dialog and tells the test where its field and its OK button are,
# in the dialog's own coordinates.
vkt_open_dialog -subsystem xvfb -name colour
puts "FIELD [::vkt_host::geometry Pattern:]"
puts "OK [::vkt_host::geometry OK]"
