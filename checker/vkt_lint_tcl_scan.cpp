// SPDX-License-Identifier: BSD-3-Clause
#include "checker/vkt_lint_tcl_scan.h"

#include <tcl.h>

#include <vector>

namespace {

enum FRAME_KIND
{
    BRACE,
    QUOTE,
    BRACKET
};

struct FRAME
{
    FRAME_KIND kind;
    int offset;
};

bool is_blank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\f')
           || c == QLatin1Char('\v');
}

}  // namespace

// One walk with a stack of open braces, quotes and brackets. Line breaks and
// ";" end a command only outside all of them, and inside a bracket they end
// the bracket's own commands; a "#" where a command starts makes the rest of
// the line a comment, a backslash before the line break continuing it.
VKT_LINT_TCL_SCAN::VKT_LINT_TCL_SCAN(const QString& text)
{
    std::vector<FRAME> open;
    const int size = text.size();
    bool command_start = true;  // of the innermost script: the top level or a bracket
    bool word_start = true;
    COMMAND current;
    bool in_command = false;

    const auto end_top_command = [&](int at, bool line_break) {
        if (in_command) {
            current.end = at;
            current.ends_with_line_break = line_break;
            m_commands.append(current);
            in_command = false;
        }
    };
    const auto begin_top_command = [&](int at, bool comment) {
        if (open.empty() && !in_command) {
            current = COMMAND();
            current.begin = at;
            current.comment = comment;
            in_command = true;
        }
    };

    for (int i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        const FRAME_KIND top = open.empty() ? BRACKET : open.back().kind;
        const bool script = open.empty() || top == BRACKET;
        if (script && command_start) {
            if (is_blank(c) || c == QLatin1Char('\n') || c == QLatin1Char(';')) {
                continue;
            }
            if (c == QLatin1Char('#')) {
                begin_top_command(i, true);
                // To the end of the line; a backslash escapes the next
                // character, a line break included.
                int j = i + 1;
                for (; j < size && text.at(j) != QLatin1Char('\n'); ++j) {
                    if (text.at(j) == QLatin1Char('\\')) {
                        ++j;
                    }
                }
                if (open.empty()) {
                    end_top_command(j, j < size);
                }
                i = j;
                continue;
            }
            begin_top_command(i, false);
            command_start = false;
            word_start = true;
        }
        if (c == QLatin1Char('\\')) {
            ++i;
            word_start = false;
            continue;
        }
        if (!open.empty() && top == BRACE) {
            if (c == QLatin1Char('{')) {
                open.push_back(FRAME{BRACE, i});
            } else if (c == QLatin1Char('}')) {
                open.pop_back();
            }
            continue;
        }
        if (!open.empty() && top == QUOTE) {
            if (c == QLatin1Char('"')) {
                open.pop_back();
            } else if (c == QLatin1Char('[')) {
                open.push_back(FRAME{BRACKET, i});
                command_start = true;
            }
            continue;
        }
        // The top level or a bracket's script.
        if (c == QLatin1Char('\n') || c == QLatin1Char(';')) {
            if (open.empty()) {
                end_top_command(i, c == QLatin1Char('\n'));
            }
            command_start = true;
            word_start = true;
        } else if (is_blank(c)) {
            word_start = true;
        } else if (c == QLatin1Char('{') && word_start) {
            open.push_back(FRAME{BRACE, i});
            word_start = false;
        } else if (c == QLatin1Char('"') && word_start) {
            open.push_back(FRAME{QUOTE, i});
            word_start = false;
        } else if (c == QLatin1Char('[')) {
            open.push_back(FRAME{BRACKET, i});
            command_start = true;
            word_start = true;
        } else if (c == QLatin1Char(']') && !open.empty() && top == BRACKET) {
            open.pop_back();
            command_start = false;
            word_start = false;
        } else {
            word_start = false;
        }
    }
    end_top_command(size, false);
    m_unclosed = open.empty() ? -1 : open.back().offset;
}

bool VKT_LINT_TCL_SCAN::is_complete(const QString& text)
{
    return Tcl_CommandComplete(text.toUtf8().constData()) != 0;
}
