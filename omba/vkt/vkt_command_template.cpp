// SPDX-License-Identifier: BSD-3-Clause
#include "omba/vkt/vkt_command_template.h"

#include "omba/vkt/vkt_vocabulary.h"
#include "host/keft_initializer.h"

#include <QStringView>

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

namespace {

KEFT_INITIALIZER s_keft_initializer("VKT");

bool is_ascii_digit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

/*
 * Appends `text` to `parts` as a piece of its kind. A piece of the kind of
 * the last part lengthens that part, so that every searched run is one part
 * and a marker may span what two insertions brought; an empty text adds
 * nothing, so that it separates nothing either. A whole QString that starts
 * a part is shared, not copied.
 */
template <typename TEXT> void append_piece(vkt_command_template::PARTS* parts, const TEXT& text, bool searched)
{
    if (text.isEmpty()) {
        return;
    }
    if (!parts->isEmpty() && parts->last().searched == searched) {
        parts->last().text.append(text);
    } else if constexpr (std::is_same_v<TEXT, QString>) {
        parts->append(vkt_command_template::PART{text, searched});
    } else {
        parts->append(vkt_command_template::PART{text.toString(), searched});
    }
}

/*
 * Finds a UTF-16 code unit that `text` does not hold, first trying one of
 * the private use area, where a definition is least likely to have one.
 *
 * Results:
 *	True with the unit in *unit; false when `text` holds every unit.
 */
bool find_absent_unit(const QString& text, QChar* unit)
{
    constexpr std::uint32_t first = 0xE000;
    if (!text.contains(QChar(char16_t(first)))) {
        *unit = QChar(char16_t(first));
        return true;
    }
    std::bitset<0x10000> held;
    for (const QChar c : text) {
        held.set(c.unicode());
    }
    for (std::uint32_t i = 0; i < 0x10000; ++i) {
        const std::uint32_t candidate = (first + i) & 0xFFFFu;
        if (!held.test(candidate)) {
            *unit = QChar(char16_t(candidate));
            return true;
        }
    }
    return false;
}

// The total length of the texts of `parts`.
qint64 length_of(const vkt_command_template::PARTS& parts)
{
    qint64 length = 0;
    for (const vkt_command_template::PART& part : parts) {
        length += part.text.size();
    }
    return length;
}

// A piece of text as QString::simplified leaves it, and whether blanks
// stood at its ends: what it gives a simplified text that it is a part of.
struct SIMPLIFIED_PIECE
{
    QString core;
    bool blank_first = false;
    bool blank_last = false;
};

SIMPLIFIED_PIECE simplified_piece(QStringView text)
{
    SIMPLIFIED_PIECE piece;
    if (!text.isEmpty()) {
        piece.core = text.toString().simplified();
        piece.blank_first = text.front().isSpace();
        piece.blank_last = text.back().isSpace();
    }
    return piece;
}

/*
 * A text made simplified, as QString::simplified would leave the pieces
 * appended one after the other, and never longer than a limit: a piece
 * that would take it beyond is refused. A piece of blanks only costs no
 * time, however often it comes.
 */
class SIMPLIFIED_TEXT
{
public:
    explicit SIMPLIFIED_TEXT(qint64 limit)
        : m_limit(limit)
    {
    }

    // False, and nothing appended, when the text would grow beyond the limit.
    bool append(const SIMPLIFIED_PIECE& piece)
    {
        m_blank_pending = m_blank_pending || piece.blank_first;
        if (piece.core.isEmpty()) {
            return true;
        }
        const bool blank = m_blank_pending && !m_text.isEmpty();
        if (qint64(m_text.size()) + (blank ? 1 : 0) + piece.core.size() > m_limit) {
            return false;
        }
        if (blank) {
            m_text.append(QLatin1Char(' '));
        }
        m_text.append(piece.core);
        m_blank_pending = piece.blank_last;
        return true;
    }

    // The text; blanks at its end are dropped, as at its start.
    QString take() { return std::move(m_text); }

private:
    qint64 m_limit;
    QString m_text;
    bool m_blank_pending = false;
};

}  // namespace

namespace vkt_command_template {

QString joined(const PARTS& parts)
{
    if (parts.size() == 1) {
        return parts.first().text;
    }
    int size = 0;
    for (const PART& part : parts) {
        size += part.text.size();
    }
    QString text;
    text.reserve(size);
    for (const PART& part : parts) {
        text.append(part.text);
    }
    return text;
}

// When `framed` holds one "%" only, followed by an ASCII digit and then by
// the end, an ASCII digit or another ASCII character, that is its only marker
// (of one or two digits) and the text goes there: a component's pattern with
// a value free of markers. Whether a digit that is not ASCII lengthens a
// marker depends on the Qt version (Qt before 6.8 reads any decimal digit,
// Qt 6.8 ASCII digits only), so such a marker is left to QString::arg, as is
// every other case: a code unit that `framed` does not hold goes in first,
// in place of `text`, so that QString::arg itself decides where the text
// goes; each place of that unit then becomes `text`.
PARTS arg_as_is(const QString& framed, const QString& text)
{
    PARTS parts;
    const QChar sign = QLatin1Char(vkt_vocabulary::k_marker_sign);
    const int only = framed.indexOf(sign);
    if (only >= 0 && only + 1 < framed.size() && is_ascii_digit(framed.at(only + 1))
        && (only + 2 == framed.size() || framed.at(only + 2).unicode() < 0x80) && framed.indexOf(sign, only + 2) < 0) {
        int end = only + 2;
        if (end < framed.size() && is_ascii_digit(framed.at(end))) {
            ++end;
        }
        parts.reserve(3);
        append_piece(&parts, QStringView(framed).left(only), true);
        append_piece(&parts, text, false);
        append_piece(&parts, QStringView(framed).mid(end), true);
        return parts;
    }
    QChar stand_in;
    if (!find_absent_unit(framed, &stand_in)) {
        append_piece(&parts, framed.arg(text, 0, QLatin1Char(' ')), true);
        return parts;
    }
    const QString placed = framed.arg(QString(stand_in), 0, QLatin1Char(' '));
    int copied = 0;
    for (int at = placed.indexOf(stand_in); at >= 0; at = placed.indexOf(stand_in, copied)) {
        append_piece(&parts, QStringView(placed).mid(copied, at - copied), true);
        append_piece(&parts, text, false);
        copied = at + 1;
    }
    append_piece(&parts, QStringView(placed).mid(copied), true);
    return parts;
}

FRAME::FRAME(const QString& given)
    : pattern(given)
{
    const QLatin1String value_marker("%1");
    const QLatin1String text_marker("%2");
    const int text_at = pattern.indexOf(text_marker);
    if (!pattern.startsWith(value_marker) || text_at < 0) {
        return;
    }
    opening = pattern.mid(value_marker.size(), text_at - value_marker.size());
    closing = pattern.mid(text_at + text_marker.size());
    const QChar sign = QLatin1Char(vkt_vocabulary::k_marker_sign);
    split = !opening.isEmpty() && opening.at(0).digitValue() == -1 && !opening.contains(sign) && !closing.contains(sign)
            && (closing.isEmpty() || (closing.at(0).digitValue() == -1 && closing.at(0).unicode() < 0x80));
}

// With a value free of "%", the pattern filled is the value, the opening,
// "%2" and the closing, whose only marker arg_as_is finds at once: the
// value and the opening are searched, the text is not, the closing is.
PARTS framed_as_is(const FRAME& frame, const QString& value, const QString& text)
{
    if (!frame.split || value.contains(QLatin1Char(vkt_vocabulary::k_marker_sign))) {
        return arg_as_is(frame.pattern.arg(value, 0, QLatin1Char(' ')), text);
    }
    PARTS parts;
    parts.reserve(3);
    append_piece(&parts, value + frame.opening, true);
    append_piece(&parts, text, false);
    append_piece(&parts, frame.closing, true);
    return parts;
}

PARTS trimmed(const PARTS& parts)
{
    // The first character kept: part `first`, offset `from`.
    int first = 0;
    int from = 0;
    for (; first < parts.size(); ++first, from = 0) {
        const QString& text = parts.at(first).text;
        while (from < text.size() && text.at(from).isSpace()) {
            ++from;
        }
        if (from < text.size()) {
            break;
        }
    }
    if (first == parts.size()) {
        return PARTS();
    }
    // The end of the last character kept: part `last`, offset `to`. Part
    // `first` holds a character that is kept, so the search stops there.
    int last = parts.size() - 1;
    int to = parts.at(last).text.size();
    for (;; to = parts.at(--last).text.size()) {
        const QString& text = parts.at(last).text;
        while (to > 0 && text.at(to - 1).isSpace()) {
            --to;
        }
        if (to > 0) {
            break;
        }
    }
    if (first == 0 && from == 0 && last == parts.size() - 1 && to == parts.at(last).text.size()) {
        return parts;
    }
    PARTS result;
    for (int i = first; i <= last; ++i) {
        const PART& part = parts.at(i);
        const int begin = i == first ? from : 0;
        const int end = i == last ? to : part.text.size();
        if (begin == 0 && end == part.text.size()) {
            append_piece(&result, part.text, part.searched);
        } else {
            append_piece(&result, QStringView(part.text).mid(begin, end - begin), part.searched);
        }
    }
    return result;
}

// Every keystroke in a dialog comes here, so when every contribution is
// present and none can join another marker the template is scanned once
// instead, which gives the same command.
QString fill_markers(const QString& command_template, const CONTRIBUTIONS& contributions)
{
    const bool one_scan = std::all_of(
        contributions.cbegin(), contributions.cend(),
        [](const CONTRIBUTION& contribution) { return contribution.present && joins_no_marker(contribution); });
    return one_scan ? fill_in_one_scan(command_template, contributions)
                    : fill_pass_by_pass(command_template, contributions);
}

QString make_command(const QString& command_template, const CONTRIBUTIONS& contributions)
{
    return fill_markers(command_template, contributions).simplified();
}

// When every contribution is like that, the passes give the same command as
// one scan of the template.
bool joins_no_marker(const CONTRIBUTION& contribution)
{
    bool at_start = true;
    for (const PART& part : contribution.parts) {
        if (part.text.isEmpty()) {
            continue;
        }
        if (part.searched
            && (part.text.contains(QLatin1Char(vkt_vocabulary::k_marker_sign))
                || (at_start && is_ascii_digit(part.text.at(0))))) {
            return false;
        }
        at_start = false;
    }
    return true;
}

/*
 * fill_pass_by_pass (below) within `limit` characters: false, with
 * *command empty, as soon as a pass would make the text longer, before it
 * makes it.
 */
static bool fill_pass_by_pass_within(const QString& command_template, const CONTRIBUTIONS& contributions, qint64 limit,
                                     QString* command)
{
    command->clear();
    if (command_template.size() > limit) {
        return false;
    }
    // The command as its runs of searched text and the parts between them;
    // a marker lies within one searched run.
    PARTS command_parts;
    append_piece(&command_parts, command_template, true);
    qint64 length = command_template.size();
    PARTS rebuilt;
    for (int i = 0; i < contributions.size(); ++i) {
        if (!contributions.at(i).present) {
            continue;
        }
        const PARTS& argument = contributions.at(i).parts;
        const qint64 argument_length = length_of(argument);
        const QString placeholder = QString("%%1").arg(i + 1);

        // Copy into `rebuilt` from the first marker found on; a pass that
        // finds none leaves the command as it is. Each marker replaced
        // changes the length by the same amount.
        bool replaced = false;
        for (int p = 0; p < command_parts.size(); ++p) {
            const PART& part = command_parts.at(p);
            int copied = 0;
            for (int from = 0; part.searched;) {
                const int found = part.text.indexOf(placeholder, from, Qt::CaseSensitive);
                if (found < 0) {
                    break;
                }
                const int end = found + placeholder.size();
                if (end < part.text.size() && is_ascii_digit(part.text.at(end))) {
                    // A longer number: not this contribution's marker.
                    from = end;
                    continue;
                }
                length += argument_length - placeholder.size();
                if (length > limit) {
                    return false;
                }
                if (!replaced) {
                    rebuilt = command_parts.mid(0, p);
                    replaced = true;
                }
                append_piece(&rebuilt, QStringView(part.text).mid(copied, found - copied), true);
                for (const PART& piece : argument) {
                    append_piece(&rebuilt, piece.text, piece.searched);
                }
                copied = end;
                from = end;
            }
            if (replaced && copied == 0) {
                append_piece(&rebuilt, part.text, part.searched);
            } else if (replaced) {
                append_piece(&rebuilt, QStringView(part.text).mid(copied), part.searched);
            }
        }
        if (replaced) {
            command_parts.swap(rebuilt);
        }
    }
    *command = joined(command_parts);
    return true;
}

QString fill_pass_by_pass(const QString& command_template, const CONTRIBUTIONS& contributions)
{
    QString command;
    fill_pass_by_pass_within(command_template, contributions, std::numeric_limits<qint64>::max(), &command);
    return command;
}

QString fill_in_one_scan(const QString& command_template, const CONTRIBUTIONS& contributions)
{
    const QStringView text(command_template);
    const std::size_t size = std::size_t(text.size());
    const std::size_t count = std::size_t(contributions.size());
    QString command;
    std::size_t copied = 0;
    vkt_vocabulary::MARKER marker{};
    for (std::size_t from = 0; vkt_vocabulary::find_marker(text.utf16(), size, from, &marker); from = marker.end) {
        if (marker.number > count) {
            continue;
        }
        if (command.isNull()) {
            command.reserve(int(size) + 64);
        }
        command.append(text.mid(int(copied), int(marker.begin - copied)));
        for (const PART& part : contributions.at(int(marker.number) - 1).parts) {
            command.append(part.text);
        }
        copied = marker.end;
    }
    if (copied == 0) {
        return command_template;
    }
    command.append(text.mid(int(copied)));
    return command;
}

/*
 * The length of what fill_in_one_scan makes, without making it.
 */
static qint64 length_in_one_scan(const QString& command_template, const CONTRIBUTIONS& contributions)
{
    const std::size_t size = std::size_t(command_template.size());
    const std::size_t count = std::size_t(contributions.size());
    qint64 length = qint64(size);
    vkt_vocabulary::MARKER marker{};
    for (std::size_t from = 0; vkt_vocabulary::find_marker(command_template.utf16(), size, from, &marker);
         from = marker.end) {
        if (marker.number <= count) {
            length += length_of(contributions.at(int(marker.number) - 1).parts) - qint64(marker.end - marker.begin);
        }
    }
    return length;
}

/*
 * What fill_in_one_scan and then QString::simplified make, made piece by
 * piece within `limit` characters: false, with *command empty, as soon as
 * it would grow longer. The filled text itself is never made.
 */
static bool simplify_in_one_scan(const QString& command_template, const CONTRIBUTIONS& contributions, qint64 limit,
                                 QString* command)
{
    command->clear();
    QVector<QVector<SIMPLIFIED_PIECE>> arguments;
    arguments.reserve(contributions.size());
    for (const CONTRIBUTION& contribution : contributions) {
        QVector<SIMPLIFIED_PIECE> pieces;
        for (const PART& part : contribution.parts) {
            pieces.append(simplified_piece(part.text));
        }
        arguments.append(pieces);
    }
    const QStringView text(command_template);
    const std::size_t size = std::size_t(text.size());
    SIMPLIFIED_TEXT simplified(limit);
    std::size_t copied = 0;
    vkt_vocabulary::MARKER marker{};
    for (std::size_t from = 0; vkt_vocabulary::find_marker(text.utf16(), size, from, &marker); from = marker.end) {
        if (marker.number > std::size_t(arguments.size())) {
            continue;
        }
        if (!simplified.append(simplified_piece(text.mid(int(copied), int(marker.begin - copied))))) {
            return false;
        }
        for (const SIMPLIFIED_PIECE& piece : arguments.at(int(marker.number) - 1)) {
            if (!simplified.append(piece)) {
                return false;
            }
        }
        copied = marker.end;
    }
    if (!simplified.append(simplified_piece(text.mid(int(copied))))) {
        return false;
    }
    *command = simplified.take();
    return true;
}

bool make_command(const QString& command_template, const CONTRIBUTIONS& contributions, int limit, QString* command)
{
    const bool one_scan = std::all_of(
        contributions.cbegin(), contributions.cend(),
        [](const CONTRIBUTION& contribution) { return contribution.present && joins_no_marker(contribution); });
    if (!one_scan) {
        QString filled;
        if (!fill_pass_by_pass_within(command_template, contributions, limit, &filled)) {
            command->clear();
            return false;
        }
        *command = filled.simplified();
        return true;
    }
    if (length_in_one_scan(command_template, contributions) <= limit) {
        *command = fill_in_one_scan(command_template, contributions).simplified();
        return true;
    }
    return simplify_in_one_scan(command_template, contributions, limit, command);
}

}  // namespace vkt_command_template
