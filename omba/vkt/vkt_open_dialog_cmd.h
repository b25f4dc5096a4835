#pragma once

// The command vkt_open_dialog: its declaration to the host's command layer,
// its argument processing and its handler.

#include <tcl.h>

class WEXL_ARGS;

// The argument processing of vkt_open_dialog: parses the call's words into
// `args` with the command object, which it makes on its first call.
// Returns the layer's completion code; *handled is set when the layer has
// answered the call itself (the help options).
int vkt_open_dialog_process_arguments(WEXL_ARGS* args, bool* handled, int argc, const char** argv);

// The handler of vkt_open_dialog, in Tcl's classic string-command shape.
int vkt_open_dialog_cmd(ClientData client_data, Tcl_Interp* interp, int argc, const char** argv);

// The module's unload step for the command: destroys the command object, if
// one was made; the next call of the command would make a new one.
void vkt_release_open_dialog_cmd();
