// SPDX-License-Identifier: BSD-3-Clause
// Fuzz target: the result text of a combo box's item command. The command
// returns a variable whose value is the fuzzer's input; the combo box splits
// it as a Tcl list and refills its items, once when the dialog is built and
// again for a linked combo box on every change of its field. Nothing here
// is an allowed failure: a result that is no list is the combo box's own
// business.

#include "fuzz/vkt_fuzz_support.h"

#include "host/zorp_internal_error.h"
#include "omba/vkt/vkt_dialog_box.h"
#include "omba/vkt/vkt_field.h"

#include <QByteArray>
#include <QLineEdit>
#include <QString>

#include <tcl.h>

#include <cstdio>
#include <cstdlib>

namespace {

// One unlinked and one linked combo box, both fed from ::fuzz_result; the
// field's text reaches the linked command as its argument.
const char* const s_definition = "<dialog pushpin='true'>"
                                 "<title>Combo</title>"
                                 "<field value='-f' quotes='true'>Feed</field>"
                                 "<combobox value='-a' cmd='set ::fuzz_result'>First</combobox>"
                                 "<combobox value='-b' cmd='::fuzz_items %1' linked_field='Feed'>Second</combobox>"
                                 "<tcl>combo %1 %2 %3</tcl>"
                                 "</dialog>";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vkt_fuzz::initialize(argc, argv);
    // The linked command ignores its argument and gives the input too.
    if (Tcl_Eval(vkt_fuzz::interpreter(), "proc ::fuzz_items {args} { set ::fuzz_result }") != TCL_OK) {
        std::fprintf(stderr, "cannot define ::fuzz_items: %s\n", Tcl_GetStringResult(vkt_fuzz::interpreter()));
        std::exit(1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vkt_fuzz::begin_input();
    // The result as Tcl holds it: any bytes, set as a byte-exact string
    // value (Tcl keeps its own copy).
    Tcl_Obj* value = Tcl_NewStringObj(reinterpret_cast<const char*>(data), static_cast<int>(size));
    Tcl_IncrRefCount(value);
    Tcl_SetVar2Ex(vkt_fuzz::interpreter(), "::fuzz_result", nullptr, value, TCL_GLOBAL_ONLY);
    Tcl_DecrRefCount(value);
    {
        VKT_DIALOG_BOX dialog;
        dialog.setup_dialog_box(QString::fromUtf8(s_definition));
        auto* field = static_cast<VKT_FIELD*>(dialog.get_component(QStringLiteral("Feed")));
        if (field != nullptr) {
            // each change refills the linked combo box
            field->get_line_edit()->setText(QStringLiteral("x"));
            field->get_line_edit()->setText(QString());
        }
        (void)dialog.get_tcl_command();
        dialog.reset(false);
        dialog.on_m_ok_button_clicked();
    }
    vkt_fuzz::end_input();
    return 0;
}
