// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// What the files of the host's Tcl command layer share, and nothing more.
// Not installed: users of the layer see host/wexl.h alone.
//
// Each piece of the layer's state lives in the one file that owns it and is
// reached from the others only through the calls below:
//   wexl_interpreter.cpp  the host's interpreter and the running command's
//   wexl_packages.cpp     the package in setup and the registered packages
//   wexl_args.cpp         (no state) declared options and their usage text
//   wexl_descriptions.cpp (no state) the host's descriptions of commands
//   wexl_post.cpp         the quiet posts' time limit, the post observers and
//                         the journal

#include "host/wexl.h"

#include <string>

namespace wexl_private {

// ---------------------------------------------------------------------------
// The interpreter (wexl_interpreter.cpp)

// The host's interpreter, as wexl_get_interpreter gives it, without a journal
// line: for the layer's own use.
Tcl_Interp* host_interpreter();

// The interpreter of the command running now, else the host's; null when
// there is neither.
Tcl_Interp* command_interpreter();

// Sets the result of `interp` to `text`; does nothing for a null interpreter.
void set_result(Tcl_Interp* interp, const std::string& text);

// Marks the interpreter of a running command for the words parser and
// restores the previous one, so that nested commands each see their own.
class RUNNING_SCOPE
{
public:
    explicit RUNNING_SCOPE(Tcl_Interp* interp);
    ~RUNNING_SCOPE();
    RUNNING_SCOPE(const RUNNING_SCOPE&) = delete;
    RUNNING_SCOPE& operator=(const RUNNING_SCOPE&) = delete;

private:
    Tcl_Interp* m_previous;
};

// ---------------------------------------------------------------------------
// The packages (wexl_packages.cpp)

// Creates in `interp` each command of every registered package that the
// layer has not created there yet, or whose command there has gone.
void create_registered_commands(Tcl_Interp* interp);

// ---------------------------------------------------------------------------
// The descriptions (wexl_descriptions.cpp)

// The host's description of a declared command, by its family and name,
// for -long_help; null when the host has none.
const char* command_description(const WEXL_CMD_DEFINITION* definition);

// ---------------------------------------------------------------------------
// The journal (wexl_post.cpp)

// Appends `call`, and after a blank `argument` when given, to the journal
// while one is set.
void note(const char* call, const char* argument = nullptr);

}  // namespace wexl_private
