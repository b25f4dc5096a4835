// SPDX-License-Identifier: BSD-3-Clause
#include "checker/vkt_lint_strict_xml.h"

#include "checker/vkt_lint_file.h"
#include "checker/vkt_lint_source_map.h"

#include <QRegularExpression>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>

#include <tinyxml2.h>

namespace {

bool has_at(const QByteArray& text, int offset, const char* marker)
{
    const int length = int(std::strlen(marker));
    return offset + length <= text.size() && std::memcmp(text.constData() + offset, marker, std::size_t(length)) == 0;
}

// The length of the valid UTF-8 sequence at `at`, 0 when the bytes there
// are none.
int utf8_sequence(const QByteArray& text, int at)
{
    // Past the end of the text this gives 0, which is no continuation byte, so a sequence cut off
    // there is found invalid.
    const auto byte = [&](int i) { return i < text.size() ? static_cast<unsigned char>(text.at(i)) : 0u; };
    const unsigned lead = byte(at);
    int length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // 0xC0 and 0xC1 could only begin an overlong form of an ASCII character, so the leads of
        // two bytes start at 0xC2.
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Two leads narrow the second byte: after 0xE0, less than 0xA0 would be overlong; after
        // 0xED, more than 0x9F would be a surrogate. ED A0 80, which would be U+D800, fails
        // because A0 is above 9F.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After 0xF0, less than 0x90 would be overlong; after 0xF4, more than 0x8F would lie
        // beyond U+10FFFF, which is F4 8F BF BF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned b = byte(at + i);
        if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) {
            return 0;
        }
    }
    return length;
}

// At most this many diagnostics of one kind per file; the last says how
// many more there are.
constexpr int s_reports_per_kind = 20;

}  // namespace

VKT_LINT_STRICT_XML::VKT_LINT_STRICT_XML(VKT_LINT_FILE& file, const QByteArray& raw)
    : m_file(file)
    , m_raw(raw)
{
}

// check_utf16() comes first, since the other walks take the bytes for UTF-8. False is returned for
// a UTF-16 file alone; true does not mean that nothing was found. check_with_reader() runs only
// while m_found is unset: a reader stops at its first error, which could be one that a walk has
// reported already.
bool VKT_LINT_STRICT_XML::check()
{
    if (!check_utf16()) {
        return false;
    }
    check_declaration();
    check_utf8();
    check_markup();
    if (!m_found) {
        check_with_reader();
    }
    return true;
}

// Offsets are into m_raw, so lines are counted there and not in the file's source map. `offset`
// must lie between 0 and the size of m_raw. Each call counts from the start of the text.
int VKT_LINT_STRICT_XML::line_of(int offset) const
{
    return int(std::count(m_raw.constData(), m_raw.constData() + offset, '\n')) + 1;
}

int VKT_LINT_STRICT_XML::column_of(int offset) const
{
    int start = offset;
    while (start > 0 && m_raw.at(start - 1) != '\n') {
        --start;
    }
    if (start == 0 && has_at(m_raw, 0, "\xEF\xBB\xBF")) {
        start = std::min(3, offset);
    }
    int column = 1;
    for (int i = start; i < offset; ++i) {
        if ((static_cast<unsigned char>(m_raw.at(i)) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return column;
}

void VKT_LINT_STRICT_XML::report(int offset, const char* check, const QString& message, const QString& suggestion)
{
    m_found = true;
    m_file.report_at(line_of(offset), column_of(offset), VKT_LINT_SEVERITY::ERROR, check, message, suggestion);
}

// A UTF-16 file, told by its byte order mark or by a zero byte beside its
// first "<", reaches the module's parser as a text that ends at its first
// zero byte.
bool VKT_LINT_STRICT_XML::check_utf16()
{
    // The marks are FF FE for little endian and FE FF for big endian. Without a mark, "<" is 3C 00
    // in the first and 00 3C in the second. An empty file matches none of these and goes on to the
    // other walks.
    const bool utf16 = has_at(m_raw, 0, "\xFF\xFE") || has_at(m_raw, 0, "\xFE\xFF")
                       || (m_raw.size() >= 2
                           && ((m_raw.at(0) == '<' && m_raw.at(1) == '\0')
                               || (m_raw.at(0) == '\0' && m_raw.at(1) == '<')));
    if (!utf16) {
        return true;
    }
    report(0, "encoding",
           QStringLiteral("the file is UTF-16: the module reads definitions as UTF-8 and finds no element in it; "
                          "save it as UTF-8"));
    return false;
}

// An encoding declared as anything but UTF-8 is not heeded: the bytes are
// read as UTF-8 all the same.
void VKT_LINT_STRICT_XML::check_declaration()
{
    // A declaration is looked for only at the very start, with nothing but a byte order mark
    // allowed before it.
    const int start = has_at(m_raw, 0, "\xEF\xBB\xBF") ? 3 : 0;
    if (!has_at(m_raw, start, "<?xml")) {
        return;
    }
    const int end = m_raw.indexOf("?>", start);
    const QByteArray declaration = m_raw.mid(start, end < 0 ? -1 : end - start);
    static const QRegularExpression s_encoding(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    // Latin-1 makes one character of each byte, so the place of the match is also a byte offset
    // from `start`. In <?xml version="1.0" encoding="ISO-8859-1"?> the match begins at 20 and is
    // reported in column 21.
    const QRegularExpressionMatch match = s_encoding.match(QString::fromLatin1(declaration));
    if (!match.hasMatch()) {
        return;
    }
    const QString encoding = match.captured(1);
    if (encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0
        || encoding.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0) {
        return;
    }
    bool non_ascii = false;
    for (const char c : m_raw) {
        non_ascii = non_ascii || (static_cast<unsigned char>(c) & 0x80) != 0;
    }
    report(start + match.capturedStart(0), "encoding",
           QStringLiteral("encoding=\"%1\" is not heeded: the module reads the bytes as UTF-8 whatever the "
                          "declaration says%2; declare UTF-8 and save the file so")
               .arg(encoding, non_ascii ? QStringLiteral(", so characters beyond ASCII show otherwise") : QString()),
           QStringLiteral("UTF-8"));
}

// Bytes that are not UTF-8 reach the module's texts as U+FFFD each.
void VKT_LINT_STRICT_XML::check_utf8()
{
    int first = -1;
    int count = 0;
    for (int i = 0; i < m_raw.size();) {
        const int length = utf8_sequence(m_raw, i);
        if (length == 0) {
            if (first < 0) {
                first = i;
            }
            ++count;
            // Goes on by one byte only, so that each bad byte is counted and a good character
            // after it is still seen: of E2 82 3C, the first two count and "<" is read.
            ++i;
        } else {
            i += length;
        }
    }
    if (first < 0) {
        return;
    }
    report(first, "not-utf8",
           QStringLiteral("the byte 0x%1 is not UTF-8%2: the module shows each such byte as \"%3\"; "
                          "save the file as UTF-8")
               .arg(QString::number(static_cast<unsigned char>(m_raw.at(first)), 16).toUpper(),
                    count > 1 ? QStringLiteral(" (nor are %1 more bytes of the file)").arg(count - 1) : QString(),
                    QString(QChar(0xFFFD))));
}

// Walks the text outside comments, CDATA sections and processing
// instructions: a document type declaration, every "&" that does not start
// one of XML's five entities or a character reference, and a "<" inside an
// attribute value.
void VKT_LINT_STRICT_XML::check_markup()
{
    const int size = m_raw.size();
    int references = 0;
    int less_than = 0;
    char quote = 0;  // inside an attribute value: its quote
    bool in_tag = false;
    for (int i = 0; i < size; ++i) {
        const char c = m_raw.at(i);
        // The quote is tested before the tag, because a ">" inside a value does not end the tag:
        // in <a t="x>y"> only the second one does. Both states end in `continue`, so the part
        // after them sees only what lies outside tags.
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            } else if (c == '<') {
                if (++less_than <= s_reports_per_kind) {
                    report(i, "bare-less-than",
                           QStringLiteral("a \"<\" in an attribute value: the module reads it as written, other XML "
                                          "readers refuse the file; write &lt;"),
                           QStringLiteral("&lt;"));
                }
            } else if (c == '&') {
                if (++references <= s_reports_per_kind) {
                    check_reference(i, size);
                }
            }
            continue;
        }
        if (in_tag) {
            if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                in_tag = false;
            }
            continue;
        }
        if (c == '&') {
            if (++references <= s_reports_per_kind) {
                check_reference(i, size);
            }
        } else if (c == '<') {
            // Skipped whole: taken for a tag, a comment with "don't" in it would seem to open an
            // attribute value. `i` is left on the last character, 2 after the start of "-->" or
            // "]]>" and 1 after that of "?>", because the loop adds one more.
            if (has_at(m_raw, i, "<!--")) {
                const int end = m_raw.indexOf("-->", i + 4);
                i = end < 0 ? size : end + 2;
            } else if (has_at(m_raw, i, "<![CDATA[")) {
                const int end = m_raw.indexOf("]]>", i + 9);
                i = end < 0 ? size : end + 2;
            } else if (has_at(m_raw, i, "<?")) {
                const int end = m_raw.indexOf("?>", i + 2);
                i = end < 0 ? size : end + 1;
            } else if (has_at(m_raw, i, "<!DOCTYPE")) {
                m_has_dtd = true;
                report(i, "dtd",
                       QStringLiteral("a document type declaration: the module never reads it (nor fetches what "
                                      "it names), so the entities that it declares show as written; leave it out "
                                      "and write the texts themselves"));
                // An internal subset such as [<!ENTITY a "b">] has a ">" of its own, and only one
                // outside the brackets ends the declaration. `i` is then left on that ">", or at
                // the text's end when there is none.
                int depth = 0;
                int j = i + 2;
                for (; j < size; ++j) {
                    if (m_raw.at(j) == '[') {
                        ++depth;
                    } else if (m_raw.at(j) == ']') {
                        --depth;
                    } else if (m_raw.at(j) == '>' && depth <= 0) {
                        break;
                    }
                }
                i = j;
            } else {
                in_tag = true;
            }
        }
    }
    if (references > s_reports_per_kind || less_than > s_reports_per_kind) {
        m_file.report_at(1, 1, VKT_LINT_SEVERITY::NOTE, "xml-strict",
                         QStringLiteral("%1 more places like those above are not listed")
                             .arg(std::max(references, less_than) - s_reports_per_kind));
    }
}

// The "&" at `at`: one of XML's five entities, a character reference,
// another entity, or a bare "&".
void VKT_LINT_STRICT_XML::check_reference(int at, int end)
{
    // Looks for the ";" and gives up at a character that ends the attempt or after 63 bytes. The
    // "&" in "R&D staff" stops at the space and is bare; in "&a&amp;" the first "&" stops at the
    // second, which the caller's walk then meets by itself. Without the cast to uchar, bytes from
    // 0x80 up would become huge numbers where char is signed.
    int i = at + 1;
    while (i < end && i - at < 64 && m_raw.at(i) != ';' && m_raw.at(i) != '&' && m_raw.at(i) != '<'
           && m_raw.at(i) != '"' && m_raw.at(i) != '\'' && !QChar::isSpace(uchar(m_raw.at(i)))) {
        ++i;
    }
    if (i < end && m_raw.at(i) == ';' && i > at + 1) {
        const QByteArray name = m_raw.mid(at + 1, i - at - 1);
        // Decimal as in &#65; or hexadecimal as in &#x41;. The "x" must be small: &#X41; matches
        // neither pattern and is reported as a bare ampersand.
        static const QRegularExpression s_character(QStringLiteral("^#([0-9]+|x[0-9A-Fa-f]+)$"));
        static const QRegularExpression s_name(QStringLiteral("^[A-Za-z_:][-A-Za-z0-9._:]*$"));
        const QString text = QString::fromUtf8(name);
        if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos"
            || s_character.match(text).hasMatch()) {
            return;
        }
        if (s_name.match(text).hasMatch()) {
            const QString written = QStringLiteral("&") + text + QLatin1Char(';');
            report(at, "undefined-entity",
                   QStringLiteral("%1 is no entity of XML%2: the module shows it as written, other XML readers "
                                  "refuse the file; write the character itself or a character reference")
                       .arg(written, m_has_dtd ? QStringLiteral(" (the document type declaration, which the module "
                                                                "does not read, may declare it)")
                                               : QString()));
            return;
        }
    }
    report(at, "bare-ampersand",
           QStringLiteral("a bare \"&\": the module reads it as written, other XML readers refuse the file; write "
                          "&amp;"),
           QStringLiteral("&amp;"));
}

// A conforming XML reader that fetches nothing, for what the walks above do
// not look for. A second root is left to the checks of the document, which
// say what the module reads of it.
void VKT_LINT_STRICT_XML::check_with_reader()
{
    // What the checks of the document report already: a file that the
    // module's parser refuses, an end tag that it skips.
    if (m_file.document().Error() || m_file.source_map().problem().kind != VKT_LINT_SOURCE_MAP::NONE) {
        return;
    }
    QXmlStreamReader reader(m_raw);
    // atEnd() also turns true at an error, so the loop ends at the first one. The tokens
    // themselves are not looked at.
    while (!reader.atEnd()) {
        reader.readNext();
    }
    if (!reader.hasError() || reader.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
        return;
    }
    // Qt gives a second root the same error code as other ill-formed texts, so it is told by the
    // words of the message; the exception holds only as long as they match.
    if (reader.errorString().contains(QLatin1String("Extra content"))) {
        return;
    }
    // Does what report() would, which needs a byte offset. The reader gives a line counted from 1
    // but a column counted from 0, hence the one added.
    m_found = true;
    m_file.report_at(int(reader.lineNumber()), int(reader.columnNumber()) + 1, VKT_LINT_SEVERITY::ERROR, "xml-strict",
                     QStringLiteral("other XML readers refuse the file here (%1), while the module reads it")
                         .arg(reader.errorString()));
}
