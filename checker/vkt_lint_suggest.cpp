// SPDX-License-Identifier: BSD-3-Clause
#include "checker/vkt_lint_suggest.h"

#include <QVector>

#include <algorithm>

// The optimal string alignment distance of the case-folded texts: the
// Levenshtein distance with the swap of two neighbouring characters as one
// more edit of cost one.
int vkt_lint_edit_distance(const QString& a, const QString& b)
{
    const QString x = a.toCaseFolded();
    const QString y = b.toCaseFolded();
    const int n = x.size();
    const int m = y.size();
    // Three rows of the table: two back, one back and the current one.
    QVector<int> before(m + 1), previous(m + 1), current(m + 1);
    for (int j = 0; j <= m; ++j) {
        previous[j] = j;
    }
    for (int i = 1; i <= n; ++i) {
        current[0] = i;
        for (int j = 1; j <= m; ++j) {
            const int cost = x.at(i - 1) == y.at(j - 1) ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            if (i > 1 && j > 1 && x.at(i - 1) == y.at(j - 2) && x.at(i - 2) == y.at(j - 1)) {
                current[j] = std::min(current[j], before[j - 2] + 1);
            }
        }
        before.swap(previous);
        previous.swap(current);
    }
    return previous[m];
}

QString vkt_lint_closest(const QString& name, const QStringList& known)
{
    QString best;
    int best_distance = 0;
    for (const QString& candidate : known) {
        if (candidate == name) {
            continue;
        }
        const int distance = vkt_lint_edit_distance(name, candidate);
        const int limit = candidate.size() <= 4 ? 1 : 2;
        if (distance <= limit && (best.isNull() || distance < best_distance)) {
            best = candidate;
            best_distance = distance;
        }
    }
    return best;
}
