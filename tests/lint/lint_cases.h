// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The checker's cases: small definition and tasks files, each with the
// diagnostics that the checker must give for it and what the schema must
// say of it. Rows that must pass clean stand next to the mistakes.

#include <QString>
#include <QStringList>

namespace vkt_lint_test {

// What xmllint with the schema must say of a case.
enum SCHEMA
{
    VALID,
    INVALID,
    NOT_APPLICABLE  // a container of another name, which the schema does not describe
};

struct CASE
{
    const char* name;
    const char* text;
    // One "LINE:COLUMN: SEVERITY [CHECK]" per diagnostic, in output order,
    // followed by " => SUGGESTION" when there is one; empty: clean.
    QStringList expected;
    SCHEMA schema;
};

// Every case, in a fixed order.
const QList<CASE>& cases();

}  // namespace vkt_lint_test
