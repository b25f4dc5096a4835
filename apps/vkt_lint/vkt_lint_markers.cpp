/*
 * Scans a text once, left to right, for percent signs followed by ASCII digits, and records where
 * each such marker stands.
 */
#include "apps/vkt_lint/vkt_lint_markers.h"

namespace {

// QChar::isDigit would also accept other scripts' digits, whose code minus '0' is not their value.
bool is_ascii_digit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Above any number of components a dialog can have; a longer run of digits
// keeps this value instead of overflowing.
constexpr qint64 s_number_bound = 1000000000;

}  // namespace

QVector<VKT_LINT_MARKER> find_markers(const QString& text)
{
    QVector<VKT_LINT_MARKER> markers;
    const int size = text.size();
    for (int percent = text.indexOf(QLatin1Char('%')); percent >= 0;
         percent = text.indexOf(QLatin1Char('%'), percent + 1)) {
        int end = percent + 1;
        qint64 number = 0;
        while (end < size && is_ascii_digit(text.at(end))) {
            number = qMin(number * 10 + (text.at(end).unicode() - '0'), s_number_bound);
            ++end;
        }
        // In "%%1" the first sign is skipped and the second gives a marker at position 1.
        if (end == percent + 1) {
            continue;
        }
        VKT_LINT_MARKER marker;
        marker.position = percent;
        marker.length = end - percent;
        marker.number = number;
        // The first digit decides: "%01" has number 1 but is not fillable.
        marker.fillable = text.at(percent + 1) != QLatin1Char('0');
        markers.append(marker);
        percent = end - 1;
    }
    return markers;
}
