// SPDX-License-Identifier: BSD-3-Clause
// The host's interpreter: puts into the console and the log, scripts run
// command by command.

#include "tests/app/host_fixture.h"

// Runs single commands and whole script files through the window's interpreter and compares the
// result codes, the console text and, for puts, the log. Each _data method fills a table, and Qt
// Test calls the method of the matching name once per row, where QFETCH reads the columns by name.
// The console is compared by its end only, so text printed earlier does not matter.
class TST_VKT_HOST_TCL : public VKT_HOST_FIXTURE
{
    Q_OBJECT

private slots:
    void puts_lands_in_console_and_log_data();
    void puts_lands_in_console_and_log();
    void script_runs_command_by_command_data();
    void script_runs_command_by_command();
};

void TST_VKT_HOST_TCL::puts_lands_in_console_and_log_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("lines");  // after the command's own line

    QTest::newRow("one line") << "puts hello" << QStringList{"hello"};
    QTest::newRow("stdout named") << "puts stdout {a b}" << QStringList{"a b"};
    // Text without a newline has to wait for the puts that ends the line: x, y and z make the one
    // line xyz.
    QTest::newRow("a line in pieces") << "puts -nonewline x; puts -nonewline y; puts z" << QStringList{"xyz"};
    QTest::newRow("several lines") << "puts \"one\\ntwo\"" << QStringList{"one", "two"};
    QTest::newRow("not ASCII") << QString::fromUtf8("puts \"gr\xc3\xbc\xc3\x9f \xe2\x82\xac\"")
                               << QStringList{QString::fromUtf8("gr\xc3\xbc\xc3\x9f \xe2\x82\xac")};
}

// What a script writes to standard output is a console line of its own,
// as it was written, and goes to the log with the other lines.
void TST_VKT_HOST_TCL::puts_lands_in_console_and_log()
{
    QFETCH(QString, command);
    QFETCH(QStringList, lines);

    QString error;
    QVERIFY2(m_window->console()->set_log_file(path("host.log"), &error), qPrintable(error));
    QCOMPARE(m_window->tcl()->run_command(command), TCL_OK);
    // In the row "several lines" the command holds a backslash and an n, not a line break, so its
    // echo is one line and only Tcl's output is split into one and two.
    const QString expected = (QStringList{QStringLiteral("% ") + command} + lines).join(QLatin1Char('\n'));
    QVERIFY2(output().endsWith(expected), qPrintable(output()));
    QFile log(path("host.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    // Unlike the console, the log is compared whole, so one extra line in it fails the row.
    QCOMPARE(QString::fromUtf8(log.readAll()), expected + QLatin1Char('\n'));
}

void TST_VKT_HOST_TCL::script_runs_command_by_command_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("exit_code");  // -1: no exit
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("not_set");  // a variable that must not exist after

    // The semicolon separates two commands, each echoed with its own result. The proc command
    // returns an empty string, so no => line follows it.
    QTest::newRow("commands, comments, a procedure over lines")
        << QByteArray("# a comment\nset ::s1 one; set ::s2 two\nproc ::p {} {\n    return five\n}\n::p\n") << TCL_OK
        << -1 << "% set ::s1 one\n=> one\n% set ::s2 two\n=> two\n% proc ::p {} {\n    return five\n}\n% ::p\n=> five"
        << "";
    QTest::newRow("exit ends the script")
        << QByteArray("set ::e1 1\nexit 3\nset ::e2 2\n") << TCL_OK << 3 << "% set ::e1 1\n=> 1\n% exit 3"
        << "::e2";
    QTest::newRow("exit inside a procedure")
        << QByteArray("proc ::q {} { exit; set ::q1 1 }\n::q\nset ::q2 2\n") << TCL_OK << 0 << "% ::q"
        << "::q2";
    QTest::newRow("an error stops the script")
        << QByteArray("set ::r1 1\n\nerror {bad thing}\nset ::r2 2\n") << TCL_ERROR << -1
        << "% error {bad thing}\nerror: bad thing\n# the script SCRIPT stopped at line 3"
        << "::r2";
    QTest::newRow("a script that does not parse")
        << QByteArray("set ::t1 1\nset ::t2 {\n") << TCL_ERROR << -1 << "error: SCRIPT:2: missing close-brace"
        << "::t2";
}

void TST_VKT_HOST_TCL::script_runs_command_by_command()
{
    QFETCH(QByteArray, script);
    QFETCH(int, code);
    QFETCH(int, exit_code);
    QFETCH(QString, output);
    QFETCH(QString, not_set);

    const QString file = path("script.tcl");
    write_file(file, script);
    VKT_HOST_TCL* tcl = m_window->tcl();
    QCOMPARE(tcl->run_script(file), code);
    QCOMPARE(tcl->is_exit_requested(), exit_code >= 0);
    if (exit_code >= 0) {
        QCOMPARE(tcl->exit_code(), exit_code);
    }
    // The file's path is known only at run time, so SCRIPT stands for it in the rows. The fetched
    // column hides the method output(), hence this->.
    QVERIFY2(this->output().endsWith(QString(output).replace(QStringLiteral("SCRIPT"), file)),
             qPrintable(this->output()));
    if (!not_set.isEmpty()) {
        // Each row names a variable that no other row sets, so a null pointer here shows that this
        // script stopped before that command.
        QVERIFY(Tcl_GetVar(wexl_get_interpreter(), not_set.toUtf8().constData(), TCL_GLOBAL_ONLY) == nullptr);
    }
}

int main(int argc, char** argv)
{
    TST_VKT_HOST_TCL test;
    return vkt_host_test::run(test, argc, argv);
}

#include "tst_vkt_host_tcl.moc"
