#include "omba/vkt/vkt_component.h"

#include "omba/vkt/vkt_xml.h"
#include "host/keft_initializer.h"

#include <QFormLayout>

namespace {
KEFT_INITIALIZER s_keft_initializer("VKT");
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_COMPONENT::VKT_COMPONENT --
 *
 *	Makes the common part of a component from its definition element:
 *	the name is the element text, unchanged. The component widget itself
 *	is hidden for good; the widgets of the kinds are what the user sees.
 *
 * Side effects:
 *	The component becomes a hidden child of `parent`.
 *
 *----------------------------------------------------------------------
 */
VKT_COMPONENT::VKT_COMPONENT(tinyxml2::XMLElement* element, QWidget* parent, QString extra_text)
    : QWidget(parent, Qt::WindowFlags())
    , m_extra_text(extra_text)
{
    hide();
    m_name = get_xml_text(element);
}

VKT_COMPONENT::~VKT_COMPONENT() = default;

void VKT_COMPONENT::reset_to_default()
{
    m_value.clear();
}

// Adds the component widget as one row spanning both columns. The base
// makes no check of `form`; the kinds do.
void VKT_COMPONENT::add_to_layout(QFormLayout* form)
{
    form->addRow(this);
}

void VKT_COMPONENT::process_ok()
{
}

QString VKT_COMPONENT::get_tcl_argument()
{
    return m_value;
}

// An empty contribution needs no part; a component that contributes nothing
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
