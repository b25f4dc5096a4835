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
    VKT_COMBOBOX(tinyxml2::XMLElement* element, QWidget* parent);
    ~VKT_COMBOBOX() override;

    void reset_to_default() override;
    void add_to_layout(QFormLayout* form) override;
    QString get_tcl_argument() override;
    vkt_command_template::PARTS get_tcl_argument_parts() override;

    bool has_linked_field() const { return m_has_linked_field; }
    QString get_linked_field_name() const { return m_linked_field_name; }
    void set_linked_field(VKT_FIELD* field) { m_linked_field = field; }

public slots:
    // Runs the item command and refills the items; the first item is then
    // selected. A command that fails, or whose result is not a Tcl list,
    // changes no item: linked, the old items stay; unlinked, the dialog is
    // marked not valid.
    void update_combobox();

private:
    QLabel* m_label = nullptr;
    QComboBox* m_combobox = nullptr;
    QString m_cmd;
    bool m_has_linked_field = false;
    QString m_linked_field_name;
    VKT_FIELD* m_linked_field = nullptr;
};
