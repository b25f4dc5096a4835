# SPDX-License-Identifier: BSD-3-Clause
# The demo of vkt_host, run headless by `make demo`: opens the example
# dialogs (examples/tasks.xml) through vkt_open_dialog with preset values,
# takes a picture of each, and presses OK. The console prints every command
# with its result, the emitted commands of the dialogs included.
#
# Pictures go to the folder in the environment variable VKT_DEMO_FOLDER, or
# to the current folder.

set folder [expr {[info exists ::env(VKT_DEMO_FOLDER)] ? $::env(VKT_DEMO_FOLDER) : [pwd]}]

# The command's own help, from the host's command layer.
vkt_open_dialog -help

# Export: a quoted file name and a check box preset; the combo box keeps its
# first item.
vkt_open_dialog -subsystem data -name export -params {File=report.csv Overwrite=true}
::vkt_host::preview
::vkt_host::screenshot [file join $folder demo_export.png]
::vkt_host::ok

# Import: the "Key column" combo box follows the "Table" field; with the
# table customers it offers that table's columns.
vkt_open_dialog -s data -n import -p {Table=customers}
::vkt_host::items {Key column:}
::vkt_host::screenshot [file join $folder demo_import.png]
::vkt_host::ok

# Report: a braced heading with a blank in it, and a default check box
# switched off (any value but "true" unchecks).
vkt_open_dialog -s reports -n summary -p {{Heading=Year in review} {Also as PDF=false}}
::vkt_host::screenshot [file join $folder demo_summary.png]
::vkt_host::ok

# Access: a user preset; the role combo box keeps its first item.
vkt_open_dialog -s access -n grant -p {User=carol}
::vkt_host::ok

# The main window with the console.
::vkt_host::screenshot [file join $folder demo_window.png] -window
