// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// Recording examples: after a registered dialog emits a command,
//   ::vkt_host::example ?description?
// returns the <example> element that reproduces it, ready to paste into
// the dialog's definition after its components: the presets and choices
// that make the dialog's state at that emission from its defaults (only
// the check boxes, fields and combo boxes that differ from a reset), and
// the command as its text. A command that was edited by hand in the
// dialog's command line cannot be reproduced and is refused.

class VKT_HOST_TASKS;
class VKT_HOST_TCL;

// Creates ::vkt_host::example in the interpreter of `tcl`; it follows the
// commands that the dialogs of `tasks` emit. Both must outlive the command,
// which `tcl` deletes when it goes.
void vkt_host_create_example_command(VKT_HOST_TCL* tcl, VKT_HOST_TASKS* tasks);
