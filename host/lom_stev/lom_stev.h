// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The host's name-picker library, liblom_stev.so, or liblom_stev_qt6.so
// built with Qt 6 ("lom_stev.dll" to the host's loader). Fields load it on every click of their "..." button, call
// the picker and unload it again, so the library leaves nothing behind in the
// process when its function returns: every window it made is deleted, it has
// no static objects, and every text it hands out is allocated at run time.
//
// Where the names come from: the picker runs the Tcl command
// "::lom_stev::candidates" through the host's command layer (wexl_post,
// quietly) and offers the elements of its result as the names. When the
// command is not defined, or fails, or its result is not a list, the picker
// offers no names.

#include <QStringList>

class QWidget;

// The object names of the picker's window and of its parts.
inline constexpr char k_lom_stev_picker[] = "lom_stev_picker";
inline constexpr char k_lom_stev_filter[] = "lom_stev_filter";
inline constexpr char k_lom_stev_names[] = "lom_stev_names";
inline constexpr char k_lom_stev_buttons[] = "lom_stev_buttons";

// Shows a modal window over `parent` listing the candidate names, with a
// filter line, several names selectable, OK and Cancel. Returns when the
// choosing is over; on OK the chosen names have been appended to *names in
// the order of the list, on Cancel nothing has. Returns the number of names
// appended.
//
// The window is k_lom_stev_picker, its filter line k_lom_stev_filter, its
// list k_lom_stev_names (a QListWidget) and its button box
// k_lom_stev_buttons (above). The filter keeps the names that contain its text, ignoring case; a name
// hidden by the filter keeps its selection and is chosen on OK. A click on a
// name selects or deselects it. With a null `names`, no window is shown and
// 0 is returned. Runs a nested event loop while the window is open; the
// window and all it holds are deleted before the function returns.
extern "C" __attribute__((visibility("default"))) int stev_dyn_wimlo_dialog_widget(QWidget* parent, QStringList* names);

// The type of the function, for the caller that finds it by name.
using STEV_DYN_WIMLO_DIALOG_WIDGET = int (*)(QWidget* parent, QStringList* names);
