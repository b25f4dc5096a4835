// SPDX-License-Identifier: BSD-3-Clause
#include "tests/support/vkt_host_setup.h"

#include "host/wexl.h"
#include "host/zorp_internal_error.h"

#include <malloc.h>
#include <tcl.h>

namespace vkt_host_setup {

void install_handler()
{
    ZORP_INTERNAL_ERROR::set_handler(&ZORP_INTERNAL_ERROR::throwing_handler);
}

Tcl_Interp* set_up(std::string* error)
{
    // Comes first so that an internal error during the creation below already throws.
    install_handler();
    return wexl_create_interpreter(error);
}

void take_down(Tcl_Interp* interp)
{
    // Suites run without an interpreter still call this, with null.
    if (interp == nullptr) {
        return;
    }
    // The command layer lets go before the deletion, so it is not left holding a deleted
    // interpreter.
    wexl_set_interpreter(nullptr);
    Tcl_DeleteInterp(interp);
}

std::size_t heap_in_use()
{
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    // uordblks leaves out blocks that malloc mapped separately; hblkhd adds them, so large
    // allocations count too.
    return info.uordblks + info.hblkhd;
}

}  // namespace vkt_host_setup
