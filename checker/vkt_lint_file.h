// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// One file being checked: its parsed document, where each element and
// attribute stands in its text, and the diagnostics found in it. The checks
// report through it, naming an element (and an attribute, or a place in a
// text), and it turns that into a line and a column.

#include "checker/vkt_lint_diagnostic.h"
#include "checker/vkt_lint_source_map.h"

#include <QHash>
#include <QList>
#include <QString>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

class VKT_LINT_COMMANDS;

class VKT_LINT_FILE
{
public:
    // `document` must have been parsed from `text`; both must outlive this.
    VKT_LINT_FILE(const QString& file, const tinyxml2::XMLDocument& document, const QByteArray& text);

    const QString& file() const { return m_file; }
    const tinyxml2::XMLDocument& document() const { return m_document; }
    const VKT_LINT_SOURCE_MAP& source_map() const { return m_map; }

    // The interpreter that runs combo box commands, or null when they are
    // not run. Not owned.
    VKT_LINT_COMMANDS* commands() const { return m_commands; }
    void set_commands(VKT_LINT_COMMANDS* commands) { m_commands = commands; }

    // A diagnostic at the "<" of `element`.
    VKT_LINT_DIAGNOSTIC& report(const tinyxml2::XMLElement* element, VKT_LINT_SEVERITY severity, const char* check,
                                const QString& message, const QString& suggestion = QString());
    // A diagnostic at the name of the attribute `attribute` of `element`
    // (at the element when the attribute cannot be found in the text).
    VKT_LINT_DIAGNOSTIC& report_attribute(const tinyxml2::XMLElement* element, const char* attribute,
                                          VKT_LINT_SEVERITY severity, const char* check, const QString& message,
                                          const QString& suggestion = QString());
    // A diagnostic at character `index` of the element text of `element`,
    // or of the value of its attribute `attribute` when one is named. The
    // place is exact when the text stands in the file as it reads (no
    // entity, CDATA or line-end conversion in it); otherwise the diagnostic
    // goes to the element or the attribute's name.
    VKT_LINT_DIAGNOSTIC& report_in_text(const tinyxml2::XMLElement* element, const char* attribute, int index,
                                        VKT_LINT_SEVERITY severity, const char* check, const QString& message,
                                        const QString& suggestion = QString());
    // A diagnostic at a line and column found otherwise.
    VKT_LINT_DIAGNOSTIC& report_at(int line, int column, VKT_LINT_SEVERITY severity, const char* check,
                                   const QString& message, const QString& suggestion = QString());

    // The offset just after the start tag of `element`, -1 when the scan
    // did not place it.
    int content_offset_of(const tinyxml2::XMLElement* element) const;

    // The line of `element` in the file.
    int line_of(const tinyxml2::XMLElement* element) const;

    QList<VKT_LINT_DIAGNOSTIC> take_diagnostics();

private:
    const VKT_LINT_SOURCE_MAP::TAG* tag_of(const tinyxml2::XMLElement* element) const;
    const VKT_LINT_SOURCE_MAP::ATTRIBUTE* attribute_of(const tinyxml2::XMLElement* element,
                                                       const char* attribute) const;
    int offset_of(const tinyxml2::XMLElement* element) const;

    QString m_file;
    const tinyxml2::XMLDocument& m_document;
    VKT_LINT_SOURCE_MAP m_map;
    QHash<const tinyxml2::XMLElement*, int> m_tag_index;  // element -> index in the map's tags
    VKT_LINT_COMMANDS* m_commands = nullptr;
    QList<VKT_LINT_DIAGNOSTIC> m_diagnostics;
};
