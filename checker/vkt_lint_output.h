// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The two forms in which vkt_lint writes a diagnostic: the compilers' line
// that editors and CI read, and one JSON object per line for programs.

#include "checker/vkt_lint_diagnostic.h"

#include <QByteArray>
#include <QString>

// FILE:LINE:COLUMN: SEVERITY: MESSAGE[; did you mean "SUGGESTION"?] [CHECK]
QString vkt_lint_format_text(const VKT_LINT_DIAGNOSTIC& diagnostic);

// MESSAGE[; did you mean "SUGGESTION"?]: the message with its suggestion.
QString vkt_lint_format_message(const VKT_LINT_DIAGNOSTIC& diagnostic);

// {"file":…,"line":…,"column":…,"severity":…,"check":…,"message":…,
// "suggestion":…} on one line, UTF-8; the suggestion is null when there is
// none.
QByteArray vkt_lint_format_json(const VKT_LINT_DIAGNOSTIC& diagnostic);

// A JSON string literal of `text`, quotes included: the quote and the
// backslash escaped, control characters as \b, \f, \n, \r, \t or \u00XX,
// everything else as UTF-8.
QByteArray vkt_lint_json_string(const QString& text);
