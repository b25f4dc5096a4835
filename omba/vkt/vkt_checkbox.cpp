// SPDX-License-Identifier: BSD-3-Clause
#include "omba/vkt/vkt_checkbox.h"

#include "omba/vkt/vkt_internal_error.h"
#include "omba/vkt/vkt_vocabulary.h"
#include "omba/vkt/vkt_xml.h"
#include "host/keft_initializer.h"

#include <QCheckBox>
#include <QFormLayout>

#include <new>

namespace {
KEFT_INITIALIZER s_keft_initializer("VKT");
}

VKT_CHECKBOX::VKT_CHECKBOX(tinyxml2::XMLElement* element, QWidget* parent)
    : VKT_COMPONENT(element, parent, QString())
{
    m_checkbox = new (std::nothrow) QCheckBox(widget_parent());
    if (m_checkbox == nullptr) {
        VKT_INTERNAL_ERROR("out of memory");
    }
    // QCheckBox emits toggled only when its state really changes, by a click or by setChecked, so
    // this one connection also reports reset_to_default and set_checked, which emit nothing
    // themselves.
    connect(m_checkbox, &QAbstractButton::toggled, this, &VKT_COMPONENT::changed, Qt::AutoConnection);
    // Kept so that reset_to_default need not read the element again.
    m_default_checked = get_xml_flag(element, vkt_vocabulary::k_default);
    m_checkbox->setChecked(m_default_checked);
    m_checkbox->setText(m_name);
    set_value(get_xml_attribute(element, vkt_vocabulary::k_value));
}

VKT_CHECKBOX::~VKT_CHECKBOX() = default;

void VKT_CHECKBOX::reset_to_default()
{
    if (m_checkbox != nullptr) {
        m_checkbox->setChecked(m_default_checked);
    }
}

void VKT_CHECKBOX::add_to_layout(QFormLayout* form)
{
    if (form == nullptr) {
        VKT_INTERNAL_ERROR("NULL form parameter passed in");
    }
    form->addRow(m_checkbox);
}

QString VKT_CHECKBOX::get_tcl_argument()
{
    // The state is read from the widget on each call, so a value of "-v" gives "-v" while checked
    // and an empty string otherwise.
    if (m_checkbox != nullptr && m_checkbox->isChecked()) {
        return VKT_COMPONENT::get_tcl_argument();
    }
    return QString();
}

void VKT_CHECKBOX::set_checked(bool checked)
{
    // Leaves m_default_checked alone: a box with default false preset to true is unchecked again
    // by reset_to_default.
    m_checkbox->setChecked(checked);
}
