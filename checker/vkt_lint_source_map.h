// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// Where the tags of an XML text stand. tinyxml2 gives the line of an element
// but neither its column nor the column of an attribute, and for a text that
// does not parse only the line where it gave up; this scan of the raw text
// finds the start tags in document order (with their attributes), the
// element left open, and turns byte offsets into lines and columns.
//
// The scan knows tags, comments, CDATA sections, processing instructions and
// the document type declaration; it checks no more of XML than it needs to
// find the tags, so a text that it reads without a problem may still be
// refused by the parser.

#include <QByteArray>

#include <vector>

class VKT_LINT_SOURCE_MAP
{
public:
    struct ATTRIBUTE
    {
        QByteArray name;
        int name_offset = 0;
        int value_offset = 0;  // of the first character inside the quotes
        int value_length = 0;
    };

    struct TAG
    {
        QByteArray name;
        int offset = 0;          // of the "<"
        int content_offset = 0;  // just after the start tag's ">"
        int content_end = 0;     // of the "<" that ends the first text of the content
        std::vector<ATTRIBUTE> attributes;
    };

    // The first place where the structure of tags breaks.
    enum PROBLEM_KIND
    {
        NONE,
        MISMATCH,   // an end tag whose name is not that of the open element
        STRAY_END,  // an end tag with no element open
        UNCLOSED,   // the text ends with an element open
        MALFORMED   // a "<" that starts no tag, or a tag that does not end
    };
    struct PROBLEM
    {
        PROBLEM_KIND kind = NONE;
        int offset = 0;       // where the structure breaks: the end tag's "<", the text's end
        int opener = -1;      // index in tags() of the innermost element left open, or -1
        QByteArray end_name;  // the name in the end tag, for MISMATCH and STRAY_END
    };

    explicit VKT_LINT_SOURCE_MAP(const QByteArray& text);

    const QByteArray& text() const { return m_text; }
    const std::vector<TAG>& tags() const { return m_tags; }
    const PROBLEM& problem() const { return m_problem; }

    int line_of(int offset) const;
    // The column of the byte at `offset`, from 1, counted in characters:
    // UTF-8 continuation bytes do not count, a tab counts as one, a byte
    // order mark at the start of the text not at all.
    int column_of(int offset) const;

    // The offset of the first "<" on `line`, or -1 when it has none.
    int first_tag_on_line(int line) const;

private:
    // Fills m_tags and m_problem: every start tag, up to the first break of
    // the tag structure.
    void scan();
    bool has_at(int offset, const char* marker) const;
    int skip_past(int from, const char* end_marker) const;
    // Reads the start tag whose "<" is at `from`, its name and each
    // name="value" attribute, up to ">" or "/>", and records it; pushes it
    // on `open` unless it closes itself. A tag that does not read as one is
    // the problem MALFORMED. Returns the offset after the tag.
    int scan_start_tag(int from, std::vector<int>* open);
    // Reads the end tag whose "<" is at `from` and pops `open` when the
    // names agree; an end tag for another element, or with none open, is
    // the problem MISMATCH or STRAY_END at the tag. Returns the offset after
    // the tag.
    int scan_end_tag(int from, std::vector<int>* open);
    void set_problem(PROBLEM_KIND kind, int offset, const std::vector<int>& open, const QByteArray& end_name = {});

    QByteArray m_text;
    std::vector<int> m_line_starts;  // offset of the first byte of each line
    std::vector<TAG> m_tags;
    PROBLEM m_problem;
};
