#pragma once

// The Tcl package ::morvane::vkt 1.0: its entry points for Tcl and its
// registration with the host's command layer. Loading the module registers
// the static package "Vkt" (see vkt_package.cpp).

#include "omba/vkt/vkt_export.h"

#include <tcl.h>

extern "C" {
VKT_EXPORT int Vkt_Init(Tcl_Interp* interp);
VKT_EXPORT int Vkt_Unload(Tcl_Interp* interp, int flags);
VKT_EXPORT int vkt_vkt_register_tcl();
VKT_EXPORT void vkt_vkt_unregister_tcl();
}
