// SPDX-License-Identifier: BSD-3-Clause
#include "checker/vkt_lint_markers.h"

#include "omba/vkt/vkt_vocabulary.h"

namespace {

// Above any number of components a dialog can have; a longer run of digits
// keeps this value.
constexpr qint64 s_number_bound = 1000000000;

}  // namespace

QVector<VKT_LINT_MARKER> find_markers(const QString& text)
{
    QVector<VKT_LINT_MARKER> markers;
    const char16_t* const units = reinterpret_cast<const char16_t*>(text.utf16());
    const std::size_t size = std::size_t(text.size());
    vkt_vocabulary::MARKER run{};
    bool fills = false;
    for (std::size_t from = 0; vkt_vocabulary::find_marker_or_plain_run(units, size, from, &run, &fills);
         from = run.end) {
        VKT_LINT_MARKER marker;
        marker.position = int(run.begin);
        marker.length = int(run.end - run.begin);
        marker.number = run.number > std::size_t(s_number_bound) ? s_number_bound : qint64(run.number);
        marker.fillable = fills;
        markers.append(marker);
    }
    return markers;
}
