// SPDX-License-Identifier: BSD-3-Clause
// Whether Tcl's parser takes a command as the dialog shows it, and where it
// stops when it does not.

#include "omba/vkt/vkt_command_syntax.h"

#include <QtTest>

using vkt_command_syntax::PROBLEM;

Q_DECLARE_METATYPE(PROBLEM)

class TST_VKT_COMMAND_SYNTAX : public QObject
{
    Q_OBJECT

private slots:
    void check_data();
    void check();
};

// `position` is the index of the opening character of what is not
// closed, or of the first character after a closing brace or quote.
void TST_VKT_COMMAND_SYNTAX::check_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<PROBLEM>("problem");
    QTest::addColumn<int>("position");

    QTest::newRow("clean") << "grant_access -user {bob} -role reader" << PROBLEM::NONE << -1;
    QTest::newRow("empty") << "" << PROBLEM::NONE << -1;
    QTest::newRow("braces inside braces") << "run {a {b c} d}" << PROBLEM::NONE << -1;
    QTest::newRow("quote inside a bare word") << "run a\"b" << PROBLEM::NONE << -1;
    QTest::newRow("quote inside braces") << "run {a\"b}" << PROBLEM::NONE << -1;
    QTest::newRow("escaped brace") << "run a\\{b" << PROBLEM::NONE << -1;
    QTest::newRow("brace in a comment") << "# {\nrun a" << PROBLEM::NONE << -1;
    QTest::newRow("command substitution") << "run [list a {b}] c" << PROBLEM::NONE << -1;

    // A typed "{" in a braced field: the field's own brace stays open.
    QTest::newRow("brace in a braced field")
        << "grant_access -user {bo{b} -role reader" << PROBLEM::UNCLOSED_BRACE << 19;
    // A typed '"' in a quoted field: the field's closing quote follows it.
    QTest::newRow("quote in a quoted field")
        << "export_data -file \"a\"b\" -format csv" << PROBLEM::AFTER_CLOSING_QUOTE << 21;
    QTest::newRow("quote left open") << "run -file \"ab" << PROBLEM::UNCLOSED_QUOTE << 10;
    QTest::newRow("text after a closing brace") << "run {a}b" << PROBLEM::AFTER_CLOSING_BRACE << 7;
    QTest::newRow("bracket left open") << "run [list a" << PROBLEM::UNCLOSED_BRACKET << 4;
    QTest::newRow("quote open inside a bracket") << "run [list \"a] b" << PROBLEM::UNCLOSED_QUOTE << 10;
    QTest::newRow("variable brace left open") << "run ${x" << PROBLEM::UNCLOSED_VARIABLE << 5;
    QTest::newRow("second command of a line") << "run a; run {b" << PROBLEM::UNCLOSED_BRACE << 11;
    QTest::newRow("second line") << "run a\nrun {b" << PROBLEM::UNCLOSED_BRACE << 10;
    // The place counts characters, not the bytes of the UTF-8 text.
    QTest::newRow("after letters beyond ASCII")
        << QString::fromUtf8("run -n \u00e9t\u00e9 {x") << PROBLEM::UNCLOSED_BRACE << 11;
}

void TST_VKT_COMMAND_SYNTAX::check()
{
    QFETCH(QString, command);

    const vkt_command_syntax::RESULT result = vkt_command_syntax::check(command);
    QTEST(result.problem, "problem");
    QTEST(result.position, "position");
    QCOMPARE(result.parses(), result.problem == PROBLEM::NONE);
}

QTEST_GUILESS_MAIN(TST_VKT_COMMAND_SYNTAX)
#include "tst_vkt_command_syntax.moc"
