// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// A fixed text in a dialog; it takes no part in the dialog's command.

#include "omba/vkt/vkt_component.h"

class QLabel;

class VKT_LABEL : public VKT_COMPONENT
{
    Q_OBJECT

public:
    // Makes a label from a "label" element: the element text is shown in
    // the toolkit's default text format; "word_wrap" set to "true" wraps it
    // and lets the row grow in height. The label is created in the dialog's
    // form widget (see widget_parent); "out of memory" is an internal error.
    VKT_LABEL(tinyxml2::XMLElement* element, QWidget* parent);
    ~VKT_LABEL() override;

    // Adds the label as one row spanning both columns of `form`. A null
    // `form` is an internal error.
    void add_to_layout(QFormLayout* form) override;

private:
    QLabel* m_label = nullptr;
};
