# Tcl package index of ::morvane::vkt. It lies in the folder omba_vkt beside
# libomba_vkt.so; Tcl's own load opens the library and calls Vkt_Init.
package ifneeded ::morvane::vkt 1.0 \
    [list load [file normalize [file join $dir .. libomba_vkt.so]] Vkt]
