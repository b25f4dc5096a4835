#pragma once

// A fixed text in a dialog; it takes no part in the dialog's command.

#include "omba/vkt/vkt_component.h"

class QLabel;

class VKT_LABEL : public VKT_COMPONENT
{
    Q_OBJECT

public:
    VKT_LABEL(tinyxml2::XMLElement* element, QWidget* parent);
    ~VKT_LABEL() override;

    void add_to_layout(QFormLayout* form) override;

private:
    QLabel* m_label = nullptr;
};
