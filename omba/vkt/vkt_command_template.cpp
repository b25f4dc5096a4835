#include "omba/vkt/vkt_command_template.h"

#include "omba/vkt/vkt_vocabulary.h"
#include "host/keft_initializer.h"

#include <QStringView>

#include <algorithm>
#include <cstddef>

namespace {

KEFT_INITIALIZER s_keft_initializer("VKT");

bool is_ascii_digit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

}  // namespace

namespace vkt_command_template {

/*
 *----------------------------------------------------------------------
 *
 * fill_markers --
 *
 *	Replaces the place marker of every present contribution by its text,
 *	as fill_pass_by_pass does. Every keystroke in a dialog comes here, so
 *	when every contribution is present and none can join another marker
 *	(joins_no_marker) the template is scanned once instead, which gives
 *	the same command.
 *
 * Results:
 *	The command, not yet simplified.
 *
 *----------------------------------------------------------------------
 */
QString fill_markers(const QString& command_template, const CONTRIBUTIONS& contributions)
{
    const bool one_scan = std::all_of(contributions.cbegin(), contributions.cend(),
                                      [](const CONTRIBUTION& contribution) {
                                          return contribution.present && joins_no_marker(contribution);
                                      });
    return one_scan ? fill_in_one_scan(command_template, contributions)
                    : fill_pass_by_pass(command_template, contributions);
}

QString make_command(const QString& command_template, const CONTRIBUTIONS& contributions)
{
    return fill_markers(command_template, contributions).simplified();
}

/*
 * Whether a contribution can take part in no marker but its own: it holds
 * no "%", so no later pass finds a marker in it, and it does not begin with
 * a digit, so it cannot lengthen the number of a marker whose "%" stands
 * just before it. When every contribution is like that, the passes give the
 * same command as one scan of the template.
 */
bool joins_no_marker(const CONTRIBUTION& contribution)
{
    const QString& text = contribution.text;
    return !text.contains(QLatin1Char(vkt_vocabulary::k_marker_sign))
        && (text.isEmpty() || !is_ascii_digit(text.at(0)));
}

/*
 *----------------------------------------------------------------------
 *
 * fill_pass_by_pass --
 *
 *	One pass per contribution, in order: the pass for n replaces every
 *	"%n" that no further digit follows. Each pass searches the whole
 *	command, what earlier passes inserted included, but not what it
 *	inserts itself. The pass of a contribution that is not present is
 *	skipped, and its marker stays. A marker numbered beyond the last
 *	contribution stays as written.
 *
 * Results:
 *	The command, not yet simplified.
 *
 *----------------------------------------------------------------------
 */
QString fill_pass_by_pass(const QString& command_template, const CONTRIBUTIONS& contributions)
{
    QString command = command_template;
    QString rebuilt;
    for (int i = 0; i < contributions.size(); ++i) {
        if (!contributions.at(i).present) {
            continue;
        }
        const QString& argument = contributions.at(i).text;
        const QString placeholder = QString("%%1").arg(i + 1);

        // One scan: copy the text between the markers and the arguments
        // into `rebuilt`; the command is copied only when a marker occurs.
        int copied = 0;
        int from = 0;
        bool replaced = false;
        for (;;) {
            const int found = command.indexOf(placeholder, from, Qt::CaseSensitive);
            if (found < 0) {
                break;
            }
            const int end = found + placeholder.size();
            if (end < command.size() && is_ascii_digit(command.at(end))) {
                // A longer number: not this contribution's marker.
                from = end;
                continue;
            }
            if (!replaced) {
                rebuilt.clear();
                rebuilt.reserve(command.size() + argument.size());
                replaced = true;
            }
            rebuilt.append(QStringView(command).mid(copied, found - copied));
            rebuilt.append(argument);
            copied = end;
            from = end;
        }
        if (replaced) {
            rebuilt.append(QStringView(command).mid(copied));
            command.swap(rebuilt);
        }
    }
    return command;
}

/*
 *----------------------------------------------------------------------
 *
 * fill_in_one_scan --
 *
 *	The same replacement in one scan of the template: every place marker
 *	(vkt_vocabulary::find_marker) numbered 1 to the number of
 *	contributions becomes that contribution's text; anything else stays.
 *	Inserted text is never searched, and presence is not looked at.
 *
 * Results:
 *	The command, not yet simplified.
 *
 *----------------------------------------------------------------------
 */
QString fill_in_one_scan(const QString& command_template, const CONTRIBUTIONS& contributions)
{
    const QStringView text(command_template);
    const std::size_t size = std::size_t(text.size());
    const std::size_t count = std::size_t(contributions.size());
    QString command;
    std::size_t copied = 0;
    vkt_vocabulary::MARKER marker{};
    for (std::size_t from = 0; vkt_vocabulary::find_marker(text.utf16(), size, from, &marker);
         from = marker.end) {
        if (marker.number > count) {
            continue;
        }
        if (command.isNull()) {
            command.reserve(int(size) + 64);
        }
        command.append(text.mid(int(copied), int(marker.begin - copied)));
        command.append(contributions.at(int(marker.number) - 1).text);
        copied = marker.end;
    }
    if (copied == 0) {
        return command_template;
    }
    command.append(text.mid(int(copied)));
    return command;
}

}  // namespace vkt_command_template
