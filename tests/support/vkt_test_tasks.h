// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// For the suites that register dialogs through the manager: a tasks-window
// container parsed from text as the host parses its own documents, and the
// dialogs that a registration made under a parent widget.

#include "omba/vkt/vkt_dialog_box.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <tinyxml2.h>

// A parsed tasks-window text (entities processed, whitespace kept);
// element() is its first element, null when it has none, and lives as long
// as this object.
class VKT_TEST_TASKS
{
public:
    // `xml` is handed to the parser as it stands, bytes that are not
    // UTF-8 included.
    explicit VKT_TEST_TASKS(const char* xml)
        : m_document(true, tinyxml2::PRESERVE_WHITESPACE)
    {
        m_document.Parse(xml);
    }
    explicit VKT_TEST_TASKS(const QString& xml)
        : VKT_TEST_TASKS(xml.toUtf8().constData())
    {
    }
    VKT_TEST_TASKS(const VKT_TEST_TASKS&) = delete;
    VKT_TEST_TASKS& operator=(const VKT_TEST_TASKS&) = delete;

    tinyxml2::XMLElement* element() { return m_document.FirstChildElement(); }

private:
    tinyxml2::XMLDocument m_document;
};

// The dialogs that were created with `parent`, in the order of creation.
inline QList<VKT_DIALOG_BOX*> vkt_test_dialogs_of(const QWidget& parent)
{
    return parent.findChildren<VKT_DIALOG_BOX*>(QString(), Qt::FindDirectChildrenOnly);
}
