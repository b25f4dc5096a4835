// SPDX-License-Identifier: BSD-3-Clause
// The host's interpreter as the Tcl command layer holds it: the host's own,
// the one of the command running now, and how the host loads its packages.

#include "host/wexl_private.h"

#include <cstdlib>
#include <cstring>

namespace {

// Plain values with constant initialisation, so that they are valid before
// and after every static constructor and destructor: modules unloaded at
// process exit, after the host layer's own statics, still reach them.
Tcl_Interp* s_interp = nullptr;
Tcl_Interp* s_running = nullptr;  // the interpreter of the command running now
bool s_dynamically_loading = false;

}  // namespace

Tcl_Interp* wexl_create_interpreter(std::string* error)
{
    wexl_private::note("wexl_create_interpreter");
    Tcl_FindExecutable(nullptr);
    Tcl_Interp* interp = Tcl_CreateInterp();
    if (Tcl_Init(interp) != TCL_OK) {
        if (error != nullptr) {
            *error = Tcl_GetStringResult(interp);
        }
        Tcl_DeleteInterp(interp);
        return nullptr;
    }
    wexl_set_interpreter(interp);
    return interp;
}

void wexl_set_interpreter(Tcl_Interp* interp)
{
    wexl_private::note("wexl_set_interpreter");
    s_interp = interp;
    if (interp == nullptr) {
        return;
    }
    // The Qt major of this process, for the packages' indexes: the Qt 5 and
    // the Qt 6 build of a package may both be installed, and only the one of
    // this major can be loaded here.
    Tcl_SetVar(interp, "wexl_qt_major", QT_STRINGIFY(QT_VERSION_MAJOR), TCL_GLOBAL_ONLY);
    wexl_private::create_registered_commands(interp);
}

Tcl_Interp* wexl_get_interpreter()
{
    wexl_private::note("wexl_get_interpreter");
    return s_interp;
}

bool wexl_is_dynamically_loading()
{
    wexl_private::note("wexl_is_dynamically_loading");
    if (s_dynamically_loading) {
        return true;
    }
    const char* const from_index = std::getenv("WEXL_DYNAMIC_LOAD");
    return from_index != nullptr && std::strcmp(from_index, "1") == 0;
}

void wexl_set_dynamically_loading(bool dynamically)
{
    s_dynamically_loading = dynamically;
}

namespace wexl_private {

Tcl_Interp* host_interpreter()
{
    return s_interp;
}

Tcl_Interp* command_interpreter()
{
    return s_running != nullptr ? s_running : s_interp;
}

void set_result(Tcl_Interp* interp, const std::string& text)
{
    if (interp != nullptr) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj(text.c_str(), static_cast<int>(text.size())));
    }
}

RUNNING_SCOPE::RUNNING_SCOPE(Tcl_Interp* interp)
    : m_previous(s_running)
{
    s_running = interp;
}

RUNNING_SCOPE::~RUNNING_SCOPE()
{
    s_running = m_previous;
}

}  // namespace wexl_private
