// SPDX-License-Identifier: BSD-3-Clause
#include "omba/vkt/vkt_xml.h"

#include "omba/vkt/vkt_vocabulary.h"
#include "host/keft_initializer.h"

#include <tinyxml2.h>

#include <QByteArray>

#include <cstring>

namespace {
KEFT_INITIALIZER s_keft_initializer("VKT");

}

// The name is looked up as UTF-8, the encoding in which tinyxml2 holds the
// document, so that the lookup does not depend on the local 8-bit encoding.
QString get_xml_attribute(const tinyxml2::XMLElement* element, const char* name)
{
    if (element == nullptr) {
        return QString();
    }
    const char* value = element->Attribute(name, nullptr);
    if (value == nullptr) {
        return QString();
    }
    return QString::fromUtf8(value);
}

QString get_xml_attribute(const tinyxml2::XMLElement* element, const QString& name)
{
    if (element == nullptr) {
        return QString();
    }
    return get_xml_attribute(element, name.toUtf8().constData());
}

QString get_xml_text(const tinyxml2::XMLElement* element)
{
    if (element == nullptr) {
        return QString();
    }
    const tinyxml2::XMLNode* first = element->FirstChild();
    if (first == nullptr || first->ToText() == nullptr) {
        return QString();
    }
    const char* value = first->Value();
    if (value == nullptr) {
        return QString();
    }
    return QString::fromUtf8(value);
}

QString get_xml_child_text(const tinyxml2::XMLElement* element, const char* name)
{
    if (element == nullptr) {
        return QString();
    }
    return get_xml_text(element->FirstChildElement(name));
}

QString get_xml_child_text(const tinyxml2::XMLElement* element, const QString& name)
{
    if (element == nullptr) {
        return QString();
    }
    return get_xml_child_text(element, name.toUtf8().constData());
}

// The attribute's bytes as the document holds them, so that the module and
// any other reader of the vocabulary agree on every flag.
bool get_xml_flag(const tinyxml2::XMLElement* element, const char* name)
{
    return element != nullptr && vkt_vocabulary::is_flag_on(element->Attribute(name, nullptr));
}

// The attribute's UTF-8 is compared as it stands: only the bytes of
// "true" decode to "true", so no text need be made for it.
bool get_xml_flag(const tinyxml2::XMLElement* element, const QString& name)
{
    return get_xml_flag(element, name.toUtf8().constData());
}

// One zero-terminated UTF-8 string whose length the parser measures itself.
tinyxml2::XMLElement* vkt_parse_definition(tinyxml2::XMLDocument& document, const QString& text)
{
    const QByteArray utf8_text = text.toUtf8();
    document.Parse(utf8_text.constData());
    return document.FirstChildElement();
}

std::unique_ptr<tinyxml2::XMLDocument> vkt_make_definition_document()
{
    return std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
}
