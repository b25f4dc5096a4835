// SPDX-License-Identifier: BSD-3-Clause
#include "checker/vkt_lint_output.h"

// A message quotes texts of the file, which may hold line breaks that a
// check did not write out; a diagnostic stays on one line whatever it quotes.
QString vkt_lint_format_message(const VKT_LINT_DIAGNOSTIC& diagnostic)
{
    const QString message = vkt_lint_one_line(diagnostic.message);
    if (diagnostic.suggestion.isEmpty()) {
        return message;
    }
    // The message is joined on after arg() has run, so a "%1" that it quotes is left alone.
    return message + QStringLiteral("; did you mean %1?").arg(vkt_lint_quote(diagnostic.suggestion));
}

QString vkt_lint_format_text(const VKT_LINT_DIAGNOSTIC& diagnostic)
{
    // One arg() call with all six texts fills the places in a single pass. Chained calls would
    // search the texts already put in, and a message that quotes "%1" would have it replaced.
    return QStringLiteral("%1:%2:%3: %4: %5 [%6]")
        .arg(diagnostic.file, QString::number(diagnostic.line), QString::number(diagnostic.column),
             QString::fromLatin1(vkt_lint_severity_name(diagnostic.severity)), vkt_lint_format_message(diagnostic),
             diagnostic.check);
}

QByteArray vkt_lint_json_string(const QString& text)
{
    static const char s_hex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() + 2);
    out.append('"');
    for (const char c : utf8) {
        // Where char is signed, a byte such as 0xC3 is negative; compared as it is, it would pass
        // for a control character and index s_hex out of range.
        const unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        default:
            if (u < 0x20) {
                out.append("\\u00");
                out.append(s_hex[u >> 4]);
                out.append(s_hex[u & 0xF]);
            } else {
                out.append(c);
            }
        }
    }
    out.append('"');
    return out;
}

// The message goes in without vkt_lint_one_line() and without the suggestion, which has a key of
// its own. A line break in it becomes \n in the string, so the object still takes one line.
QByteArray vkt_lint_format_json(const VKT_LINT_DIAGNOSTIC& diagnostic)
{
    QByteArray out = "{\"file\":";
    out += vkt_lint_json_string(diagnostic.file);
    out += ",\"line\":" + QByteArray::number(diagnostic.line);
    out += ",\"column\":" + QByteArray::number(diagnostic.column);
    out += ",\"severity\":";
    out += vkt_lint_json_string(QString::fromLatin1(vkt_lint_severity_name(diagnostic.severity)));
    out += ",\"check\":" + vkt_lint_json_string(diagnostic.check);
    out += ",\"message\":" + vkt_lint_json_string(diagnostic.message);
    out += ",\"suggestion\":";
    out += diagnostic.suggestion.isEmpty() ? QByteArray("null") : vkt_lint_json_string(diagnostic.suggestion);
    out += '}';
    return out;
}
