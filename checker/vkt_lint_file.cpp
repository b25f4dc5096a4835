// SPDX-License-Identifier: BSD-3-Clause
#include "checker/vkt_lint_file.h"

#include "omba/vkt/vkt_xml.h"

#include <tinyxml2.h>

#include <vector>

// The document's elements, in document order, are paired with the start tags
// that the scan found in the same order. A pair must agree in name and line;
// from the first that does not, elements are placed by their line alone.
VKT_LINT_FILE::VKT_LINT_FILE(const QString& file, const tinyxml2::XMLDocument& document, const QByteArray& text)
    : m_file(file)
    , m_document(document)
    , m_map(text)
{
    const std::vector<VKT_LINT_SOURCE_MAP::TAG>& tags = m_map.tags();
    std::size_t next = 0;
    // Depth first, without recursion: the parser allows deep nesting.
    std::vector<const tinyxml2::XMLElement*> pending;
    // Siblings go on the stack last first, so that the first is popped first. For <a><b/><c/></a>,
    // popping a pushes c and then b, and the next pop is b, which is also the next start tag in
    // the text.
    for (const tinyxml2::XMLElement* e = document.LastChildElement(); e != nullptr; e = e->PreviousSiblingElement()) {
        pending.push_back(e);
    }
    // Ends with whichever side runs out first. The scan records no tags after the first break in
    // their structure, so elements can be left over; these get no entry in m_tag_index.
    while (!pending.empty() && next < tags.size()) {
        const tinyxml2::XMLElement* element = pending.back();
        pending.pop_back();
        const VKT_LINT_SOURCE_MAP::TAG& tag = tags.at(next);
        // One wrong pair would shift all that follow, so nothing from here on is indexed; the
        // pairs already made are kept.
        if (tag.name != element->Value() || m_map.line_of(tag.offset) != element->GetLineNum()) {
            break;
        }
        m_tag_index.insert(element, int(next));
        ++next;
        for (const tinyxml2::XMLElement* e = element->LastChildElement(); e != nullptr;
             e = e->PreviousSiblingElement()) {
            pending.push_back(e);
        }
    }
}

// Null means that the constructor did not pair the element, so callers need a fallback. The
// pointer leads into m_map, whose tags do not change after construction.
const VKT_LINT_SOURCE_MAP::TAG* VKT_LINT_FILE::tag_of(const tinyxml2::XMLElement* element) const
{
    const auto found = m_tag_index.constFind(element);
    return found == m_tag_index.constEnd() ? nullptr : &m_map.tags().at(std::size_t(found.value()));
}

// Null has two causes that callers cannot tell apart: the element has no tag, or its tag has no
// such attribute. Names are compared with their case, and of two attributes with one name the
// first is returned.
const VKT_LINT_SOURCE_MAP::ATTRIBUTE* VKT_LINT_FILE::attribute_of(const tinyxml2::XMLElement* element,
                                                                  const char* attribute) const
{
    const VKT_LINT_SOURCE_MAP::TAG* tag = tag_of(element);
    if (tag == nullptr) {
        return nullptr;
    }
    for (const VKT_LINT_SOURCE_MAP::ATTRIBUTE& a : tag->attributes) {
        if (a.name == attribute) {
            return &a;
        }
    }
    return nullptr;
}

// The offset of the element's "<": from the scan, or else the first "<" on
// its line.
int VKT_LINT_FILE::offset_of(const tinyxml2::XMLElement* element) const
{
    if (const VKT_LINT_SOURCE_MAP::TAG* tag = tag_of(element)) {
        return tag->offset;
    }
    return m_map.first_tag_on_line(element->GetLineNum());
}

int VKT_LINT_FILE::content_offset_of(const tinyxml2::XMLElement* element) const
{
    const VKT_LINT_SOURCE_MAP::TAG* tag = tag_of(element);
    return tag == nullptr ? -1 : tag->content_offset;
}

int VKT_LINT_FILE::line_of(const tinyxml2::XMLElement* element) const
{
    return element->GetLineNum();
}

// The other report functions end here, so diagnostics are kept in the order of reporting. The
// reference is to the stored entry, which a caller can still change; do not hold it over a later
// report or take_diagnostics(), which alter the list.
VKT_LINT_DIAGNOSTIC& VKT_LINT_FILE::report_at(int line, int column, VKT_LINT_SEVERITY severity, const char* check,
                                              const QString& message, const QString& suggestion)
{
    VKT_LINT_DIAGNOSTIC diagnostic;
    diagnostic.file = m_file;
    diagnostic.line = line;
    diagnostic.column = column;
    diagnostic.severity = severity;
    diagnostic.check = QString::fromLatin1(check);
    diagnostic.message = message;
    diagnostic.suggestion = suggestion;
    m_diagnostics.append(diagnostic);
    return m_diagnostics.last();
}

VKT_LINT_DIAGNOSTIC& VKT_LINT_FILE::report(const tinyxml2::XMLElement* element, VKT_LINT_SEVERITY severity,
                                           const char* check, const QString& message, const QString& suggestion)
{
    // The offset is -1 when the element has no tag and its line holds no "<"; the diagnostic then
    // goes to column 1.
    const int offset = offset_of(element);
    const int column = offset >= 0 ? m_map.column_of(offset) : 1;
    return report_at(element->GetLineNum(), column, severity, check, message, suggestion);
}

VKT_LINT_DIAGNOSTIC& VKT_LINT_FILE::report_attribute(const tinyxml2::XMLElement* element, const char* attribute,
                                                     VKT_LINT_SEVERITY severity, const char* check,
                                                     const QString& message, const QString& suggestion)
{
    const VKT_LINT_SOURCE_MAP::ATTRIBUTE* a = attribute_of(element, attribute);
    if (a == nullptr) {
        return report(element, severity, check, message, suggestion);
    }
    // An attribute may stand on a later line than the "<" of its element, so the line comes from
    // the name's own offset.
    return report_at(m_map.line_of(a->name_offset), m_map.column_of(a->name_offset), severity, check, message,
                     suggestion);
}

// The raw text in the file is compared with what the parser made of it; only
// when they are the same is a character's index also its place in the file.
VKT_LINT_DIAGNOSTIC& VKT_LINT_FILE::report_in_text(const tinyxml2::XMLElement* element, const char* attribute,
                                                   int index, VKT_LINT_SEVERITY severity, const char* check,
                                                   const QString& message, const QString& suggestion)
{
    int raw_offset = -1;
    QByteArray raw;
    QString read;
    if (attribute != nullptr) {
        if (const VKT_LINT_SOURCE_MAP::ATTRIBUTE* a = attribute_of(element, attribute)) {
            raw_offset = a->value_offset;
            raw = m_map.text().mid(a->value_offset, a->value_length);
            read = get_xml_attribute(element, QString::fromLatin1(attribute));
        }
    } else if (const VKT_LINT_SOURCE_MAP::TAG* tag = tag_of(element)) {
        raw_offset = tag->content_offset;
        raw = m_map.text().mid(tag->content_offset, tag->content_end - tag->content_offset);
        read = get_xml_text(element);
    }
    // An index equal to the length is allowed: it is the place just after the last character.
    // Where the file has &amp; and the parser made "&" of it, the two texts differ, and an index
    // after it would point too far left in the file.
    if (raw_offset < 0 || index < 0 || index > read.size() || QString::fromUtf8(raw) != read) {
        return attribute != nullptr ? report_attribute(element, attribute, severity, check, message, suggestion)
                                    : report(element, severity, check, message, suggestion);
    }
    // The index counts UTF-16 units and the offset counts bytes, so the part before the index is
    // measured in UTF-8. With "éa" and index 1 that is 2 bytes, and the offset falls on "a".
    const int offset = raw_offset + read.left(index).toUtf8().size();
    return report_at(m_map.line_of(offset), m_map.column_of(offset), severity, check, message, suggestion);
}

// The swap leaves the list empty, so a second call returns only what was reported in between.
QList<VKT_LINT_DIAGNOSTIC> VKT_LINT_FILE::take_diagnostics()
{
    QList<VKT_LINT_DIAGNOSTIC> taken;
    taken.swap(m_diagnostics);
    return taken;
}
