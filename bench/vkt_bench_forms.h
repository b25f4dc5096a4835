// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The dialogs that the benchmarks build, described once and written out in
// each form that a peer takes: the module's XML definitions, Qt Designer
// .ui texts for QUiLoader, and the plain description from which the
// hand-built dialog is made.

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

namespace vkt_bench {

// One component of a benchmark dialog.
struct COMPONENT
{
    enum KIND
    {
        CHECKBOX,
        FIELD,
        COMBOBOX,
        LABEL
    };
    KIND kind;
    QString name;                  // element text: the name, the check box's text, the caption or the label's text
    QString value;                 // the value attribute: leads the contribution
    QString default_text;          // a field's default text
    bool default_checked = false;  // a check box's default
    bool quotes = false;           // a field's text between double quotes
    bool braces = false;           // a field's text between braces
    QString cmd;                   // a combo box's item command
    QString linked_field;          // a combo box's linked field
    bool word_wrap = false;        // a label wraps
};

// One benchmark dialog.
struct DIALOG
{
    QString id;
    QString title;
    QString tcl;                        // the command template
    std::vector<COMPONENT> components;  // in definition order
};

// The cheap item command of the combo boxes of the registration mix.
extern const char* const s_cheap_item_command;

// A dialog of `size` components in the realistic mix: per 20 components 7
// fields, 7 check boxes, 4 combo boxes running the cheap item command and 2
// labels, interleaved, with a template that uses every contributing one.
// Its id is "dialog_<index>"; a `size` that is no multiple of 20 cuts the
// last block short.
DIALOG mixed_dialog(int index, int size);

// A dialog with one field "filter" and a combo box linked to it whose
// command is `cmd` (with %1 for the field's text).
DIALOG linked_dialog(const QString& cmd);

// The module's definition of `dialog`: a "dialog" element.
std::string definition_xml(const DIALOG& dialog);

// A tasks window's container element with `count` mixed dialogs of `size`
// components each, as XML text.
std::string tasks_window_xml(int count, int size);

// The .ui text of `dialog`: the fixed form with the components added to
// its two form layouts as a designer would (the labels as rows of
// label_layout, the others as rows of formLayout; a check box spans both
// columns, a field and a combo box have a caption and their widget). The
// combo boxes are empty; fields hold their default text and check boxes
// their default state.
QByteArray ui_xml(const DIALOG& dialog);

}  // namespace vkt_bench
