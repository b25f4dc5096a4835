// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The names by which a host finds the module's widgets and tells its
// messages apart: the class of the dialog windows, the object names of the
// dialog's fixed parts (set by its form, vkt_dialog_box.ui), the name
// picker's window that a field opens over its dialog, the logging category
// and the prefix of a combo box's warnings. A host that looks widgets up by
// name includes this header rather than writing the names again.
//
// Header only.

#include "host/lom_stev/lom_stev.h"

namespace vkt_object_names {

// The class of every dialog window (QObject::inherits).
inline constexpr char k_dialog_class[] = "VKT_DIALOG_BOX";

// Object names of the dialog's fixed parts.
inline constexpr char k_tcl_command_line_edit[] = "tcl_command_line_edit";  // the command, editable
inline constexpr char k_tcl_command_label[] = "tcl_command_label";
inline constexpr char k_pushpin[] = "pushpin";  // the Keep Open button, checkable
inline constexpr char k_ok_button[] = "m_ok_button";
inline constexpr char k_close_button[] = "m_close_button";
inline constexpr char k_help_button[] = "m_help_button";

// The window of the name picker, a child of the dialog while it is open.
inline constexpr const char* k_name_picker = k_lom_stev_picker;

// The module's logging category.
inline constexpr char k_log_category[] = "omba.vkt";

// What a combo box's warnings in that category begin with: the class's
// name and "::", before the operation's name.
inline constexpr char k_combobox_message_prefix[] = "VKT_COMBOBOX::";

}  // namespace vkt_object_names
