// SPDX-License-Identifier: BSD-3-Clause
#include "omba/vkt/vkt_label.h"

#include "omba/vkt/vkt_internal_error.h"
#include "omba/vkt/vkt_vocabulary.h"
#include "omba/vkt/vkt_xml.h"
#include "host/keft_initializer.h"

#include <QFormLayout>
#include <QLabel>

#include <new>

namespace {
// Makes a form row of text alone: the constructor builds the label from the element, and
// add_to_layout later places it.
KEFT_INITIALIZER s_keft_initializer("VKT");
}

VKT_LABEL::VKT_LABEL(tinyxml2::XMLElement* element, QWidget* parent)
    : VKT_COMPONENT(element, parent, QString())
{
    m_label = new (std::nothrow) QLabel(widget_parent(), Qt::WindowFlags());
    if (m_label == nullptr) {
        VKT_INTERNAL_ERROR("out of memory");
    }
    m_label->setText(m_name);
    if (get_xml_flag(element, vkt_vocabulary::k_word_wrap)) {
        m_label->setWordWrap(true);
        // The vertical Minimum policy makes the size hint's height a lower bound, so the layout
        // cannot squeeze the label below it.
        m_label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    }
}

VKT_LABEL::~VKT_LABEL() = default;

void VKT_LABEL::add_to_layout(QFormLayout* form)
{
    if (form == nullptr) {
        VKT_INTERNAL_ERROR("NULL form parameter passed in");
    }
    // Given a single widget, addRow lets it span both the label and field columns.
    form->addRow(m_label);
}
