// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The Tcl package ::morvane::vkt 1.0: its entry points for Tcl and its
// registration with the host's command layer. Loading the module registers
// the static package "Vkt" (see vkt_package.cpp).

#include "omba/vkt/vkt_export.h"

#include <tcl.h>

extern "C" {
// Tcl's initialisation of the package. The package is provided in the
// host's interpreter, whichever interpreter Tcl passes; in a process whose
// host never handed an interpreter to the command layer (a plain tclsh that
// loads the package through its index, or a host that made its interpreter
// itself), `interp` becomes the host's interpreter. Returns TCL_OK, also
// when providing the package failed; see vkt_vkt_register_tcl.
VKT_EXPORT int Vkt_Init(Tcl_Interp* interp);
// Tcl's unload of the package: vkt_vkt_unregister_tcl; returns TCL_OK.
VKT_EXPORT int Vkt_Unload(Tcl_Interp* interp, int flags);
// Hands the package's command table to the host's command layer, which makes
// vkt_open_dialog a command of the host's interpreter, and provides
// ::morvane::vkt 1.0 there. Returns what Tcl_PkgProvideEx returns: TCL_ERROR,
// with Tcl's message in the host's interpreter, when another version is
// provided there already. Without an interpreter (after the layer's setup
// has run) an internal error.
VKT_EXPORT int vkt_vkt_register_tcl();
// Takes the package away from the host's interpreter: the layer deletes
// vkt_open_dialog and forgets the package. Without an interpreter an
// internal error, before anything else happens.
VKT_EXPORT void vkt_vkt_unregister_tcl();
}
