// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// How Tcl reads a command template: where each command of its top level
// starts and how it ends, which of them are comments, and which brace,
// quote or bracket is left open. One walk over the text, following the
// Tcl rules for words, braces, quotes, brackets, backslashes and comments
// as far as they decide where a command ends; nothing is evaluated.
// Whether a text is complete is Tcl's own verdict (Tcl_CommandComplete).

#include <QString>
#include <QVector>

class VKT_LINT_TCL_SCAN
{
public:
    struct COMMAND
    {
        int begin = 0;         // the first character that is not a blank
        int end = 0;           // the character that ends it: a line break, ";", or the text's end
        bool comment = false;  // it starts with "#"
        bool ends_with_line_break = false;
    };

    explicit VKT_LINT_TCL_SCAN(const QString& text);

    // The commands of the top level, in order; blank ones are not listed.
    const QVector<COMMAND>& commands() const { return m_commands; }

    // The innermost "{", "\"" or "[" left open at the text's end, -1 when
    // none is.
    int unclosed() const { return m_unclosed; }

    // Tcl_CommandComplete of the text.
    static bool is_complete(const QString& text);

private:
    QVector<COMMAND> m_commands;
    int m_unclosed = -1;
};
