// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The attribute checks that every element shares: names that its reader
// does not know, and flags written as if they were on.

#include <QStringList>

class VKT_LINT_FILE;

namespace tinyxml2 {
class XMLElement;
}

namespace vkt_vocabulary {
struct ELEMENT;
}

// The attributes with which a file names its schema. Readers accept them on
// the root element and ignore them.
inline constexpr char k_schema_namespace_attribute[] = "xmlns:xsi";
inline constexpr char k_schema_location_attribute[] = "xsi:noNamespaceSchemaLocation";

// Whether `name` is one of the schema-naming attributes.
bool vkt_lint_is_schema_reference(const char* name);

// Checks the attributes of a definition element against what `kind` takes:
// an unknown one is the warning "unknown-attribute" (with the nearest known
// name), a flag whose text reads as meant to be on but is not exactly
// "true" the warning "flag-not-true". On a root element the schema-naming
// attributes are accepted.
void vkt_lint_check_attributes(VKT_LINT_FILE& file, const tinyxml2::XMLElement* element,
                               const vkt_vocabulary::ELEMENT& kind, bool root);

// The same for an element of the tasks file, which takes the attributes
// `known` and no flags.
void vkt_lint_check_attributes(VKT_LINT_FILE& file, const tinyxml2::XMLElement* element, const QStringList& known,
                               bool root);
