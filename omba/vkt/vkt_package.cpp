// SPDX-License-Identifier: BSD-3-Clause
#include "omba/vkt/vkt_package.h"

#include "host/huv_util.h"
#include "host/keft_initializer.h"
#include "host/wexl.h"
#include "omba/vkt/vkt_internal_error.h"
#include "omba/vkt/vkt_open_dialog_cmd.h"
#include "omba/vkt/vkt_open_dialog_options.h"

static KEFT_INITIALIZER s_keft_initializer("VKT");

namespace {

constexpr const char* s_package_name = "::morvane::vkt";
constexpr const char* s_package_version = "1.0";
constexpr const char* s_library_name = "omba_vkt";
constexpr const char* s_setup_name = "vkt_vkt";
constexpr const char* s_static_prefix = "Vkt";

// The package's command table, handed to the layer; writable, as the
// layer's interface takes it.
WEXL_CALLBACK s_vkt_callbacks[2] = {
    {&vkt_open_dialog_cmd, "vkt_open_dialog", nullptr},
    {nullptr, nullptr, nullptr},
};
static_assert(sizeof(s_vkt_callbacks) == 48, "the command table is 48 bytes");

// The module's unload step for the command: destroys the command object
// (s_open_dialog_cmd is null afterwards) and clears the option tables that
// have been made, down to their bucket arrays.
void release_tcl_statics()
{
    vkt_release_open_dialog_cmd();
    vkt_clear_option_tables();
}

// Registers the static package "Vkt" when the module is loaded and takes
// the package away again when it is unloaded.
class VKT_PACKAGE_REGISTRATION
{
public:
    /*
     * Tcl's `load` of a file holds Tcl's library lock while the file is
     * opened, so a Tcl_StaticPackage call from here would deadlock when the
     * host loads the module that way; the host says so beforehand.
     */
    VKT_PACKAGE_REGISTRATION()
    {
        if (!wexl_is_dynamically_loading()) {
            Tcl_StaticPackage(nullptr, s_static_prefix, &Vkt_Init, nullptr);
        }
    }

    /*
     * At an ordinary process exit the host's Qt application has already
     * gone, so nothing is unregistered from an interpreter that may have
     * gone too.
     */
    ~VKT_PACKAGE_REGISTRATION()
    {
        if (huv_get_is_qt()) {
            vkt_vkt_unregister_tcl();
        }
        release_tcl_statics();
    }

    VKT_PACKAGE_REGISTRATION(const VKT_PACKAGE_REGISTRATION&) = delete;
    VKT_PACKAGE_REGISTRATION& operator=(const VKT_PACKAGE_REGISTRATION&) = delete;
};

VKT_PACKAGE_REGISTRATION s_package_registration;

}  // namespace

int Vkt_Init(Tcl_Interp* interp)
{
    if (wexl_get_interpreter() == nullptr && interp != nullptr) {
        wexl_set_interpreter(interp);
    }
    vkt_vkt_register_tcl();
    return TCL_OK;
}

int Vkt_Unload(Tcl_Interp*, int)
{
    vkt_vkt_unregister_tcl();
    return TCL_OK;
}

int vkt_vkt_register_tcl()
{
    wexl_begin_package_setup(s_package_name, s_package_version, nullptr, nullptr, false);
    wexl_register_callbacks(s_vkt_callbacks);
    wexl_end_package_setup();
    if (wexl_get_interpreter() == nullptr) {
        VKT_PACKAGE_INTERNAL_ERROR("A Tcl interpreter must exist before registering ::morvane::vkt!");
    }
    return Tcl_PkgProvideEx(wexl_get_interpreter(), s_package_name, s_package_version, nullptr);
}

void vkt_vkt_unregister_tcl()
{
    Tcl_Interp* const interp = wexl_get_interpreter();
    if (interp == nullptr) {
        VKT_PACKAGE_INTERNAL_ERROR("A Tcl interpreter must exist before unregistering ::morvane::vkt!");
    }
    wexl_begin_package_setup(s_package_name, s_package_version, s_library_name, s_setup_name, true);
    wexl_unregister_package(interp);
    wexl_end_package_setup();
}
