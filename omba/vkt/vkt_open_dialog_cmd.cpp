// SPDX-License-Identifier: BSD-3-Clause
#include "omba/vkt/vkt_open_dialog_cmd.h"

#include "host/huv_util.h"
#include "host/keft_initializer.h"
#include "host/wexl.h"
#include "omba/vkt/vkt_internal_error.h"
#include "omba/vkt/vkt_manager.h"
#include "omba/vkt/vkt_open_dialog_options.h"

#include <QString>
#include <QStringList>

#include <list>
#include <string>

// Carries a vkt_open_dialog call from Tcl to the dialog manager. The handler has the words parsed
// by vkt_open_dialog_process_arguments, stops if the layer rejected or answered them, checks for a
// Qt application and then calls one of the manager's two show methods. The parsing and the unload
// step share one command object through open_dialog_cmd: the first makes it when needed, the
// second destroys it.
static KEFT_INITIALIZER s_keft_initializer("VKT");

namespace {

// The argument records of vkt_open_dialog: "name" one word, "params" a
// list read as several values, "subsystem" one word; none required.
const WEXL_ARGUMENT s_open_dialog_arguments[] = {
    {VKT_AUTO_ARGUMENT_NAME, WEXL_KIND_STRING, 0, 0, {}},
    {VKT_AUTO_ARGUMENT_PARAMS, WEXL_KIND_LIST, 0, 1, {}},
    {VKT_AUTO_ARGUMENT_SUBSYSTEM, WEXL_KIND_STRING, 0, 0, {}},
    {0, WEXL_KIND_NONE, 0, 0, {}},
};
static_assert(sizeof(WEXL_ARGUMENT) == 32, "an argument record is 32 bytes");
// The count includes the end record, so a new option record needs this number raised as well.
static_assert(sizeof(s_open_dialog_arguments) == 4 * 32, "three records and the all-zero end record");

// The command object is given this definition's address, so it has static storage and outlives the
// object.
const WEXL_CMD_DEFINITION s_open_dialog_definition = {
    "vkt",   "vkt_open_dialog", &vkt_auto_argument_to_name, &vkt_name_to_auto_argument,
    nullptr, nullptr,           s_open_dialog_arguments,    nullptr,
    nullptr,
};
static_assert(sizeof(WEXL_CMD_DEFINITION) == 9 * sizeof(void*), "the definition is nine pointer-sized fields");

// The one command object of vkt_open_dialog: null until the first call of
// the command and again after the module's unload step.
WEXL_CMD*& open_dialog_cmd()
{
    // Handed out by reference, so that callers can set the pointer itself, both when making the
    // object and when releasing it.
    static WEXL_CMD* s_open_dialog_cmd = nullptr;
    return s_open_dialog_cmd;
}

}  // namespace

int vkt_open_dialog_process_arguments(WEXL_ARGS* args, bool* handled, int argc, const char** argv)
{
    if (args == nullptr) {
        VKT_PACKAGE_INTERNAL_ERROR("args != 0");
    }
    WEXL_CMD*& cmd = open_dialog_cmd();
    if (cmd == nullptr) {
        cmd = new WEXL_CMD(&s_open_dialog_definition);
    }
    return args->process_tcl_command_arguments(cmd, handled, argc, argv);
}

int vkt_open_dialog_cmd(ClientData, Tcl_Interp* interp, int argc, const char** argv)
{
    WEXL_ARGS args;
    bool handled = false;
    const int code = vkt_open_dialog_process_arguments(&args, &handled, argc, argv);
    // A help option can come back as TCL_OK with `handled` set; going on would open a dialog after
    // the help was given.
    if (code != TCL_OK || handled) {
        return code;
    }

    const char* const subsystem = args.get_one_arg_option(VKT_AUTO_ARGUMENT_SUBSYSTEM);
    const char* const name = args.get_one_arg_option(VKT_AUTO_ARGUMENT_NAME);
    // Null means that -params was absent. An empty list is not null and still takes the preset
    // path below.
    const std::list<const char*>* const params = args.get_mult_arg_option(VKT_AUTO_ARGUMENT_PARAMS);

    // Tested after the parsing, so help options and rejected words get their usual answer without
    // a Qt application too.
    if (!huv_get_is_qt()) {
        // Dialogs are widgets: without a QApplication none can be made or
        // shown, and Qt would abort the process at the first one.
        const std::string message = std::string("cannot open dialog \"") + huv_text_or_empty(name)
                                    + "\" of subsystem \"" + huv_text_or_empty(subsystem)
                                    + "\": this process has no Qt application";
        // Tcl copies the text up to its terminating null, so the local string may end with this
        // block.
        Tcl_SetObjResult(interp, Tcl_NewStringObj(message.c_str(), -1));
        return TCL_ERROR;
    }

    VKT_MANAGER* const manager = VKT_MANAGER::get_vkt_manager();
    if (params != nullptr) {
        QStringList values;
        for (const char* value : *params) {
            values.append(QString::fromUtf8(huv_text_or_empty(value)));
        }
        manager->set_and_show_dialog_values(QString::fromUtf8(huv_text_or_empty(subsystem)),
                                            QString::fromUtf8(huv_text_or_empty(name)), values);
    } else {
        // Resets first, so a call without -params shows the defaults, just as one with an empty
        // list does.
        manager->show_dialog(QString::fromUtf8(huv_text_or_empty(subsystem)),
                             QString::fromUtf8(huv_text_or_empty(name)), true);
    }
    // Still TCL_OK here, as other codes returned above; a dialog that was not found does not
    // change it.
    return code;
}

void vkt_release_open_dialog_cmd()
{
    WEXL_CMD*& cmd = open_dialog_cmd();
    delete cmd;
    // Clears the shared pointer, so that a later call makes a new object and a second release
    // deletes null, which does nothing.
    cmd = nullptr;
}
