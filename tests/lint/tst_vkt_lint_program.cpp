// SPDX-License-Identifier: BSD-3-Clause
// The program vkt_lint as authors and CI run it: the examples check clean,
// its exit statuses, its two output forms, and the commands it runs with
// --run-commands.

#include "tests/support/vkt_test_support.h"

#include "checker/vkt_lint_checker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What one run of the program leaves behind, filled by run() after the process has ended.
struct RUN
{
    // Stays -1 when the program did not start, did not end in time or crashed. The tests expect 0,
    // 1 or 2, so such a run fails their status check.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// The files that the exit-status rows name with "@NAME".
const QMap<QString, QByteArray>& status_fixtures()
{
    // Built at the first call and shared after that: initTestCase() writes each entry to a file.
    // text_output() depends on the exact columns of the "error" text, with check boxes at columns
    // 16 and 38, so a change there changes that test as well.
    static const QMap<QString, QByteArray> s_fixtures = {
        {QStringLiteral("clean"), "<dialog id=\"d\"><tcl>run</tcl></dialog>\n"},
        {QStringLiteral("warning"), "<dialog id=\"d\" pushpin=\"True\"><tcl>run</tcl></dialog>\n"},
        {QStringLiteral("note"),
         "<dialog id=\"d\"><field quotes=\"true\" braces=\"true\">F</field><tcl>run %1</tcl></dialog>\n"},
        {QStringLiteral("error"),
         "<dialog id=\"d\"><checkbox>A</checkbox><checkbox>A</checkbox><tcl>%1 %2</tcl></dialog>\n"},
        {QStringLiteral("broken"), "<dialog id=\"d\">\n"},
    };
    return s_fixtures;
}

// "LINE:COLUMN: SEVERITY [CHECK]" of a JSON diagnostic.
QString brief(const QJsonObject& object)
{
    // A key that is missing reads as 0 or as an empty string, so an incomplete object gives a line
    // that matches no expected one.
    return QStringLiteral("%1:%2: %3 [%4]")
        .arg(QString::number(object.value(QStringLiteral("line")).toInt()),
             QString::number(object.value(QStringLiteral("column")).toInt()),
             object.value(QStringLiteral("severity")).toString(), object.value(QStringLiteral("check")).toString());
}

}  // namespace

// Each test starts the built program as a process of its own in the folder m_dir, then compares
// its output and exit status. The fixtures are written once by initTestCase(); tests that need
// other files write them just before their run, over those of the row before.
class TST_VKT_LINT_PROGRAM : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void examples_check_clean_data();
    void examples_check_clean();
    void exit_status_data();
    void exit_status();
    void help_and_version();
    void text_output();
    void json_output();
    void run_commands_data();
    void run_commands();
    void source_not_script_data();
    void source_not_script();

private:
    // This and write() are outside the slots section, so Qt Test does not take them for tests.
    RUN run(const QStringList& arguments) const;
    QString write(const QString& name, const QByteArray& text) const;

    // Working folder of the runs and home of the files they check; it is removed with the test
    // object.
    QTemporaryDir m_dir;
};

// Starts the program, waits for its end and returns its status and both outputs. On a failure the
// default RUN comes back without any output.
RUN TST_VKT_LINT_PROGRAM::run(const QStringList& arguments) const
{
    QProcess process;
    // Lets the tests pass relative names, which then appear unchanged in the messages, such as
    // "error.xml:1:16".
    process.setWorkingDirectory(m_dir.path());
    process.start(QStringLiteral(VKT_LINT_PROGRAM), arguments);
    RUN result;
    // The wait also fails when the program could not be started. The minute is well above what the
    // timeout rows need, since there the program has to stop its commands itself.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        // Waits for the killed process to be gone, so that the QProcess is not destroyed while it
        // still runs.
        process.waitForFinished();
        return result;
    }
    result.status = process.exitCode();
    // Read after the end of the process: QProcess has collected both channels by then, so neither
    // can block the program by filling up.
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// Replaces an existing file and returns its full path. A folder within the name must exist, so
// callers make it with mkpath first.
QString TST_VKT_LINT_PROGRAM::write(const QString& name, const QByteArray& text) const
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    // A short write counts as a failure too. It ends the whole test program, since QVERIFY cannot
    // be used in a function that returns a value. The file is closed on return, which puts the
    // text on disk before the program reads it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

void TST_VKT_LINT_PROGRAM::initTestCase()
{
    // A failure here makes Qt Test skip the other tests, which could not work without the folder.
    QVERIFY(m_dir.isValid());
    for (auto i = status_fixtures().constBegin(); i != status_fixtures().constEnd(); ++i) {
        write(i.key() + QStringLiteral(".xml"), i.value());
    }
}

void TST_VKT_LINT_PROGRAM::examples_check_clean_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("read") << QStringList();
    QTest::newRow("with their commands run") << QStringList{QStringLiteral("--run-commands")};
}

// The examples print nothing and exit 0, also with their commands run.
void TST_VKT_LINT_PROGRAM::examples_check_clean()
{
    QFETCH(QStringList, options);
    // The path is absolute, as run() works in the temporary folder and not in the source tree.
    const RUN result = run(options + QStringList{QStringLiteral(VKT_SOURCE_DIR "/examples/tasks.xml")});
    // The outputs come before the status, so that a failure shows the diagnostic itself and not
    // merely a status of 1.
    QCOMPARE(result.out, QByteArray());
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.status, 0);
}

void TST_VKT_LINT_PROGRAM::exit_status_data()
{
    QTest::addColumn<QStringList>("arguments");  // "@NAME": the fixture NAME.xml
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("complaint");  // what standard error begins with; empty: nothing

    const QString usage = QStringLiteral("vkt_lint: ");
    QTest::newRow("clean") << QStringList{"@clean"} << 0 << QString();
    QTest::newRow("a warning") << QStringList{"@warning"} << 0 << QString();
    QTest::newRow("a note") << QStringList{"@note"} << 0 << QString();
    QTest::newRow("an error") << QStringList{"@error"} << 1 << QString();
    QTest::newRow("not well formed") << QStringList{"@broken"} << 1 << QString();
    // The option makes warnings fail the run; the next row shows that notes still pass.
    QTest::newRow("a warning with --werror") << QStringList{"--werror", "@warning"} << 1 << QString();
    QTest::newRow("a note with --werror") << QStringList{"--werror", "@note"} << 0 << QString();
    // Options may follow the files, and they apply to files named before them.
    QTest::newRow("--werror after the files") << QStringList{"@clean", "@warning", "--werror"} << 1 << QString();
    QTest::newRow("--format=json") << QStringList{"--format=json", "@clean"} << 0 << QString();
    QTest::newRow("--help") << QStringList{"--help"} << 0 << QString();
    // The expected text stops after the colon because the reason that follows is not part of this
    // check.
    QTest::newRow("a missing file") << QStringList{"@missing"} << 2 << "vkt_lint: cannot read missing.xml: ";
    // The fixture "error" alone gives 1; the file that cannot be read raises the status to 2.
    QTest::newRow("a missing file beside an error")
        << QStringList{"@error", "@missing"} << 2 << "vkt_lint: cannot read missing.xml: ";
    QTest::newRow("no file") << QStringList{"--werror"} << 2 << "vkt_lint: no file to check";
    // An unknown option is a usage error although a good file follows, and the complaint lists the
    // options that exist. A new option has to be added to this text.
    QTest::newRow("a bad option")
        << QStringList{"--frobnicate", "@clean"} << 2
        << "vkt_lint: bad option \"--frobnicate\": must be --command-timeout, --format, --help, "
           "--run-commands, --version, or --werror";
    QTest::newRow("a bad format") << QStringList{"--format", "xml", "@clean"} << 2
                                  << "vkt_lint: bad format \"xml\": must be text or json";
    // Zero is refused and does not mean "no limit".
    QTest::newRow("a bad timeout") << QStringList{"--command-timeout", "0", "@clean"} << 2
                                   << "vkt_lint: bad timeout \"0\"";
    QTest::newRow("--format without a value")
        << QStringList{"@clean", "--format"} << 2 << "vkt_lint: missing value for --format";
}

void TST_VKT_LINT_PROGRAM::exit_status()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, complaint);
    // QFETCH gave the test its own copy of the list, so the names can be replaced in place:
    // "@clean" becomes clean.xml. "@missing" becomes missing.xml, which no test writes.
    for (QString& argument : arguments) {
        if (argument.startsWith(QLatin1Char('@'))) {
            argument = argument.mid(1) + QStringLiteral(".xml");
        }
    }
    const RUN result = run(arguments);
    QCOMPARE(result.status, status);
    if (complaint.isEmpty()) {
        QCOMPARE(result.err, QByteArray());
    } else {
        // Compared by its beginning, since more text can follow the complaint, such as the usage
        // after a bad option.
        QVERIFY2(result.err.startsWith(complaint.toUtf8()), result.err.constData());
    }
}

// The compilers' form, files in the order given and lines in order within
// each, whatever order the checks found them in.
// The usage names the program by its file name, not by the path that
// started it, and the help ends with the exit statuses; the version is the
// project's, in full.
void TST_VKT_LINT_PROGRAM::help_and_version()
{
    // The file name is taken from the path the test starts, so the check holds wherever the
    // program was built.
    const QByteArray name = QFileInfo(QStringLiteral(VKT_LINT_PROGRAM)).fileName().toUtf8();
    const RUN help = run({QStringLiteral("--help")});
    QCOMPARE(help.status, 0);
    // The output is shown on failure, as a bare false would not tell which part of the help
    // differs.
    QVERIFY2(help.out.startsWith("Usage: " + name + " [--format text|json]"), help.out.constData());
    QVERIFY2(help.out.endsWith("\nExit status:\n"
                               "  0  no error (notes and warnings allowed)\n"
                               "  1  an error, or a warning with --werror\n"
                               "  2  a usage error or a file that cannot be read\n"),
             help.out.constData());

    const RUN wrong = run({QStringLiteral("--frobnicate")});
    QCOMPARE(wrong.status, 2);
    // A usage error prints the complaint first and the whole help after it, so the error output
    // has to end with exactly what --help printed.
    QVERIFY2(wrong.err.endsWith(help.out), wrong.err.constData());

    const RUN version = run({QStringLiteral("--version")});
    QCOMPARE(version.status, 0);
    // The strings are joined at compile time, so VKT_PROJECT_VERSION has to be a string literal.
    QCOMPARE(version.out, QByteArray("vkt_lint " VKT_PROJECT_VERSION "\n"));
    QCOMPARE(version.err, QByteArray());
}

void TST_VKT_LINT_PROGRAM::text_output()
{
    // The misspelt element is ignored, so the dialog has no component and nothing can fill %2.
    // Both are warnings; the status 1 below comes from error.xml.
    write(QStringLiteral("second.xml"), "<dialog id=\"d\">\n"
                                        "  <tcl>run %2</tcl>\n"
                                        "  <feild>F</feild>\n"
                                        "</dialog>\n");
    // The names are deliberately out of alphabetical order, so sorting the files instead of
    // keeping the order of the arguments would fail the test.
    const RUN result = run({QStringLiteral("second.xml"), QStringLiteral("error.xml")});
    QCOMPARE(result.status, 1);
    QCOMPARE(result.err, QByteArray());
    // Within error.xml the note at column 16 stands before the error at column 38: position
    // decides, not severity.
    const QStringList expected = {
        "second.xml:2:12: warning: %2 fills nothing, no component contributes: it stays in the command as "
        "written [marker-beyond]",
        "second.xml:3:3: warning: unknown element <feild> in <dialog>: it is ignored; did you mean \"field\"? "
        "[unknown-element]",
        "error.xml:1:16: note: the check box \"A\" is here; the check box at line 1 has the same name "
        "[duplicate-name]",
        "error.xml:1:38: error: the check box \"A\" has the name of the check box at line 1: the module refuses "
        "the dialog [duplicate-name]",
    };
    // The last line ends with a newline, which would otherwise leave an empty string at the end of
    // the split.
    QCOMPARE(QString::fromUtf8(result.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
}

// Each line is one JSON object that reads back as the checker's diagnostic,
// also for a file name and texts that need escaping.
void TST_VKT_LINT_PROGRAM::json_output()
{
    // The quote and the backslash both need escaping in JSON. The file system has to allow them in
    // a name.
    const QString name = QStringLiteral("we\"ird\\name.xml");
    // The text holds a tab, a quote, a backslash and UTF-8 bytes outside ASCII. The escape \xa9
    // ends before the t because t is no hexadecimal digit; a letter from a to f there would be
    // read as part of it.
    const QString path = write(name, "<dialog id=\"d\">\n"
                                     "  <field value=\"-a\">\ta\"b\\c</field>\n"
                                     "  <checkbox defualt=\"true\">\xc3\xa9t\xc3\xa9</checkbox>\n"
                                     "  <tcl>run %1 %2</tcl>\n"
                                     "</dialog>\n");
    const RUN result = run({QStringLiteral("--format"), QStringLiteral("json"), name});
    QCOMPARE(result.status, 0);

    // The checker runs on the same file inside the test, so the expected values are its own and
    // need no update when a message changes.
    VKT_LINT_CHECKER checker;
    QVERIFY(checker.check_file(path));
    const QList<VKT_LINT_DIAGNOSTIC> expected = checker.diagnostics();
    const QList<QByteArray> lines = result.out.split('\n');
    // One more than the diagnostics, since the newline after the last object leaves an empty
    // piece, checked next.
    QCOMPARE(lines.size(), expected.size() + 1);
    QCOMPARE(lines.last(), QByteArray());
    // Guards against a test that passes without looking at anything: with no diagnostics the loop
    // below would not run.
    QVERIFY(expected.size() >= 2);
    for (int i = 0; i < expected.size(); ++i) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(lines.at(i), &error);
        QVERIFY2(error.error == QJsonParseError::NoError, lines.at(i).constData());
        const QJsonObject object = document.object();
        // The keys are file, line, column, severity, check, message and suggestion; the size
        // catches one added without a check here.
        QCOMPARE(object.size(), 7);
        const VKT_LINT_DIAGNOSTIC& d = expected.at(i);
        // Compared with the relative name given to the program, not with the checker's own, which
        // was given the full path.
        QCOMPARE(object.value(QStringLiteral("file")).toString(), name);
        QCOMPARE(object.value(QStringLiteral("line")).toInt(), d.line);
        QCOMPARE(object.value(QStringLiteral("column")).toInt(), d.column);
        QCOMPARE(object.value(QStringLiteral("severity")).toString(),
                 QString::fromLatin1(vkt_lint_severity_name(d.severity)));
        QCOMPARE(object.value(QStringLiteral("check")).toString(), d.check);
        QCOMPARE(object.value(QStringLiteral("message")).toString(), d.message);
        const QJsonValue suggestion = object.value(QStringLiteral("suggestion"));
        if (d.suggestion.isEmpty()) {
            // The key must be present with the value null: a missing key reads as undefined, for
            // which isNull() is false.
            QVERIFY(suggestion.isNull());
        } else {
            QCOMPARE(suggestion.toString(), d.suggestion);
        }
    }
}

// Each row is a script and the inside of a dialog. The fragment is written after six blanks, so
// "<combobox" begins at column 7 and its cmd at column 17, the position in most rows.
void TST_VKT_LINT_PROGRAM::run_commands_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QByteArray>("dialog");  // the content of the dialog, on line 4 of the tasks file
    QTest::addColumn<bool>("run_commands");
    QTest::addColumn<QStringList>("expected");

    const QByteArray items = "proc items {} {return {alpha beta}}\n";
    // A dialog whose one combo box runs `cmd`.
    auto with = [](const char* cmd) {
        return QByteArray("<combobox cmd=\"") + cmd + "\">C</combobox><tcl>run %1</tcl>";
    };

    QTest::newRow("items") << items << with("items") << true << QStringList{};
    QTest::newRow("an error") << items << with("no_such_command") << true << QStringList{"4:17: error [cmd-failed]"};
    // The command that fails in the row above goes unreported here, which shows that nothing is
    // run without the option.
    QTest::newRow("not run without the option") << items << with("no_such_command") << false << QStringList{};
    // The procedure runs well but returns a "b with an open quote, which cannot be split into
    // items.
    QTest::newRow("not a list") << QByteArray("proc items {} {return {a \"b}}\n") << with("items") << true
                                << QStringList{"4:17: error [cmd-not-list]"};
    // The Tcl command list without arguments returns an empty list. This is a warning, so the run
    // still exits with 0.
    QTest::newRow("an empty list") << items << with("list") << true << QStringList{"4:17: warning [cmd-empty]"};
    // This loop never returns to an event loop, so the limit has to interrupt Tcl while it is
    // evaluating.
    QTest::newRow("a loop that does not end")
        << items << with("while 1 {}") << true << QStringList{"4:17: error [cmd-timeout]"};
    // No row passes --command-timeout, so the limit in force is the program's default, which has
    // to be below these ten seconds.
    QTest::newRow("a wait longer than the limit")
        << items << with("after 10000") << true << QStringList{"4:17: error [cmd-timeout]"};
    // Here the time is spent in a separate process and not in Tcl. The row needs a sleep program
    // on the path.
    QTest::newRow("an exec that runs over the limit")
        << items << with("exec sleep 30") << true << QStringList{"4:17: error [cmd-timeout]"};
    // run() does not close the program's standard input, so the end of input has to come from the
    // program. After it gets returns and items supplies the list.
    QTest::newRow("a read of standard input ends at once")
        << items << with("gets stdin; items") << true << QStringList{};
    // The command exit 3 must not end the program: the status stays 1, from the diagnostic. The
    // line from puts would break the JSON if it went to standard output.
    QTest::newRow("exit is an error, puts goes to standard error")
        << QByteArray("puts {from the script}\n") << with("exit 3") << true << QStringList{"4:17: error [cmd-failed]"};

    // Fails for any table but orders, so the result shows which value was put in place of %1.
    const QByteArray columns = "proc columns {table} {\n"
                               "    if {$table ne \"orders\"} {error \"no table $table\"}\n"
                               "    return {id total}\n"
                               "}\n";
    // The combo box is linked to the field T, so %1 in its cmd becomes the default and the command
    // run is columns {orders}.
    QTest::newRow("linked, with the field's default")
        << columns
        << QByteArray("<field default=\"orders\">T</field>"
                      "<combobox cmd=\"columns {%1}\" linked_field=\"T\">C</combobox><tcl>run %1 %2</tcl>")
        << true << QStringList{};
    // With bills the procedure raises its error. The field takes 32 characters from column 7, so
    // "<combobox" begins at column 39 and cmd at column 49.
    QTest::newRow("linked, failing with the field's default")
        << columns
        << QByteArray("<field default=\"bills\">T</field>"
                      "<combobox cmd=\"columns {%1}\" linked_field=\"T\">C</combobox><tcl>run %1 %2</tcl>")
        << true << QStringList{"4:49: error [cmd-failed]"};
    // The item New York would become two words of the command go. The value attribute moves cmd to
    // column 31, and a warning leaves the status at 0.
    QTest::newRow("items with blanks")
        << QByteArray("proc cities {} {return {{New York} Paris}}\n")
        << QByteArray("<combobox value=\"-city\" cmd=\"cities\">City</combobox><tcl>go %1</tcl>") << true
        << QStringList{"4:31: warning [cmd-item-blanks]"};
    // The braces around %1 in the template keep New York one word, so the same items are accepted.
    QTest::newRow("items with blanks, in braces in the template")
        << QByteArray("proc cities {} {return {{New York} Paris}}\n")
        << QByteArray("<combobox cmd=\"cities\">City</combobox><tcl>go -city {%1}</tcl>") << true << QStringList{};
    QTest::newRow("a script that fails") << QByteArray("error {broken script}\n") << with("list a") << true
                                         << QStringList{"1:8: error [source-failed]"};
}

// A tasks file with its script in a folder of its own; with the commands
// run, only what the commands do is reported.
void TST_VKT_LINT_PROGRAM::run_commands()
{
    QFETCH(QByteArray, script);
    QFETCH(QByteArray, dialog);
    QFETCH(bool, run_commands);
    QFETCH(QStringList, expected);

    // Succeeds as well when an earlier row has made the folder.
    QDir(m_dir.path()).mkpath(QStringLiteral("commands"));
    write(QStringLiteral("commands/procs.tcl"), script);
    // Three lines stand before the dialog's content and six blanks in front of it; the expected
    // positions rest on both. The source is named relative to the tasks file: procs.tcl lies
    // beside it, while the program runs one folder higher.
    write(QStringLiteral("commands/tasks.xml"), "<tasks source=\"procs.tcl\">\n"
                                                "  <subsystem name=\"s\">\n"
                                                "    <dialog id=\"d\">\n"
                                                "      "
                                                    + dialog
                                                    + "\n"
                                                      "    </dialog>\n"
                                                      "  </subsystem>\n"
                                                      "</tasks>\n");
    QStringList arguments{QStringLiteral("--format"), QStringLiteral("json"), QStringLiteral("commands/tasks.xml")};
    if (run_commands) {
        arguments.prepend(QStringLiteral("--run-commands"));
    }
    const RUN result = run(arguments);
    QStringList found;
    for (const QByteArray& line : result.out.split('\n')) {
        if (line.isEmpty()) {
            continue;
        }
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        // Anything on standard output that is not JSON, such as text printed by a script, fails
        // here with the line shown.
        QVERIFY2(error.error == QJsonParseError::NoError, line.constData());
        found.append(brief(document.object()));
    }
    QCOMPARE(found, expected);
    // The expected status follows from the severities in the expected lines: an error gives 1,
    // while warnings or nothing give 0.
    QCOMPARE(result.status, expected.join(QLatin1Char(' ')).contains(QLatin1String("error")) ? 1 : 0);
    // Limited to the row whose script prints, as the others make no claim about standard error.
    if (script.startsWith("puts")) {
        QCOMPARE(result.err, QByteArray("from the script\n"));
    }
}

void TST_VKT_LINT_PROGRAM::source_not_script_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QByteArray>("script");  // written as self/script.tcl, when not empty
    QTest::addColumn<QStringList>("expected");

    // Sourcing another script is allowed, so a source command inside the script is no error in
    // itself.
    QTest::newRow("a script") << "script.tcl" << QByteArray("proc p {} {}\nsource other.tcl\n") << QStringList{};
    // The name is resolved beside the tasks file, so this source is the very file that names it.
    QTest::newRow("the tasks file itself")
        << "tasks.xml" << QByteArray() << QStringList{"1:8: error [source-not-script]"};
    QTest::newRow("an XML file") << "other.xml" << QByteArray() << QStringList{"1:8: error [source-not-script]"};
    // The source command stands inside the body of an if and names its file through a command, so
    // a search for the script's own name would miss it.
    QTest::newRow("a script that sources [info script]")
        << "script.tcl" << QByteArray("if {1} {source [info script]}\n")
        << QStringList{"1:8: error [source-not-script]"};
    QTest::newRow("a script that sources itself by name")
        << "script.tcl" << QByteArray("set x 1\nsource script.tcl\n") << QStringList{"1:8: error [source-not-script]"};
}

// A source that no real run of vkt_host can get through is an error
// without the commands being run, as the real run fails on it.
void TST_VKT_LINT_PROGRAM::source_not_script()
{
    QFETCH(QString, source);
    QFETCH(QByteArray, script);
    QFETCH(QStringList, expected);

    QDir(m_dir.path()).mkpath(QStringLiteral("self"));
    write(QStringLiteral("self/other.xml"), "<tasks/>\n");
    // The first row's script sources this file, so it has to exist beside it.
    write(QStringLiteral("self/other.tcl"), "proc q {} {}\n");
    // The rows with an XML source write no script. One left by an earlier row does no harm, as
    // their tasks file does not name it.
    if (!script.isEmpty()) {
        write(QStringLiteral("self/script.tcl"), script);
    }
    write(QStringLiteral("self/tasks.xml"),
          "<tasks source=\"" + source.toUtf8()
              + "\">\n"
                "  <subsystem name=\"s\"><dialog id=\"d\"><tcl>run</tcl></dialog></subsystem>\n"
                "</tasks>\n");
    // Without --run-commands, so the error has to be found by reading the script.
    const RUN result = run({QStringLiteral("--format"), QStringLiteral("json"), QStringLiteral("self/tasks.xml")});
    QStringList found;
    for (const QByteArray& line : result.out.split('\n')) {
        if (!line.isEmpty()) {
            // A line that is not JSON gives an empty object, whose brief form starts with 0:0 and
            // matches no expected line.
            found.append(brief(QJsonDocument::fromJson(line).object()));
        }
    }
    QCOMPARE(found, expected);
    // The diagnostics expected here are all errors, so one of them is enough for status 1.
    QCOMPARE(result.status, expected.isEmpty() ? 0 : 1);
}

VKT_TEST_MAIN_NO_INTERP(TST_VKT_LINT_PROGRAM)

#include "tst_vkt_lint_program.moc"
