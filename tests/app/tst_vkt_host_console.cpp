// SPDX-License-Identifier: BSD-3-Clause
// The console: results and errors, the history, input over several lines, the
// output reached and copied by keyboard.

#include "tests/app/host_fixture.h"

// Types into the console's input with simulated keys and checks what reaches the output, the
// history and the command_entered signal. A command goes from the input line through Enter to Tcl;
// its echo, marked "% ", and then a result marked "=> " or an error marked "error: " come back in
// the output. Enter, Up and Down depend on the state of the input: whether the text is a complete
// command, and on which line the cursor stands. The last test leaves typing aside and follows the
// focus from widget to widget.
class TST_VKT_HOST_CONSOLE : public VKT_HOST_FIXTURE
{
    Q_OBJECT

private slots:
    void console_shows_results_and_errors_data();
    void console_shows_results_and_errors();
    void console_history();
    void console_input_over_lines_data();
    void console_input_over_lines();
    void console_history_over_lines();
    void output_reached_by_tab_and_copied_by_keyboard();
};

// The expected value is the very last line of the output, so a row also shows that nothing is
// printed after it.
void TST_VKT_HOST_CONSOLE::console_shows_results_and_errors_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("last_line");

    QTest::newRow("result") << "expr {6 * 7}"
                            << "=> 42";
    // set returns the empty value it stored. With no result line to follow, the echo itself stays
    // last.
    QTest::newRow("empty result shows no line") << "set ::empty {}"
                                                << "% set ::empty {}";
    QTest::newRow("error") << "error {it broke}"
                           << "error: it broke";
    QTest::newRow("unknown command") << "no_such_command 1"
                                     << "error: invalid command name \"no_such_command\"";
    // The message lists the full option names; shorter forms such as -s and -n are accepted
    // elsewhere as abbreviations.
    QTest::newRow("vkt_open_dialog rejects a word") << "vkt_open_dialog -bogus 1"
                                                    << "error: bad option \"-bogus\": must be -h, -help, -long_help, "
                                                       "-name, -params, or -subsystem";
}

// Typed into the input line: the command is echoed, then its result or error.
void TST_VKT_HOST_CONSOLE::console_shows_results_and_errors()
{
    QFETCH(QString, command);
    QFETCH(QString, last_line);

    VKT_HOST_CONSOLE_INPUT* input = m_window->console()->input_line();
    QTest::keyClicks(input, command);
    QTest::keyClick(input, Qt::Key_Return);

    // Enter has to take the command out of the input, or the next one would be typed after it.
    QVERIFY(input->toPlainText().isEmpty());
    const QStringList lines = output().split(QLatin1Char('\n'));
    QVERIFY(lines.contains(QStringLiteral("% ") + command));
    QCOMPARE(lines.last(), last_line);
}

// Walks through two entries and back. The unfinished text is no entry, yet it has to survive the
// walk: stepping down past the newest entry brings it back.
void TST_VKT_HOST_CONSOLE::console_history()
{
    VKT_HOST_CONSOLE_INPUT* input = m_window->console()->input_line();
    for (const char* command : {"set ::a 1", "set ::b 2"}) {
        QTest::keyClicks(input, QString::fromLatin1(command));
        QTest::keyClick(input, Qt::Key_Return);
    }
    QTest::keyClicks(input, QStringLiteral("unfinished"));

    QTest::keyClick(input, Qt::Key_Up);
    QCOMPARE(input->toPlainText(), QStringLiteral("set ::b 2"));
    QTest::keyClick(input, Qt::Key_Up);
    QCOMPARE(input->toPlainText(), QStringLiteral("set ::a 1"));
    QTest::keyClick(input, Qt::Key_Up);  // the oldest entry stays
    QCOMPARE(input->toPlainText(), QStringLiteral("set ::a 1"));
    // One Down is enough to reach the newer entry, so the extra Up on the oldest one was not
    // counted as a step.
    QTest::keyClick(input, Qt::Key_Down);
    QCOMPARE(input->toPlainText(), QStringLiteral("set ::b 2"));
    QTest::keyClick(input, Qt::Key_Down);
    QCOMPARE(input->toPlainText(), QStringLiteral("unfinished"));

    // Running an entry from the history again.
    QTest::keyClick(input, Qt::Key_Up);
    // The entry run again equals the newest one and is not stored a second time: the history still
    // has two entries, though three commands ran.
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(m_window->console()->history(), QStringList({"set ::a 1", "set ::b 2"}));
    QVERIFY(output().endsWith(QStringLiteral("% set ::b 2\n=> 2")));
}

void TST_VKT_HOST_CONSOLE::console_input_over_lines_data()
{
    QTest::addColumn<QString>("keys");  // '\n' Enter, '^' Shift+Enter
    QTest::addColumn<QStringList>("entered");
    QTest::addColumn<QString>("left");       // in the input afterwards
    QTest::addColumn<QString>("last_line");  // of the output; empty: nothing ran

    QTest::newRow("one line") << "set ::ml_a 1\n"
                              << QStringList{"set ::ml_a 1"} << ""
                              << "=> 1";
    // The first two Enters fall inside the open brace and only add lines. The third comes after
    // the closing brace and runs the proc command, and the fourth runs the call, which gives 7.
    QTest::newRow("Enter inside braces starts a line") << "proc ::ml_p {} {\nreturn 7\n}\n::ml_p\n"
                                                       << QStringList{"proc ::ml_p {} {\nreturn 7\n}", "::ml_p"} << ""
                                                       << "=> 7";
    QTest::newRow("Enter inside brackets starts a line") << "set ::ml_q [expr {1 +\n2}]\n"
                                                         << QStringList{"set ::ml_q [expr {1 +\n2}]"} << ""
                                                         << "=> 3";
    // The open quote makes the Enter a line break. With no Enter after b, nothing runs and both
    // lines stay in the input.
    QTest::newRow("unfinished quotes stay in the input") << "set ::ml_r \"a\nb" << QStringList() << "set ::ml_r \"a\nb"
                                                         << "";
    // The text before Shift+Enter would be complete on its own, yet it does not run. The final
    // Enter sends both lines as one command and one history entry, and Tcl returns the result of
    // the last, 2.
    QTest::newRow("Shift+Enter in a complete command") << "set ::ml_b 1^set ::ml_c 2\n"
                                                       << QStringList{"set ::ml_b 1\nset ::ml_c 2"} << ""
                                                       << "=> 2";
    // Blank text is neither run nor given a new line: the two spaces stay as they were and the
    // history stays empty.
    QTest::newRow("blank input runs nothing") << "  \n"
                                              << QStringList() << "  "
                                              << "";
}

// Enter runs the input only when Tcl's parser finds a complete command;
// otherwise, and always with Shift, it starts a new line.
void TST_VKT_HOST_CONSOLE::console_input_over_lines()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, entered);
    QFETCH(QString, left);
    QFETCH(QString, last_line);

    VKT_HOST_CONSOLE_INPUT* input = m_window->console()->input_line();
    // The spy has to exist before the first key, since it records only signals sent after its
    // creation.
    QSignalSpy spy(m_window->console(), &VKT_HOST_CONSOLE::command_entered);
    QVERIFY(spy.isValid());
    const QString before = output();
    type_keys(input, keys);

    QStringList commands;
    // qAsConst keeps the range-for from detaching, that is from copying the list behind the spy.
    for (const QList<QVariant>& arguments : qAsConst(spy)) {
        commands.append(arguments.at(0).toString());
    }
    QCOMPARE(commands, entered);
    QCOMPARE(input->toPlainText(), left);
    QCOMPARE(m_window->console()->history(), entered);
    if (last_line.isEmpty()) {
        QCOMPARE(output(), before);
    } else {
        // A command of several lines is echoed with its line breaks, and only its first line has
        // the "% " mark.
        QVERIFY2(output().endsWith(QStringLiteral("% ") + entered.last() + QStringLiteral("\n") + last_line),
                 qPrintable(output()));
    }
}

// Up and Down move between the lines of the input; only on its first and
// last line do they browse the history.
void TST_VKT_HOST_CONSOLE::console_history_over_lines()
{
    VKT_HOST_CONSOLE_INPUT* input = m_window->console()->input_line();
    // Leaves two entries in the history and an unsent text of two lines, with the cursor on the
    // second. The text is what the last two Downs have to bring back.
    type_keys(input, QStringLiteral("set ::hl_a 1\nproc ::hl_p {} {\nreturn 2\n}\nfirst^second"));
    QCOMPARE(m_window->console()->history(), QStringList({"set ::hl_a 1", "proc ::hl_p {} {\nreturn 2\n}"}));

    QTest::keyClick(input, Qt::Key_Up);  // to the first line of what is typed
    QCOMPARE(input->toPlainText(), QStringLiteral("first\nsecond"));
    QCOMPARE(input->textCursor().blockNumber(), 0);
    QTest::keyClick(input, Qt::Key_Up);  // the last entry, cursor at its end
    QCOMPARE(input->toPlainText(), QStringLiteral("proc ::hl_p {} {\nreturn 2\n}"));
    QCOMPARE(input->textCursor().blockNumber(), 2);
    QTest::keyClick(input, Qt::Key_Up);
    QTest::keyClick(input, Qt::Key_Up);
    QCOMPARE(input->toPlainText(), QStringLiteral("proc ::hl_p {} {\nreturn 2\n}"));
    QTest::keyClick(input, Qt::Key_Up);
    QCOMPARE(input->toPlainText(), QStringLiteral("set ::hl_a 1"));
    // The first Down leaves the entry of one line for the proc. The second reaches the unsent text
    // at once, so an entry reached by Down has its cursor on the last line too; on an earlier
    // line, Down would only move inside it.
    QTest::keyClick(input, Qt::Key_Down);
    QTest::keyClick(input, Qt::Key_Down);
    QCOMPARE(input->toPlainText(), QStringLiteral("first\nsecond"));
}

// Tab goes from the tree to the console's output and on to its input; the
// output, read-only, is selected and copied with the keyboard alone.
void TST_VKT_HOST_CONSOLE::output_reached_by_tab_and_copied_by_keyboard()
{
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("expr {3 * 3}")), TCL_OK);
    m_window->show();
    m_window->activateWindow();
    // A widget reports focus only while its window is active, so the checks below would fail
    // without this wait.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_window->tree()->setFocus();
    QTRY_VERIFY(m_window->tree()->hasFocus());

    QPlainTextEdit* output_view = m_window->console()->output_view();
    QTest::keyClick(m_window->tree(), Qt::Key_Tab);
    QVERIFY(output_view->hasFocus());
    QVERIFY(output_view->isReadOnly());

    // Emptied first, so that text left from before cannot pass for the copy.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(output_view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(output_view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), output());
    QVERIFY(output().endsWith(QStringLiteral("=> 9")));

    // Tab moves on from the output, and below from the input back to the tree, instead of entering
    // a tab character; the keyboard can thus leave both.
    QTest::keyClick(output_view, Qt::Key_Tab);
    QVERIFY(m_window->console()->input_line()->hasFocus());
    QTest::keyClick(m_window->console()->input_line(), Qt::Key_Tab);
    QVERIFY(m_window->tree()->hasFocus());
}

int main(int argc, char** argv)
{
    TST_VKT_HOST_CONSOLE test;
    return vkt_host_test::run(test, argc, argv);
}

#include "tst_vkt_host_console.moc"
