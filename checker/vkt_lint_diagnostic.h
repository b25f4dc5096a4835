// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// One finding of the definition checker: where it is, how grave it is, which
// check made it, what it says and, where one fits, a replacement text.

#include <QString>

namespace tinyxml2 {
class XMLElement;
}

enum class VKT_LINT_SEVERITY
{
    NOTE,     // worth knowing; the definition does what it says
    WARNING,  // the definition is accepted but likely does not do what was meant
    ERROR     // the module or vkt_host refuses it, or a command fails
};

struct VKT_LINT_DIAGNOSTIC
{
    QString file;
    int line = 0;  // from 1
    // From 1, in characters of its line (a tab counts as one): the "<" of
    // the element, the first letter of the attribute's name, or the place
    // marker itself when the diagnostic is about one.
    int column = 0;
    VKT_LINT_SEVERITY severity = VKT_LINT_SEVERITY::WARNING;
    QString check;  // the check's id, for example "unknown-element"
    QString message;
    QString suggestion;  // the text meant, for "did you mean"; empty when none fits

    // True when the module refuses the dialog that this diagnostic is about
    // (an internal error while building it).
    bool refuses_dialog = false;
    // That dialog's element, for a document handed to check_document; null
    // otherwise. It points into the caller's document.
    const tinyxml2::XMLElement* dialog = nullptr;
};

// A text of the file, a path or an error message as messages show it
// without quotes: line breaks and tabs written as \n, \r and \t, so that
// every diagnostic stays on one line.
inline QString vkt_lint_one_line(const QString& text)
{
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    shown.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    shown.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return shown;
}

// A text as messages show it: in double quotes, on one line.
inline QString vkt_lint_quote(const QString& text)
{
    return QLatin1Char('"') + vkt_lint_one_line(text) + QLatin1Char('"');
}

// A time as messages show it: "1 second", "2 seconds", "0.5 seconds".
inline QString vkt_lint_seconds(double seconds)
{
    return QString::number(seconds) + (seconds == 1 ? QLatin1String(" second") : QLatin1String(" seconds"));
}

// An element's name as messages show it: "<name>".
inline QString vkt_lint_tag(const char* name)
{
    return QLatin1Char('<') + QString::fromUtf8(name) + QLatin1Char('>');
}

// "note", "warning" or "error".
inline const char* vkt_lint_severity_name(VKT_LINT_SEVERITY severity)
{
    switch (severity) {
    case VKT_LINT_SEVERITY::NOTE: return "note";
    case VKT_LINT_SEVERITY::WARNING: return "warning";
    case VKT_LINT_SEVERITY::ERROR: return "error";
    }
    return "error";
}
