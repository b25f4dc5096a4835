// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The application's commands, for scripts that try dialogs without a person:
//   ::vkt_host::dialogs             {subsystem id} of every registered dialog
//   ::vkt_host::ok                  presses OK of the current dialog
//   ::vkt_host::cancel              presses Cancel of the current dialog
//   ::vkt_host::preview             the current dialog's command preview
//   ::vkt_host::items CAPTION       the items of the combo box CAPTION
//   ::vkt_host::geometry CAPTION    "x y width height" of the input of the
//                                   row CAPTION (or of the button CAPTION),
//                                   in the dialog's coordinates, in the
//                                   window system's pixels
//   ::vkt_host::screenshot FILE ?-window?
//                                   a PNG of the current dialog (or of the
//                                   main window); the file's absolute path
//   ::vkt_host::choose CAPTION ITEM selects ITEM in the combo box CAPTION
//   ::vkt_host::type CAPTION TEXT   types TEXT into the field CAPTION, in
//                                   place of its text, key by key
//   ::vkt_host::check CAPTION ?BOOLEAN?
//                                   checks (or, false, unchecks) the check
//                                   box CAPTION; the new state, 1 or 0
//   ::vkt_host::pin ?BOOLEAN?       toggles the pin (or sets it); the new
//                                   state, 1 or 0
//   ::vkt_host::example ?DESCRIPTION?
//                                   the <example> element that reproduces
//                                   the last command a dialog emitted
//                                   (vkt_host_example_recorder.h)
// The current dialog is the registered dialog shown last that is still open;
// a command that needs one fails with "no dialog is open" when there is none.
// A vkt_open_dialog call makes the dialog that it opens the current one, and
// one that opens nothing (an id that nothing registered) leaves none.

class QWidget;
class VKT_HOST_TASKS;
class VKT_HOST_TCL;

// Creates the commands in the interpreter of `tcl` and observes
// vkt_open_dialog there. They read the registered dialogs from `tasks`;
// `window` is what `screenshot -window` pictures. All three must outlive
// the commands, which `tcl` deletes when it goes.
void vkt_host_create_commands(VKT_HOST_TCL* tcl, VKT_HOST_TASKS* tasks, QWidget* window);
