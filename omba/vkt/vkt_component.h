// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The base of every component of a dialog: check boxes, fields, combo boxes
// and labels. A component is made from one child element of a dialog
// definition, places its widgets into the dialog's form and turns its state
// into the piece of text that it contributes to the dialog's Tcl command.

#include "omba/vkt/vkt_command_template.h"

#include <QString>
#include <QWidget>

class QFormLayout;

namespace tinyxml2 {
class XMLElement;
}

class VKT_COMPONENT : public QWidget
{
    Q_OBJECT

public:
    // Reads the component's name, the element text of `element`, unchanged.
    // The component becomes a hidden child of `parent` and stays hidden;
    // only the widgets that a kind creates are shown, once add_to_layout has
    // placed them.
    VKT_COMPONENT(tinyxml2::XMLElement* element, QWidget* parent, QString extra_text);
    ~VKT_COMPONENT() override;

    // Restores the default state. Base: empties the value.
    virtual void reset_to_default();
    // Places the component's widgets into `form`. Base: the component widget
    // as one row spanning both columns, with no check of `form` (the kinds
    // check it).
    virtual void add_to_layout(QFormLayout* form);
    // Called for every contributing component when OK is pressed. Base: nothing.
    virtual void process_ok();
    // The contribution to the dialog's command. Base: the value.
    virtual QString get_tcl_argument();
    // The same contribution in parts, telling what the definition gave,
    // which the dialog searches for place markers, from what a person or a
    // command put there, which it inserts as it stands. Joined, the parts
    // are get_tcl_argument(). Base: get_tcl_argument(), searched, or no part
    // at all when it is empty.
    virtual vkt_command_template::PARTS get_tcl_argument_parts();
    virtual void set_value(const QString& value);
    virtual QString get_name();
    virtual QString get_extra_text();

signals:
    // The state that get_tcl_argument reads may have changed.
    void changed();

protected:
    // The parent for the widgets that add_to_layout places into a form:
    // the form's widget when the component's parent is a dialog, so that
    // laying them out moves nothing; otherwise the component itself, and
    // the form then takes them over as it takes any widget.
    QWidget* widget_parent();

    QString m_name;
    QString m_value;
    QString m_extra_text;
};
