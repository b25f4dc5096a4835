#pragma once

// An on/off option: contributes its value text while checked.

#include "omba/vkt/vkt_component.h"

class QCheckBox;

class VKT_CHECKBOX : public VKT_COMPONENT
{
    Q_OBJECT

public:
    VKT_CHECKBOX(tinyxml2::XMLElement* element, QWidget* parent);
    ~VKT_CHECKBOX() override;

    void reset_to_default() override;
    void add_to_layout(QFormLayout* form) override;
    QString get_tcl_argument() override;

    // Presets the checked state; an actual change emits changed().
    void set_checked(bool checked);

private:
    QCheckBox* m_checkbox = nullptr;
    bool m_default_checked = false;
};
