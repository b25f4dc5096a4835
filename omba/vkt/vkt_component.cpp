// SPDX-License-Identifier: BSD-3-Clause
#include "omba/vkt/vkt_component.h"

#include "omba/vkt/vkt_dialog_box.h"
#include "omba/vkt/vkt_xml.h"
#include "host/keft_initializer.h"

#include <QFormLayout>

namespace {
KEFT_INITIALIZER s_keft_initializer("VKT");
}

VKT_COMPONENT::VKT_COMPONENT(tinyxml2::XMLElement* element, QWidget* parent, QString extra_text)
    : QWidget(parent, Qt::WindowFlags())
    , m_extra_text(extra_text)
{
    hide();
    m_name = get_xml_text(element);
}

VKT_COMPONENT::~VKT_COMPONENT() = default;

// A form layout makes every widget added to it a child of the form's widget;
// a widget created elsewhere is moved there, which costs about as much as
// making it, and a field's line and button would move twice.
QWidget* VKT_COMPONENT::widget_parent()
{
    if (VKT_DIALOG_BOX* dialog = qobject_cast<VKT_DIALOG_BOX*>(parentWidget())) {
        return dialog->get_form_widget();
    }
    return this;
}

void VKT_COMPONENT::reset_to_default()
{
    m_value.clear();
}

void VKT_COMPONENT::add_to_layout(QFormLayout* form)
{
    form->addRow(this);
}

void VKT_COMPONENT::process_ok() { }

QString VKT_COMPONENT::get_tcl_argument()
{
    return m_value;
}

// No part for an empty contribution: a component that contributes nothing
// costs no allocation on a keystroke.
vkt_command_template::PARTS VKT_COMPONENT::get_tcl_argument_parts()
{
    const QString argument = get_tcl_argument();
    if (argument.isEmpty()) {
        return {};
    }
    return {vkt_command_template::PART{argument, true}};
}

void VKT_COMPONENT::set_value(const QString& value)
{
    m_value = value;
}

QString VKT_COMPONENT::get_name()
{
    return m_name;
}

QString VKT_COMPONENT::get_extra_text()
{
    return m_extra_text;
}
