// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// Whether a command as the dialog shows it can be parsed by Tcl: its
// braces, quotes, brackets and variable braces close where Tcl's parser
// needs them to. Nothing is evaluated, no interpreter is needed, and the
// words themselves are not looked at: a command that parses may still fail
// when it runs.

#include <QString>

namespace vkt_command_syntax {

// What stops Tcl's parser, and where.
enum class PROBLEM
{
    NONE,
    UNCLOSED_BRACE,        // "{" without its "}"
    UNCLOSED_QUOTE,        // a word opened by '"' without its closing '"'
    UNCLOSED_BRACKET,      // "[" without its "]"
    UNCLOSED_VARIABLE,     // "${" without its "}"
    UNCLOSED_PARENTHESIS,  // an array index "$a(" without its ")"
    AFTER_CLOSING_BRACE,   // a braced word followed by more than a blank
    AFTER_CLOSING_QUOTE,   // a quoted word followed by more than a blank
    OTHER,
};

struct RESULT
{
    PROBLEM problem = PROBLEM::NONE;
    // Where, as an index into the command: the opening character of what
    // is not closed, or the first character after a closing brace or
    // quote; -1 when nothing stops the parser.
    int position = -1;

    bool parses() const { return problem == PROBLEM::NONE; }
};

// Parses `command`, one Tcl command after the other (a script of several
// lines or of commands separated by ";" included), and tells the first
// problem and its place; a command that parses, an empty one included, gives
// PROBLEM::NONE.
RESULT check(const QString& command);

}  // namespace vkt_command_syntax
