// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// An on/off option: contributes its value text while checked.

#include "omba/vkt/vkt_component.h"

class QCheckBox;

class VKT_CHECKBOX : public VKT_COMPONENT
{
    Q_OBJECT

public:
    // Makes a check box from a "checkbox" element: the element text is the
    // box's text, "default" set to "true" checks it, "value" is what it
    // contributes while checked. The box is created in the dialog's form
    // widget (see widget_parent); "out of memory" is an internal error. A
    // default of "true" emits changed() before anyone can be connected.
    VKT_CHECKBOX(tinyxml2::XMLElement* element, QWidget* parent);
    ~VKT_CHECKBOX() override;

    // Brings back the default state; an actual change emits changed().
    void reset_to_default() override;
    // Adds the check box as one row spanning both columns; its own text is
    // its caption. A null `form` is an internal error.
    void add_to_layout(QFormLayout* form) override;
    // The value while checked, nothing while unchecked.
    QString get_tcl_argument() override;

    // Presets the checked state; an actual change emits changed().
    void set_checked(bool checked);

private:
    QCheckBox* m_checkbox = nullptr;
    bool m_default_checked = false;
};
