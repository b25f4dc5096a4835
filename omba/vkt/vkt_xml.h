// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// Reading dialog definitions. Every text that the module takes from a
// definition goes through the first four operations below: three read a
// text (an attribute, the element text, a child's element text) and
// get_xml_flag reads an attribute as a flag. An absent element, attribute
// or child reads as an empty text, and texts are decoded from UTF-8 as they
// stand, untrimmed. Names may be given as QString or, never null, as the
// UTF-8 names of vkt_vocabulary.h. The last two parse a definition given as
// text.

#include <QString>

#include <memory>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

// The value of the attribute `name` of `element`; empty when the element is
// null or has no such attribute.
QString get_xml_attribute(const tinyxml2::XMLElement* element, const char* name);
QString get_xml_attribute(const tinyxml2::XMLElement* element, const QString& name);

// The element text: the value of the element's first child node when that
// node is text (CDATA included); empty for a null element, one without child
// nodes, or one whose first child node is not text. Text that follows a
// nested element or a comment is not read.
QString get_xml_text(const tinyxml2::XMLElement* element);

// The element text of the first child element called `name` (matched
// case-sensitively); empty when the element is null or has no such child.
QString get_xml_child_text(const tinyxml2::XMLElement* element, const char* name);
QString get_xml_child_text(const tinyxml2::XMLElement* element, const QString& name);

// Whether the attribute `name` of `element` is a flag that is on: its text
// is exactly "true" (vkt_vocabulary::is_flag_on).
bool get_xml_flag(const tinyxml2::XMLElement* element, const char* name);
bool get_xml_flag(const tinyxml2::XMLElement* element, const QString& name);

// Parses a definition text (converted to UTF-8) into `document`, replacing
// its content; `document` must process entities and preserve whitespace (see
// vkt_make_definition_document). The parser copies the text, so the document
// does not depend on it afterwards. The parse result is not examined: a text
// that the parser rejects is not reported, and whatever it left is used.
// Returns the document's first child element, which may be null.
tinyxml2::XMLElement* vkt_parse_definition(tinyxml2::XMLDocument& document, const QString& text);

// A document set up as definitions are parsed: entities processed,
// whitespace preserved.
std::unique_ptr<tinyxml2::XMLDocument> vkt_make_definition_document();
