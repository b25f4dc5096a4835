// SPDX-License-Identifier: BSD-3-Clause
#include "checker/vkt_lint_source_map.h"

#include <algorithm>
#include <cstring>

namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Whether `c` may continue a tag or attribute name as far as the scan
// cares: anything that does not end one.
bool is_name_char(char c)
{
    return !is_blank(c) && c != '/' && c != '>' && c != '=' && c != '<' && c != '"' && c != '\'' && c != '\0';
}

}  // namespace

// Lines are told by "\n" alone, so "\r\n" ends one line and a lone "\r" ends none. The first entry
// is 0 even for an empty text, so m_line_starts is never empty; "ab\ncd" gives 0 and 3.
VKT_LINT_SOURCE_MAP::VKT_LINT_SOURCE_MAP(const QByteArray& text)
    : m_text(text)
{
    m_line_starts.push_back(0);
    for (int i = 0; i < m_text.size(); ++i) {
        if (m_text.at(i) == '\n') {
            m_line_starts.push_back(i + 1);
        }
    }
    scan();
}

int VKT_LINT_SOURCE_MAP::line_of(int offset) const
{
    const auto after = std::upper_bound(m_line_starts.begin(), m_line_starts.end(), offset);
    return int(after - m_line_starts.begin());
}

int VKT_LINT_SOURCE_MAP::column_of(int offset) const
{
    // The text's end is a valid place, since an UNCLOSED problem stands there. The clamp also
    // keeps the loop below inside the text.
    offset = std::clamp(offset, 0, int(m_text.size()));
    int start = m_line_starts.at(std::size_t(line_of(offset) - 1));
    if (start == 0 && has_at(0, "\xEF\xBB\xBF")) {
        // A byte order mark is not a character of the first line.
        start = std::min(3, offset);
    }
    int column = 1;
    for (int i = start; i < offset; ++i) {
        // A byte of the form 10xxxxxx continues a character begun before it. In "é<" the bytes are
        // C3 A9 3C: C3 counts, A9 does not, and "<" is in column 2.
        if ((static_cast<unsigned char>(m_text.at(i)) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return column;
}

int VKT_LINT_SOURCE_MAP::first_tag_on_line(int line) const
{
    if (line < 1 || line > int(m_line_starts.size())) {
        return -1;
    }
    const int start = m_line_starts.at(std::size_t(line - 1));
    const int end = line < int(m_line_starts.size()) ? m_line_starts.at(std::size_t(line)) : int(m_text.size());
    const int found = m_text.indexOf('<', start);
    // indexOf() searches on through the following lines, so a find at or after the end of this one
    // does not count.
    return found >= 0 && found < end ? found : -1;
}

// The length is checked before memcmp() runs, so a marker cut off by the text's end is no match
// and nothing is read beyond it.
bool VKT_LINT_SOURCE_MAP::has_at(int offset, const char* marker) const
{
    const int length = int(std::strlen(marker));
    return offset + length <= m_text.size()
           && std::memcmp(m_text.constData() + offset, marker, std::size_t(length)) == 0;
}

// The offset just after the next `end_marker` at or after `from`; the text's
// end when there is none.
int VKT_LINT_SOURCE_MAP::skip_past(int from, const char* end_marker) const
{
    const int found = m_text.indexOf(end_marker, from);
    return found < 0 ? int(m_text.size()) : found + int(std::strlen(end_marker));
}

void VKT_LINT_SOURCE_MAP::set_problem(PROBLEM_KIND kind, int offset, const std::vector<int>& open,
                                      const QByteArray& end_name)
{
    m_problem.kind = kind;
    m_problem.offset = offset;
    m_problem.opener = open.empty() ? -1 : open.back();
    m_problem.end_name = end_name;
}

// One walk, keeping the stack of open elements. Nothing after the first break
// is recorded: the parser stops there too.
void VKT_LINT_SOURCE_MAP::scan()
{
    std::vector<int> open;
    const int size = m_text.size();
    int at = 0;
    while (at < size && m_problem.kind == NONE) {
        at = m_text.indexOf('<', at);
        if (at < 0) {
            break;
        }
        // The order matters: comments and CDATA sections begin with "<!" too and must be tried
        // before the declaration. Each search starts after the opening marks, so the dashes of
        // "<!-->" do not serve for both ends.
        if (has_at(at, "<!--")) {
            at = skip_past(at + 4, "-->");
        } else if (has_at(at, "<![CDATA[")) {
            at = skip_past(at + 9, "]]>");
        } else if (has_at(at, "<?")) {
            at = skip_past(at + 2, "?>");
        } else if (has_at(at, "<!")) {
            // A declaration; an internal subset in brackets may hold ">".
            int depth = 0;
            int i = at + 2;
            for (; i < size; ++i) {
                const char c = m_text.at(i);
                if (c == '[') {
                    ++depth;
                } else if (c == ']') {
                    --depth;
                } else if (c == '>' && depth <= 0) {
                    break;
                }
            }
            at = i + 1;
        } else if (has_at(at, "</")) {
            at = scan_end_tag(at, &open);
        } else {
            at = scan_start_tag(at, &open);
        }
    }
    // Elements still open are a problem only when nothing broke earlier; otherwise this would
    // overwrite the first break.
    if (m_problem.kind == NONE && !open.empty()) {
        set_problem(UNCLOSED, size, open);
    }
}

int VKT_LINT_SOURCE_MAP::scan_start_tag(int from, std::vector<int>* open)
{
    const int size = m_text.size();
    TAG tag;
    tag.offset = from;
    int i = from + 1;
    while (i < size && is_name_char(m_text.at(i))) {
        ++i;
    }
    tag.name = m_text.mid(from + 1, i - from - 1);
    if (tag.name.isEmpty()) {
        set_problem(MALFORMED, from, *open);
        return size;
    }
    for (;;) {
        while (i < size && is_blank(m_text.at(i))) {
            ++i;
        }
        if (i >= size) {
            set_problem(MALFORMED, from, *open);
            return size;
        }
        const char c = m_text.at(i);
        // A "/" without a ">" after it is read as the start of an attribute, whose name comes out
        // empty, and so ends as MALFORMED.
        if (c == '>' || (c == '/' && i + 1 < size && m_text.at(i + 1) == '>')) {
            const bool closes_itself = c == '/';
            i += closes_itself ? 2 : 1;
            tag.content_offset = i;
            const int next = m_text.indexOf('<', i);
            // In <a>hi<b/></a> the tag a has offset 0, content_offset 3 and content_end 5. A tag
            // that closes itself gets an empty range.
            tag.content_end = closes_itself ? i : (next < 0 ? size : next);
            m_tags.push_back(tag);
            if (!closes_itself) {
                // `open` holds indices and not pointers, because m_tags may move its elements as
                // it grows.
                open->push_back(int(m_tags.size()) - 1);
            }
            return i;
        }
        ATTRIBUTE attribute;
        attribute.name_offset = i;
        while (i < size && is_name_char(m_text.at(i))) {
            ++i;
        }
        attribute.name = m_text.mid(attribute.name_offset, i - attribute.name_offset);
        while (i < size && is_blank(m_text.at(i))) {
            ++i;
        }
        if (attribute.name.isEmpty() || i >= size || m_text.at(i) != '=') {
            set_problem(MALFORMED, from, *open);
            return size;
        }
        ++i;
        while (i < size && is_blank(m_text.at(i))) {
            ++i;
        }
        if (i >= size || (m_text.at(i) != '"' && m_text.at(i) != '\'')) {
            set_problem(MALFORMED, from, *open);
            return size;
        }
        const char quote = m_text.at(i);
        // Only the same quote ends the value, so a ">", a "<" or the other quote inside it is
        // passed over. For a="xy", with i on the first quote, end is i + 3: the value starts at i
        // + 1 and its length is 2.
        const int end = m_text.indexOf(quote, i + 1);
        if (end < 0) {
            set_problem(MALFORMED, from, *open);
            return size;
        }
        attribute.value_offset = i + 1;
        attribute.value_length = end - i - 1;
        tag.attributes.push_back(attribute);
        i = end + 1;
    }
}

int VKT_LINT_SOURCE_MAP::scan_end_tag(int from, std::vector<int>* open)
{
    const int size = m_text.size();
    int i = from + 2;
    while (i < size && is_name_char(m_text.at(i))) {
        ++i;
    }
    const QByteArray name = m_text.mid(from + 2, i - from - 2);
    const int close = m_text.indexOf('>', i);
    // Must come before the names are compared, since back() on an empty stack is undefined.
    if (open->empty()) {
        set_problem(STRAY_END, from, *open, name);
        return size;
    }
    if (m_tags.at(std::size_t(open->back())).name != name) {
        set_problem(MISMATCH, from, *open, name);
        return size;
    }
    open->pop_back();
    return close < 0 ? size : close + 1;
}
