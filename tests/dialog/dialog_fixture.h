// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// Shared by the dialog suites: small components with fixed contributions
// that record what the dialog asks of them, and definitions as text.

#include "omba/vkt/vkt_component.h"
#include "omba/vkt/vkt_dialog_box.h"
#include "tests/support/vkt_test_support.h"

#include <QString>
#include <QStringList>

// A component that contributes a fixed text, counts its deletion and logs
// its resets and OK hooks. It lays itself out as the base does: one hidden
// row.
class VKT_TEST_COMPONENT : public VKT_COMPONENT
{
public:
    VKT_TEST_COMPONENT(QWidget* parent, const QString& argument, QStringList* log = nullptr, int* deletions = nullptr)
        : VKT_COMPONENT(nullptr, parent, QString())
        , m_log(log)
        , m_deletions(deletions)
    {
        set_value(argument);
    }

    ~VKT_TEST_COMPONENT() override
    {
        if (m_deletions != nullptr) {
            ++*m_deletions;
        }
    }

    void reset_to_default() override
    {
        if (m_log != nullptr) {
            m_log->append(QStringLiteral("reset ") + m_value);
        }
    }

    void process_ok() override
    {
        if (m_log != nullptr) {
            m_log->append(QStringLiteral("ok ") + m_value);
        }
    }

    // Changes the contribution and tells the dialog, as a widget change does.
    void change_to(const QString& argument)
    {
        set_value(argument);
        emit changed();
    }

private:
    QStringList* m_log;
    int* m_deletions;
};

// The example definition of an export dialog: a wrapped label, a quoted
// field, a check box and a combo box filled by Tcl.
inline QString vkt_test_export_definition()
{
    return QStringLiteral("<dialog id=\"export\" pushpin=\"true\">\n"
                          "  <title>Export Data</title>\n"
                          "  <label word_wrap=\"true\">Choose the output.</label>\n"
                          "  <field value=\"-file\" quotes=\"true\" default=\"out.txt\">File</field>\n"
                          "  <checkbox value=\"-force\">Overwrite</checkbox>\n"
                          "  <combobox value=\"-format\" cmd=\"list csv text\">Format</combobox>\n"
                          "  <tcl>export_data %1 %2 %3</tcl>\n"
                          "</dialog>\n");
}
