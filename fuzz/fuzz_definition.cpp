// SPDX-License-Identifier: BSD-3-Clause
// Fuzz target: a definition text applied to a dialog with
// VKT_DIALOG_BOX::setup_dialog_box(QString). An internal error through the
// throwing handler is an allowed outcome (a broken definition); a crash, a
// leak, a sanitizer report or a hang is a failure.

#include "fuzz/vkt_fuzz_support.h"

#include "host/zorp_internal_error.h"
#include "omba/vkt/vkt_dialog_box.h"

#include <QString>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vkt_fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vkt_fuzz::begin_input();
    // Bytes that are not UTF-8 become replacement characters here; the
    // definition is then handed on as the host would hand any QString.
    const QString definition = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size));
    {
        VKT_DIALOG_BOX dialog;
        try {
            dialog.setup_dialog_box(definition);
            // What the user and the manager do next with a built dialog.
            dialog.reset(false);
            (void)dialog.get_tcl_command();
            dialog.on_m_ok_button_clicked();
        } catch (const ZORP_INTERNAL_ERROR_EXCEPTION&) {
            // a definition that breaks the dialog's invariants
        }
    }
    vkt_fuzz::end_input();
    return 0;
}
