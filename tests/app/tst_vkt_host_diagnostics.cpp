// SPDX-License-Identifier: BSD-3-Clause
// The checker's diagnostics of the tasks files, in the console and the log.

#include "tests/app/host_fixture.h"

// Loads tasks files with known mistakes and checks that the checker's messages arrive in the
// console and in the log file with the right place, wording and severity. A row gives the XML of a
// dialog, the expected lines and the number of problems. The test sets the log file, writes the
// tasks file and loads it, then compares both outputs line by line. At the end it appends a line
// of each kind to the console to compare their colours.
class TST_VKT_HOST_DIAGNOSTICS : public VKT_HOST_FIXTURE
{
    Q_OBJECT

private slots:
    void diagnostics_in_console_and_log_data();
    void diagnostics_in_console_and_log();
};

void TST_VKT_HOST_DIAGNOSTICS::diagnostics_in_console_and_log_data()
{
    QTest::addColumn<QByteArray>("dialogs");  // the subsystem's content, from line 3
    QTest::addColumn<QStringList>("lines");   // FILE stands for the file
    QTest::addColumn<int>("problems");

    QTest::newRow("a misspelt element is a warning with the name meant")
        << QByteArray("<dialog id=\"d\">\n<feild value=\"-f\">File</feild>\n<tcl>show %1</tcl>\n</dialog>\n")
        << QStringList{"warning: FILE:4:1: unknown element <feild> in <dialog>: it is ignored; did you mean "
                       "\"field\"? [unknown-element]",
                       "warning: FILE:5:11: %1 fills nothing, no component contributes: it stays in the command as "
                       "written "
                       "[marker-beyond]"}
        << 0;
    // The value is compared exactly, so a capital T leaves the flag off. The position is that of
    // the attribute, column 16, and not of the element.
    QTest::newRow("a flag that reads as on") << QByteArray("<dialog id=\"d\" pushpin=\"True\"><tcl>go</tcl></dialog>\n")
                                             << QStringList{"warning: FILE:3:16: pushpin=\"True\" is off: only exactly "
                                                            "true turns it on; did you mean \"true\"? "
                                                            "[flag-not-true]"}
                                             << 0;
    QTest::newRow("a note stays a note")
        << QByteArray("<dialog id=\"d\"><field quotes=\"true\" braces=\"true\">F</field><tcl>go %1</tcl></dialog>\n")
        << QStringList{"# FILE:3:37: both quotes and braces are true: the text is written in double quotes "
                       "[quotes-and-braces]"}
        << 0;
    // The two messages belong together: a note at the first field, column 16, and the error at the
    // second, column 32, as the first field takes 16 characters. Only the error is counted, hence
    // 1 and not 2.
    QTest::newRow("an error counts as a problem")
        << QByteArray("<dialog id=\"d\"><field>A</field><field>A</field><tcl>go %1 %2</tcl></dialog>\n")
        << QStringList{"# FILE:3:16: the field \"A\" is here; the field at line 3 has the same name [duplicate-name]",
                       "error: FILE:3:32: the field \"A\" has the name of the field at line 3: the module refuses "
                       "the dialog [duplicate-name]"}
        << 1;
    QTest::newRow("an element left open, where it was opened")
        << QByteArray("<dialog id=\"d\">\n<field>A\n<tcl>go</tcl>\n</dialog>\n")
        << QStringList{"# FILE:4:1: <field> is opened here and not closed [not-well-formed]",
                       "error: FILE:6:1: </dialog> does not close <field>, which is open since line 4; did you mean "
                       "\"</field>\"? [not-well-formed]"}
        << 1;
}

// Reading a tasks file runs the checker: each diagnostic is a console line
// with file, line and column, in the console's form for its severity, and
// goes to the log too. A warning has a colour of its own. Only errors make
// the load report a problem.
void TST_VKT_HOST_DIAGNOSTICS::diagnostics_in_console_and_log()
{
    QFETCH(QByteArray, dialogs);
    QFETCH(QStringList, lines);
    QFETCH(int, problems);

    const QString file = path("tasks.xml");
    QString error;
    // The log is set before the load because the diagnostics are written while the tasks file is
    // read.
    QVERIFY2(m_window->console()->set_log_file(path("host.log"), &error), qPrintable(error));
    write_file(file, tasks("checked", dialogs));
    load({file});
    QCOMPARE(m_window->tasks()->problems(), problems);

    QFile log(path("host.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QStringList logged = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
    const QStringList shown = output().split(QLatin1Char('\n'));
    int previous = -1;
    // Each line is taken as a copy because FILE is replaced in it by the real path, which is known
    // only at run time.
    for (QString line : lines) {
        line.replace(QStringLiteral("FILE"), file);
        const int at = shown.indexOf(line);
        // Checks two things at once. A missing line gives -1, which is not above the starting
        // value of -1, and a line found too early is not above the place of the one before. Other
        // lines may stand in between.
        QVERIFY2(at > previous, qPrintable(line + QStringLiteral("\nnot after the line before in:\n") + output()));
        previous = at;
        // In the log only the presence of the line is checked, not its order.
        QVERIFY2(logged.contains(line), qPrintable(line));
    }

    // The look of each kind: a warning is neither an error nor a note.
    auto colour_of = [this](const QString& prefix) {
        const QTextDocument* document = m_window->console()->output_view()->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            if (block.text().startsWith(prefix) && !block.textFormats().isEmpty()) {
                return block.textFormats().first().format.foreground().color();
            }
        }
        // An invalid colour stands for "no such line"; the isValid() check below turns that into a
        // failure for the warning.
        return QColor();
    };
    // The console puts the mark for the kind in front: "error: ", "# " or "warning: ". The
    // searches use the mark and the whole text, so they find these lines and not the diagnostics
    // of the load.
    m_window->console()->append(VKT_HOST_CONSOLE::LINE_ERROR, QStringLiteral("an error"));
    m_window->console()->append(VKT_HOST_CONSOLE::LINE_INFO, QStringLiteral("a note"));
    m_window->console()->append(VKT_HOST_CONSOLE::LINE_WARNING, QStringLiteral("a warning"));
    const QColor warning = colour_of(QStringLiteral("warning: a warning"));
    QVERIFY(warning.isValid());
    QVERIFY(warning != colour_of(QStringLiteral("error: an error")));
    QVERIFY(warning != colour_of(QStringLiteral("# a note")));
}

int main(int argc, char** argv)
{
    TST_VKT_HOST_DIAGNOSTICS test;
    return vkt_host_test::run(test, argc, argv);
}

#include "tst_vkt_host_diagnostics.moc"
