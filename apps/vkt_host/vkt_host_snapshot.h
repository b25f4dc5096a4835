// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// What the application reads off the dialogs that the module made, for
// scripts that try them without a person and for the screenshot mode: the
// input of a row found by its caption, and PNG pictures of windows with the
// file names they are written under.

#include <QString>

class QWidget;

// The input widget in the form row of `dialog` whose caption reads
// `caption`: a line edit, a combo box, or a check box (whose own text is its
// caption); a row with another widget gives that widget's line edit when it
// has one, else the widget itself. Not a row: the dialog's visible button
// with that text ("OK", "Cancel"). Null when there is neither.
QWidget* vkt_host_find_input(QWidget* dialog, const QString& caption);

// Lets pending events run, so that the widget is laid out and painted, and
// writes a PNG of it to `path`. False when the file cannot be written.
bool vkt_host_save_png(QWidget* widget, const QString& path);

// The file name of a registered dialog's picture, "SUBSYSTEM_ID.png", each
// part made of letters, digits, "-" and "_" only (any other character
// becomes "_"); an empty part reads "subsystem" or "dialog".
QString vkt_host_picture_name(const QString& subsystem, const QString& id);
