// SPDX-License-Identifier: BSD-3-Clause
#include "omba/vkt/vkt_field.h"

#include "omba/vkt/vkt_vocabulary.h"
#include "omba/vkt/vkt_xml.h"
#include "host/dask_drl.h"
#include "host/keft_initializer.h"
#include "host/lom_stev/lom_stev.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QToolButton>

#include <limits>
#include <new>
#include <string>

namespace {
KEFT_INITIALIZER s_keft_initializer("VKT");

// The contribution's pattern for the quoting, with `value` filled in: the
// line's text goes in place of its lowest-numbered place marker that is
// left, which is the pattern's own "%2" unless the value holds a lower one.
// The patterns are made once and shared, not converted on every rebuild.
QString framed_value(bool quotes, bool braces, const QString& value)
{
    static const QString s_quoted_pattern = QLatin1String(vkt_vocabulary::k_quoted_pattern);
    static const QString s_braced_pattern = QLatin1String(vkt_vocabulary::k_braced_pattern);
    static const QString s_pattern = QLatin1String(vkt_vocabulary::k_pattern);
    const QString& pattern = quotes ? s_quoted_pattern : braces ? s_braced_pattern : s_pattern;
    return pattern.arg(value, 0, QLatin1Char(' '));
}

}  // namespace

VKT_FIELD::VKT_FIELD(tinyxml2::XMLElement* element, QWidget* parent)
    : VKT_COMPONENT(element, parent, QString())
{
    QWidget* widgets = widget_parent();
    m_label = new (std::nothrow) QLabel(widgets, Qt::WindowFlags());
    if (m_label == nullptr) {
        VKT_INTERNAL_ERROR("out of memory");
    }
    m_row = new (std::nothrow) QWidget(widgets, Qt::WindowFlags());
    if (m_row == nullptr) {
        VKT_INTERNAL_ERROR("out of memory");
    }
    m_line_edit = new (std::nothrow) QLineEdit(m_row);
    if (m_line_edit == nullptr) {
        VKT_INTERNAL_ERROR("out of memory");
    }
    // A line edit keeps 32,767 characters unless told otherwise; a longer
    // default or preset would be cut without a word and the command built
    // from the cut text. Raised while the line is empty, the limit costs
    // no layout of the text.
    m_line_edit->setMaxLength(std::numeric_limits<int>::max());
    // By signature, signal to signal, as the field's contract has it; the
    // signature is written as Qt normalizes it, so that Qt finds it as it
    // stands.
    connect(m_line_edit, SIGNAL(textChanged(QString)), this, SIGNAL(changed()), Qt::AutoConnection);
    m_picker_button = new (std::nothrow) QToolButton(m_row);
    if (m_picker_button == nullptr) {
        VKT_INTERNAL_ERROR("out of memory");
    }
    m_picker_button->setText(QStringLiteral("..."));
    m_picker_button->hide();
    // The button is the context: the connection ends with it.
    connect(
        m_picker_button, &QAbstractButton::clicked, m_picker_button, [this]() { run_name_picker(); },
        Qt::DirectConnection);

    m_quotes = get_xml_flag(element, vkt_vocabulary::k_quotes);
    m_braces = get_xml_flag(element, vkt_vocabulary::k_braces);
    // The element text, as the base read it: one text shared, not a second copy.
    m_field_name = m_name;
    m_label->setText(m_field_name + QLatin1Char(':'));
    m_default_text = get_xml_attribute(element, vkt_vocabulary::k_default);
    m_line_edit->setText(m_default_text);
    set_value(get_xml_attribute(element, vkt_vocabulary::k_value));
    m_picker_button->setVisible(get_xml_flag(element, vkt_vocabulary::k_show_name_picker));
}

VKT_FIELD::~VKT_FIELD() = default;

void VKT_FIELD::reset_to_default()
{
    if (m_line_edit != nullptr) {
        m_line_edit->setText(m_default_text);
    }
}

void VKT_FIELD::add_to_layout(QFormLayout* form)
{
    if (form == nullptr) {
        VKT_INTERNAL_ERROR("NULL form parameter passed in");
    }
    QHBoxLayout* layout = new QHBoxLayout();
    layout->addWidget(m_line_edit, 0, Qt::Alignment());
    layout->addWidget(m_picker_button, 0, Qt::Alignment());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_row->setLayout(layout);
    form->addRow(m_label, m_row);
}

// The line's text is inserted last, so it is never searched and never escaped,
// here or by the dialog (get_tcl_argument_parts tells it apart).
QString VKT_FIELD::get_tcl_argument()
{
    const QString text = m_line_edit->text();
    if (text.isEmpty()) {
        return QString();
    }
    return framed_value(m_quotes, m_braces, VKT_COMPONENT::get_tcl_argument()).arg(text, 0, QLatin1Char(' '));
}

vkt_command_template::PARTS VKT_FIELD::get_tcl_argument_parts()
{
    const QString text = m_line_edit->text();
    if (text.isEmpty()) {
        return {};
    }
    static const vkt_command_template::FRAME s_quoted{QLatin1String(vkt_vocabulary::k_quoted_pattern)};
    static const vkt_command_template::FRAME s_braced{QLatin1String(vkt_vocabulary::k_braced_pattern)};
    static const vkt_command_template::FRAME s_plain{QLatin1String(vkt_vocabulary::k_pattern)};
    const vkt_command_template::FRAME& frame = m_quotes ? s_quoted : m_braces ? s_braced : s_plain;
    return vkt_command_template::framed_as_is(frame, VKT_COMPONENT::get_tcl_argument(), text);
}

QString VKT_FIELD::get_name()
{
    return m_field_name;
}

void VKT_FIELD::set_text(const QString& text)
{
    m_line_edit->setText(text);
}

// The library is released before a failure is reported, so an internal error
// leaves nothing loaded.
void VKT_FIELD::run_name_picker()
{
    QStringList names;
    DASK_DRL_HANDLE handle = dask_drl_load("lom_stev.dll");
    if (handle == nullptr) {
        VKT_INTERNAL_ERROR(dask_drl_get_error());
    }
    void* function = dask_drl_find_function(handle, "stev_dyn_wimlo_dialog_widget");
    if (function == nullptr) {
        // Copy the text first: unloading may replace the loader's last error.
        const std::string error = dask_drl_get_error();
        dask_drl_unload(handle);
        VKT_INTERNAL_ERROR(error);
    }
    reinterpret_cast<STEV_DYN_WIMLO_DIALOG_WIDGET>(function)(this, &names);
    dask_drl_unload(handle);
    if (!names.isEmpty()) {
        m_line_edit->setText(names.first());
    }
}
