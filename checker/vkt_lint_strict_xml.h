// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The file as every conforming XML reader reads it. The module's parser
// reads some texts that XML forbids and makes something of them without a
// word: a bare "&" or "<", an entity that XML does not define, a document
// type declaration, bytes that are not UTF-8 or a declared encoding other
// than UTF-8. Each is reported where it stands, with what the module shows
// instead; the module's own reading stays the judge of what registers.
// A document type declaration is never read, and nothing it names is
// fetched.

#include <QByteArray>
#include <QString>

class VKT_LINT_FILE;

class VKT_LINT_STRICT_XML
{
public:
    // `raw`: the bytes of the file as they were read, before any
    // conversion. Reports to `file`.
    VKT_LINT_STRICT_XML(VKT_LINT_FILE& file, const QByteArray& raw);

    // False when the file is UTF-16 (reported), so that nothing else of it
    // is worth reading.
    bool check();

private:
    bool check_utf16();
    void check_declaration();
    void check_utf8();
    void check_markup();
    void check_with_reader();
    void check_reference(int at, int end);
    int line_of(int offset) const;
    int column_of(int offset) const;
    void report(int offset, const char* check, const QString& message, const QString& suggestion = QString());

    VKT_LINT_FILE& m_file;
    QByteArray m_raw;
    bool m_found = false;  // something is reported already
    bool m_has_dtd = false;
};
