// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// Place markers in a command template, as the preview fills them, and the
// "%0…" runs that it leaves as written; the rule is the vocabulary's.

#include <QString>
#include <QVector>

struct VKT_LINT_MARKER
{
    int position = 0;   // of the "%" in the text
    int length = 0;     // the "%" and its whole run of digits
    qint64 number = 0;  // the digits' value, held at a bound above any component count
    // Whether the preview fills it: the run does not begin with "0". "%0"
    // and "%01" stay as written whatever the components.
    bool fillable = false;
};

// Every "%" followed by at least one ASCII digit, with the whole run of
// digits that follows it, in text order. A "%" without digits is no marker.
QVector<VKT_LINT_MARKER> find_markers(const QString& text);
