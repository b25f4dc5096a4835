// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// Shared by the component suites: a definition parsed from XML text the way
// dialogs parse theirs, and a component built from one under a parent
// widget of its own.

#include "omba/vkt/vkt_xml.h"

#include <QString>
#include <QWidget>

#include <tinyxml2.h>

#include <memory>

// A parsed definition; `element` is its first element (null when the text
// has none) and lives as long as this object.
struct VKT_TEST_DEFINITION
{
    explicit VKT_TEST_DEFINITION(const QString& xml)
        : document(vkt_make_definition_document())
        , element(vkt_parse_definition(*document, xml))
    {
    }

    std::unique_ptr<tinyxml2::XMLDocument> document;
    tinyxml2::XMLElement* element;
};

// A component of class COMPONENT built from the definition `xml` as a child
// of `parent`, the way a dialog builds its components. The component goes
// first, then its definition, then the parent.
template <typename COMPONENT, typename PARENT = QWidget> struct VKT_TEST_BUILT
{
    explicit VKT_TEST_BUILT(const QString& xml)
        : definition(xml)
        , component(definition.element, &parent)
    {
    }

    PARENT parent;
    const VKT_TEST_DEFINITION definition;
    COMPONENT component;
};
