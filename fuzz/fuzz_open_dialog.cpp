// SPDX-License-Identifier: BSD-3-Clause
// Fuzz target: the words of a vkt_open_dialog call, evaluated through the
// host's interpreter (Tcl_EvalObjv), so that they pass the host's command
// layer and its option parsing before they reach the manager. The input is
// the words after the command name, one per line. Every outcome must be a
// Tcl completion code: a crash, a leak, a sanitizer report or a hang is a
// failure.

#include "fuzz/vkt_fuzz_support.h"

#include "host/wexl.h"
#include "omba/vkt/vkt_dialog_box.h"
#include "omba/vkt/vkt_manager.h"
#include "omba/vkt/vkt_tcl_args_auto.h"

#include <QWidget>

#include <tinyxml2.h>

#include <tcl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Dialogs of the subsystem "fuzz" that the calls can open and preset: fields
// and check boxes to preset, a linked combo box that runs again on every
// preset of its field, and an unlinked one.
const char* const s_tasks =
    "<tasks>"
    "<dialog id='one' pushpin='true'>"
    "<title>One</title>"
    "<field value='-path' quotes='true' default='/tmp'>path</field>"
    "<checkbox value='-verbose'>verbose</checkbox>"
    "<field value='-name' braces='true'>name</field>"
    "<combobox value='-item' cmd='list %1 b c' linked_field='name'>item</combobox>"
    "<combobox value='-mode' cmd='list fast slow'>mode</combobox>"
    "<tcl>one %1 %2 %3 %4 %5</tcl>"
    "</dialog>"
    "<dialog id='two'><checkbox default='true' value='-x'>x</checkbox><tcl>two %1</tcl></dialog>"
    "<dialog><label>no id</label><tcl>three</tcl></dialog>"
    "</tasks>";

QWidget* s_host_window = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vkt_fuzz::initialize(argc, argv);
    if (Vkt_Init(vkt_fuzz::interpreter()) != TCL_OK) {
        std::fprintf(stderr, "cannot initialise the package: %s\n", Tcl_GetStringResult(vkt_fuzz::interpreter()));
        std::exit(1);
    }
    s_host_window = new QWidget;
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    document.Parse(s_tasks);
    VKT_MANAGER::get_vkt_manager()->add_dialogs_from_tasks_window(QStringLiteral("fuzz"), document.FirstChildElement(),
                                                                  s_host_window);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vkt_fuzz::begin_input();
    Tcl_Interp* const interp = vkt_fuzz::interpreter();

    std::vector<Tcl_Obj*> words;
    words.push_back(Tcl_NewStringObj("vkt_open_dialog", -1));
    const char* const text = reinterpret_cast<const char*>(data);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= size; ++i) {
        if (i == size || text[i] == '\n') {
            if (i > start || i < size) {
                words.push_back(Tcl_NewStringObj(text + start, static_cast<int>(i - start)));
            }
            start = i + 1;
        }
    }
    for (Tcl_Obj* word : words) {
        Tcl_IncrRefCount(word);
    }
    (void)Tcl_EvalObjv(interp, static_cast<int>(words.size()), words.data(), TCL_EVAL_GLOBAL);
    for (Tcl_Obj* word : words) {
        Tcl_DecrRefCount(word);
    }
    Tcl_ResetResult(interp);

    // What the user does next: OK on every dialog that the call opened,
    // which hides it again (none of them is pinned).
    for (VKT_DIALOG_BOX* dialog : s_host_window->findChildren<VKT_DIALOG_BOX*>()) {
        if (dialog->isVisible()) {
            dialog->on_m_ok_button_clicked();
            dialog->hide();
        }
    }
    vkt_fuzz::end_input();
    return 0;
}
