# Tcl package index of ::morvane::vkt. It lies in the folder @VKT_PACKAGE_NAME@ beside
# @VKT_MODULE_FILE_NAME@; Tcl's own load opens the library and calls Vkt_Init.
#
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
}} [file normalize [file join $dir .. @VKT_MODULE_FILE_NAME@]]]
