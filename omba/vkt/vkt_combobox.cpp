// SPDX-License-Identifier: BSD-3-Clause
#include "omba/vkt/vkt_combobox.h"

#include "omba/vkt/vkt_dialog_box.h"
#include "omba/vkt/vkt_field.h"
#include "omba/vkt/vkt_internal_error.h"
#include "omba/vkt/vkt_log.h"
#include "omba/vkt/vkt_object_names.h"
#include "omba/vkt/vkt_vocabulary.h"
#include "omba/vkt/vkt_xml.h"
#include "host/keft_initializer.h"
#include "host/wexl.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include <tcl.h>

#include <new>
#include <string>

namespace {

// Whether QString::arg may find a place marker in `text`: a "%", maybe an
// "L", and a digit. Any character with a digit value counts, so that no text
// in which arg fills a marker is missed.
bool may_hold_arg_marker(const QString& text)
{
    for (int at = text.indexOf(QLatin1Char('%')); at >= 0; at = text.indexOf(QLatin1Char('%'), at + 1)) {
        int next = at + 1;
        if (next < text.size() && text.at(next) == QLatin1Char('L')) {
            ++next;
        }
        if (next < text.size() && text.at(next).digitValue() != -1) {
            return true;
        }
    }
    return false;
}

KEFT_INITIALIZER s_keft_initializer("VKT");

// The contribution's pattern with `value` filled in: the item goes in place
// of its lowest-numbered place marker that is left. The pattern is made once
// and shared, not converted on every rebuild.
QString framed_value(const QString& value)
{
    static const QString s_pattern = QLatin1String(vkt_vocabulary::k_pattern);
    return s_pattern.arg(value, 0, QLatin1Char(' '));
}

// Tells why a text does not split as a Tcl list. The split of the items runs
// without an interpreter and so gets no message; this runs in the host's
// interpreter only to read Tcl's own wording, and resets its result. Without
// an interpreter the answer is a plain description.
QString list_complaint(const std::string& result)
{
    Tcl_Interp* interp = wexl_get_interpreter();
    if (interp == nullptr) {
        return QStringLiteral("not a well-formed list");
    }
    int count = 0;
    const char** elements = nullptr;
    if (Tcl_SplitList(interp, result.c_str(), &count, &elements) == TCL_OK) {
        Tcl_Free(reinterpret_cast<char*>(elements));
        Tcl_ResetResult(interp);
        return QStringLiteral("not a well-formed list");
    }
    const QString message = QString::fromUtf8(Tcl_GetStringResult(interp));
    Tcl_ResetResult(interp);
    return message;
}
}  // namespace

VKT_COMBOBOX::VKT_COMBOBOX(tinyxml2::XMLElement* element, QWidget* parent)
    : VKT_COMPONENT(element, parent, QString())
{
    QWidget* widgets = widget_parent();
    m_label = new (std::nothrow) QLabel(widgets, Qt::WindowFlags());
    if (m_label == nullptr) {
        VKT_INTERNAL_ERROR("out of memory");
    }
    m_combobox = new (std::nothrow) QComboBox(widgets);
    if (m_combobox == nullptr) {
        VKT_INTERNAL_ERROR("out of memory");
    }
    connect(m_combobox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &VKT_COMPONENT::changed,
            Qt::AutoConnection);
    m_label->setText(m_name + QLatin1Char(':'));
    set_value(get_xml_attribute(element, vkt_vocabulary::k_value));
    m_linked_field_name = get_xml_attribute(element, vkt_vocabulary::k_linked_field);
    m_has_linked_field = !m_linked_field_name.isEmpty();
    m_cmd = get_xml_attribute(element, vkt_vocabulary::k_cmd);
}

VKT_COMBOBOX::~VKT_COMBOBOX() = default;

void VKT_COMBOBOX::reset_to_default()
{
    if (m_combobox != nullptr) {
        m_combobox->setCurrentIndex(0);
    }
}

void VKT_COMBOBOX::add_to_layout(QFormLayout* form)
{
    if (form == nullptr) {
        VKT_INTERNAL_ERROR("NULL form parameter passed in");
    }
    form->addRow(m_label, m_combobox);
}

QString VKT_COMBOBOX::get_tcl_argument()
{
    if (m_combobox == nullptr || m_combobox->currentIndex() == -1) {
        return QString();
    }
    return framed_value(VKT_COMPONENT::get_tcl_argument()).arg(m_combobox->currentText(), 0, QLatin1Char(' ')).trimmed();
}

vkt_command_template::PARTS VKT_COMBOBOX::get_tcl_argument_parts()
{
    if (m_combobox == nullptr || m_combobox->currentIndex() == -1) {
        return {};
    }
    static const vkt_command_template::FRAME s_frame{QLatin1String(vkt_vocabulary::k_pattern)};
    return vkt_command_template::trimmed(
        vkt_command_template::framed_as_is(s_frame, VKT_COMPONENT::get_tcl_argument(), m_combobox->currentText()));
}

namespace {

const char* const s_command_error_property = "vkt_command_error";

// Shows `error` (empty after a success) on the combo box widget. The widget
// changes only when the state changes, so that the property changes once a
// failure, not once a run. `shown` is the error that the property holds,
// kept beside it so that a run does not look the property up by name.
void show_command_state(QComboBox* combobox, QString* shown_error, const QString& error)
{
    const QString shown = *shown_error;
    if (shown == error) {
        return;
    }
    if (shown.isEmpty()) {
        combobox->setProperty("vkt_tool_tip_before", combobox->toolTip());
        combobox->setProperty("vkt_description_before", combobox->accessibleDescription());
    }
    if (error.isEmpty()) {
        combobox->setToolTip(combobox->property("vkt_tool_tip_before").toString());
        combobox->setAccessibleDescription(combobox->property("vkt_description_before").toString());
    } else {
        const QString text =
            QCoreApplication::translate("VKT_DIALOG_BOX", "The items could not be made: %1").arg(error);
        combobox->setToolTip(text);
        combobox->setAccessibleDescription(text);
    }
    combobox->setProperty(s_command_error_property, error);
    *shown_error = error;
}

}  // namespace

void VKT_COMBOBOX::update_combobox()
{
    QString command = m_cmd;
    if (m_has_linked_field) {
        if (m_linked_field == nullptr) {
            VKT_INTERNAL_ERROR("m_linked_field");
        }
        // A command without a place marker runs as it stands; QString::arg
        // would leave it so too, with a warning on every run.
        if (may_hold_arg_marker(m_cmd)) {
            command = m_cmd.arg(m_linked_field->get_line_edit()->text(), 0, QLatin1Char(' '));
        }
    }

    // Posted as UTF-8, which is what Tcl takes.
    std::string result;
    const QByteArray utf8_command = command.toUtf8();
    bool ok = wexl_post(utf8_command.constData(), true, &result) == TCL_OK;
    QString error = ok ? QString() : QString::fromUtf8(result.c_str());
    if (!ok && error.isEmpty()) {
        error = QCoreApplication::translate("VKT_DIALOG_BOX", "the command failed without a message");
    }

    QStringList items;
    if (ok) {
        if (m_combobox == nullptr) {
            VKT_INTERNAL_ERROR("m_combobox != nullptr");
        }
        // Split before clearing, so that a result that is not a list loses
        // no item.
        if (!wexl_split_list(result.c_str(), &items)) {
            qCWarning(vkt_log).noquote() << QString::fromLatin1(vkt_object_names::k_combobox_message_prefix)
                                                + QLatin1String("update_combobox: the result of")
                                         << command << "is not a Tcl list:" << list_complaint(result);
            ok = false;
            error = QCoreApplication::translate("VKT_DIALOG_BOX", "the result is not a Tcl list");
        }
    }

    if (m_combobox != nullptr) {
        show_command_state(m_combobox, &m_command_error, error);
    }
    if (ok) {
        m_combobox->clear();
        // All items in one call: the first becomes current once, exactly as
        // with appending them one by one.
        m_combobox->addItems(items);
        return;
    }

    if (!m_has_linked_field) {
        VKT_DIALOG_BOX* dialog = dynamic_cast<VKT_DIALOG_BOX*>(parentWidget());
        if (dialog == nullptr) {
            VKT_INTERNAL_ERROR("dialog != nullptr");
        }
        dialog->set_valid(false);
    }
}
