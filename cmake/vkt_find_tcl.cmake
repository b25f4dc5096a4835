# SPDX-License-Identifier: BSD-3-Clause
# Finds Tcl 8.6 (headers and library) and makes the imported target
# omba_vkt::tcl. Used by the build and by the installed package config, so
# that a consumer finds Tcl on its own machine instead of inheriting the
# paths of the machine that built the package.
#
# Tcl alone: FindTCL also looks for Tk, and with REQUIRED a missing Tk fails
# although nothing here uses Tk. So it is asked quietly, and the two results
# that matter are checked here. Sets VKT_TCL_FOUND and, when Tcl is missing,
# VKT_TCL_MESSAGE.
if(TARGET omba_vkt::tcl)
    set(VKT_TCL_FOUND TRUE)
    return()
endif()

find_package(TCL QUIET)
if(TCL_INCLUDE_PATH AND TCL_LIBRARY)
    set(VKT_TCL_FOUND TRUE)
    add_library(omba_vkt::tcl INTERFACE IMPORTED)
    set_target_properties(omba_vkt::tcl PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${TCL_INCLUDE_PATH}"
        INTERFACE_LINK_LIBRARIES "${TCL_LIBRARY}")
else()
    set(VKT_TCL_FOUND FALSE)
    string(CONCAT VKT_TCL_MESSAGE
        "Tcl 8.6 development files not found (TCL_INCLUDE_PATH='${TCL_INCLUDE_PATH}', "
        "TCL_LIBRARY='${TCL_LIBRARY}'). On Debian: apt-get install tcl8.6-dev")
endif()
