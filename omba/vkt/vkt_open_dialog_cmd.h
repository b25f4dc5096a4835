// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The command vkt_open_dialog: its declaration to the host's command layer,
// its argument processing and its handler.

#include <tcl.h>

class WEXL_ARGS;

// The argument processing of vkt_open_dialog: parses the call's words into
// `args` with the command object, which it makes on its first call and keeps.
// Returns the layer's completion code; the layer may set the interpreter's
// result, and sets *handled when it has answered the call itself (the help
// options). A null `args` is an internal error.
int vkt_open_dialog_process_arguments(WEXL_ARGS* args, bool* handled, int argc, const char** argv);

// The handler of vkt_open_dialog, in Tcl's classic string-command shape:
//   vkt_open_dialog -subsystem S -name N ?-params {name=value ...}?
// opens the dialog N of the subsystem S. With -params, even an empty one, the
// dialog's defaults are restored, the named check boxes and fields are preset
// and the dialog is shown; without it, the dialog is reset and shown.
// Returns the layer's code for words it rejects or answers itself (the help
// options); TCL_OK otherwise, also when no such dialog is filed, and sets no
// result of its own. In a process without a Qt application (a plain tclsh),
// where no dialog can exist, it answers TCL_ERROR with a message that says so.
// The dialog manager is made on the first call that gets this far.
int vkt_open_dialog_cmd(ClientData client_data, Tcl_Interp* interp, int argc, const char** argv);

// The module's unload step for the command: destroys the command object, if
// one was made; the next call of the command would make a new one.
void vkt_release_open_dialog_cmd();
