// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// "Did you mean": the known name closest to a name that is not known.

#include <QString>
#include <QStringList>

// The edit distance of two texts, ignoring letter case: insertions,
// deletions, substitutions and swaps of two neighbouring characters each
// count one, so "feild" is one from "field".
int vkt_lint_edit_distance(const QString& a, const QString& b);

// The name of `known` closest to `name` when it is near enough to be meant:
// one edit for names of up to four characters, two for longer ones, or any
// name that differs only in letter case. Of two equally near, the first.
// Empty when none is near; `name` itself is never suggested.
QString vkt_lint_closest(const QString& name, const QStringList& known);
