// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// A choice among items that a Tcl command produces. The command may be fed
// with the text of a linked field; it then runs again on every change of
// that text and the items are refilled.

#include "omba/vkt/vkt_component.h"

class QComboBox;
class QLabel;
class VKT_FIELD;

class VKT_COMBOBOX : public VKT_COMPONENT
{
    Q_OBJECT

public:
    // Makes a combo box from a "combobox" element: the caption is the
    // element text followed by ":", "value" leads the contribution, "cmd"
    // produces the items and "linked_field" names the field whose text goes
    // into the command. The combo box starts without items; the dialog
    // links it and runs update_combobox once. The caption and the combo box
    // are created in the dialog's form widget (see widget_parent) and
    // currentIndexChanged(int) is forwarded to changed(); "out of memory"
    // is an internal error.
    VKT_COMBOBOX(tinyxml2::XMLElement* element, QWidget* parent);
    ~VKT_COMBOBOX() override;

    // Selects the first item again, without running the command; with no
    // items nothing changes.
    void reset_to_default() override;
    // Adds one row: the caption and the combo box. A null `form` is an
    // internal error.
    void add_to_layout(QFormLayout* form) override;
    // The value, a blank and the selected item, with blanks at the outer
    // ends dropped; empty when no item is selected.
    QString get_tcl_argument() override;
    // The same in parts: the item, which a Tcl command gave, is not
    // searched for place markers; the value and the blank after it are.
    vkt_command_template::PARTS get_tcl_argument_parts() override;

    bool has_linked_field() const { return m_has_linked_field; }
    QString get_linked_field_name() const { return m_linked_field_name; }
    void set_linked_field(VKT_FIELD* field) { m_linked_field = field; }

public slots:
    // Runs the item command in the host's interpreter and refills the items
    // from its result, split as a Tcl list. A linked combo box first puts
    // its field's current text, unquoted, in place of the lowest place
    // marker of the command.
    //
    // On success the old items are replaced and the first new one is
    // selected, which emits changed() once when there are items (and once
    // more when old items were removed). A command that fails, or whose
    // result is not a Tcl list, changes no item: linked, the old items
    // stay; unlinked, the dialog is marked not valid. A result that is not
    // a list is also a warning of "omba.vkt". While the command fails, the
    // combo box widget's tool tip and accessible description tell the
    // error and its dynamic property "vkt_command_error" holds it (empty
    // otherwise; a host can watch QEvent::DynamicPropertyChange); after a
    // success they are as they were before the failure.
    void update_combobox();

private:
    QLabel* m_label = nullptr;
    QComboBox* m_combobox = nullptr;
    QString m_cmd;
    bool m_has_linked_field = false;
    QString m_linked_field_name;
    VKT_FIELD* m_linked_field = nullptr;
    // What the property "vkt_command_error" of the combo box widget holds,
    // empty before the first failure.
    QString m_command_error;
};
