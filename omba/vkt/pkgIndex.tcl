# SPDX-License-Identifier: BSD-3-Clause
# Tcl package index of ::morvane::vkt, built with Qt @VKT_QT_MAJOR@. It names
# @VKT_MODULE_FILE_NAME@ by its path from this folder; Tcl's own load opens the
# library and calls Vkt_Init.
#
# The Qt 5 and the Qt 6 build provide the same package, and Tcl reads every
# index in the folders of a folder on auto_path (Debian's tclsh has
# /usr/lib/tcltk/<multiarch> there), so both indexes may be read by one
# interpreter. Each one offers its library only where it can be loaded: the
# host layer sets ::wexl_qt_major in the host's interpreter to the major of
# the Qt that the process runs. An interpreter without it (a plain tclsh)
# gets the Qt 5 build when that is installed, the Qt 6 build otherwise; a
# script sets ::wexl_qt_major to 6 before `package require` to choose Qt 6.
if {[info exists ::wexl_qt_major]} {
    if {$::wexl_qt_major ne "@VKT_QT_MAJOR@"} {
        return
    }
} elseif {"@VKT_QT_MAJOR@" ne "5" && [package ifneeded ::morvane::vkt 1.0] ne ""} {
    return
}

# Tcl holds its library lock while load opens the file, so the module must
# not register its static package then. WEXL_DYNAMIC_LOAD tells the host
# layer, which the module asks while it is being opened, that Tcl is the one
# loading it; the variable is set only for the time of the load.
package ifneeded ::morvane::vkt 1.0 [list apply {{file} {
    set had [info exists ::env(WEXL_DYNAMIC_LOAD)]
    if {$had} {
        set before $::env(WEXL_DYNAMIC_LOAD)
    }
    set ::env(WEXL_DYNAMIC_LOAD) 1
    try {
        load $file Vkt
    } finally {
        if {$had} {
            set ::env(WEXL_DYNAMIC_LOAD) $before
        } else {
            unset ::env(WEXL_DYNAMIC_LOAD)
        }
    }
}} [file normalize [file join $dir @VKT_INDEX_TO_LIBRARY@ @VKT_MODULE_FILE_NAME@]]]
