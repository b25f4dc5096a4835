// SPDX-License-Identifier: BSD-3-Clause
// The host's descriptions of the Tcl commands of its modules: what -long_help
// prints after the usage for a command whose declaration brings no text of
// its own. A module declares its options; what its command does is the
// host's documentation, kept here by the command's family and name.

#include "host/wexl_private.h"

#include <cstring>

namespace {

struct DESCRIPTION
{
    const char* family;
    const char* name;
    const char* text;
};

const DESCRIPTION s_descriptions[] = {
    {"vkt", "vkt_open_dialog",
     "Description:\n"
     "  Opens a dialog that the host's tasks window has registered, named by\n"
     "  its subsystem (-subsystem) and its id (-name), both compared exactly.\n"
     "  Without -params the dialog is reset to its defaults and shown. With\n"
     "  -params, a Tcl list of NAME=VALUE presets (even an empty one), it is\n"
     "  reset, the presets are applied in order, and it is shown. NAME is the\n"
     "  name of one of the dialog's check boxes or fields and VALUE all that\n"
     "  follows the first \"=\": a check box is checked for exactly \"true\" and\n"
     "  unchecked for any other value; a field takes VALUE as its text, blanks\n"
     "  included. A subsystem, id or name that nothing is registered under\n"
     "  does nothing and is no error. The command's result is empty; the\n"
     "  dialog's command goes to the host, which runs it, when the user\n"
     "  presses OK. Options may be abbreviated (-s, -n, -p) and come in any\n"
     "  order; the last of a repeated option counts.\n"
     "\n"
     "Example:\n"
     "  vkt_open_dialog -subsystem data -name export -params {{File=/tmp/orders.csv} Overwrite=true}"},
};

bool same(const char* a, const char* b)
{
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

}  // namespace

namespace wexl_private {

const char* command_description(const WEXL_CMD_DEFINITION* definition)
{
    if (definition == nullptr) {
        return nullptr;
    }
    for (const DESCRIPTION& description : s_descriptions) {
        if (same(definition->family, description.family) && same(definition->name, description.name)) {
            return description.text;
        }
    }
    return nullptr;
}

}  // namespace wexl_private
