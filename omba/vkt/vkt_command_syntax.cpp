// SPDX-License-Identifier: BSD-3-Clause
#include "omba/vkt/vkt_command_syntax.h"

#include "host/keft_initializer.h"

#include <QByteArray>

#include <tcl.h>

namespace {

KEFT_INITIALIZER s_keft_initializer("VKT");

vkt_command_syntax::PROBLEM problem_of(int error_type)
{
    using vkt_command_syntax::PROBLEM;
    switch (error_type) {
    case TCL_PARSE_MISSING_BRACE: return PROBLEM::UNCLOSED_BRACE;
    case TCL_PARSE_MISSING_QUOTE: return PROBLEM::UNCLOSED_QUOTE;
    case TCL_PARSE_MISSING_BRACKET: return PROBLEM::UNCLOSED_BRACKET;
    case TCL_PARSE_MISSING_VAR_BRACE: return PROBLEM::UNCLOSED_VARIABLE;
    case TCL_PARSE_MISSING_PAREN: return PROBLEM::UNCLOSED_PARENTHESIS;
    case TCL_PARSE_BRACE_EXTRA: return PROBLEM::AFTER_CLOSING_BRACE;
    case TCL_PARSE_QUOTE_EXTRA: return PROBLEM::AFTER_CLOSING_QUOTE;
    default: return PROBLEM::OTHER;
    }
}

}  // namespace

// Tcl's parser runs without an interpreter, which it needs only for its own
// error messages. Tcl_CommandComplete would not do: it tells only whether
// more text could complete the command, and a stray '"' after a closing quote
// can never be completed.
vkt_command_syntax::RESULT vkt_command_syntax::check(const QString& command)
{
    RESULT result;
    const QByteArray bytes = command.toUtf8();
    const char* const begin = bytes.constData();
    const char* const end = begin + bytes.size();
    const char* next = begin;
    while (next < end) {
        Tcl_Parse parse;
        if (Tcl_ParseCommand(nullptr, next, static_cast<int>(end - next), 0, &parse) != TCL_OK) {
            result.problem = problem_of(parse.errorType);
            // The parser's place is a byte of the UTF-8 text; the index is
            // that of the character it begins.
            const char* term = parse.term != nullptr && parse.term >= begin && parse.term <= end ? parse.term : next;
            result.position = QString::fromUtf8(begin, static_cast<int>(term - begin)).size();
            return result;
        }
        const char* const after = parse.commandStart + parse.commandSize;
        Tcl_FreeParse(&parse);
        // Only blanks and comments were left.
        if (after <= next) {
            break;
        }
        next = after;
    }
    return result;
}
