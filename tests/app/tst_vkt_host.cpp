// The host application's window, console, tasks and Tcl side, driven the way
// a person drives them: keys and clicks through the application object, so
// that an internal error raised inside the event loop takes the path that it
// takes in vkt_host.

#include "apps/vkt_host/vkt_host_application.h"
#include "apps/vkt_host/vkt_host_console.h"
#include "apps/vkt_host/vkt_host_console_input.h"
#include "apps/vkt_host/vkt_host_module.h"
#include "apps/vkt_host/vkt_host_options.h"
#include "apps/vkt_host/vkt_host_tasks.h"
#include "apps/vkt_host/vkt_host_tcl.h"
#include "apps/vkt_host/vkt_host_translations.h"
#include "apps/vkt_host/vkt_host_watch.h"
#include "apps/vkt_host/vkt_host_window.h"

#include "host/wexl.h"
#include "tests/support/vkt_host_setup.h"
#include "tests/support/vkt_test_scopes.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <QTreeWidget>

#include <tcl.h>

#include <cstdio>
#include <memory>

namespace {

// Tests the host application from the outside. main() makes one application object, one Tcl
// interpreter and one module for the whole suite, and init() puts a new window and an empty folder
// around each test. A typical test writes a tasks file and a Tcl file into that folder, calls
// load(), acts by keys, clicks or Tcl commands, and reads the outcome from the console's text, the
// tree or the dialog's widgets. The interpreter outlives the windows and no test unsets the Tcl
// names it defines, so these carry over from one test to the next.
VKT_HOST_MODULE* s_module = nullptr;

// Truncate makes a second write replace the whole content, and the QFile flushes and closes as it
// leaves the scope, so the file is complete on disk when the caller loads it. QVERIFY2 returns
// from this function alone: after a failed open the test is marked as failed, but its own code
// goes on.
void write_file(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(text);
}

// A tasks file with one subsystem holding `dialogs`.
QByteArray tasks(const QByteArray& subsystem, const QByteArray& dialogs, const QByteArray& source = QByteArray())
{
    const QByteArray attribute = source.isEmpty() ? QByteArray() : " source=\"" + source + "\"";
    return "<tasks" + attribute + ">\n<subsystem name=\"" + subsystem + "\">\n" + dialogs + "</subsystem>\n</tasks>\n";
}

// The line edit of the dialog's first field (the preview line is not one).
QLineEdit* field_line(QWidget* dialog)
{
    // The search covers the whole widget tree below the dialog, so a field nested in a layout
    // container is found too. The preview line is also a QLineEdit and has to be told apart by its
    // object name. A dialog without a field gives null.
    for (QLineEdit* line : dialog->findChildren<QLineEdit*>()) {
        if (line->objectName() != QLatin1String("tcl_command_line_edit")) {
            return line;
        }
    }
    return nullptr;
}

// Types `keys` into the console's input: '\n' is Enter, '^' Shift+Enter,
// any other character itself.
void type_keys(QWidget* input, const QString& keys)
{
    // The characters go one at a time, as separate key events, so the console reacts to each as it
    // would to a person's typing. Since '^' stands for Shift+Enter, a command that needs a literal
    // '^' cannot be typed with this helper.
    for (const QChar key : keys) {
        if (key == QLatin1Char('\n')) {
            QTest::keyClick(input, Qt::Key_Return);
        } else if (key == QLatin1Char('^')) {
            QTest::keyClick(input, Qt::Key_Return, Qt::ShiftModifier);
        } else {
            QTest::keyClicks(input, QString(key));
        }
    }
}

// The name that assistive technology reads for `widget`.
QString accessible_name(QWidget* widget)
{
    // A widget without an accessibility interface and one without a name both give an empty text,
    // so a comparison with an expected name fails in either case.
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(widget);
    return interface != nullptr ? interface->text(QAccessible::Name) : QString();
}

// Counts the direct children of the window by class name, through Qt's meta-object, so the
// dialog's class need not be known here. A replaced dialog still counts until the event loop has
// deleted it; a test that has just reloaded therefore waits for the number to settle.
int dialog_windows(QWidget* window)
{
    int count = 0;
    for (QObject* child : window->children()) {
        count += child->inherits("VKT_DIALOG_BOX") ? 1 : 0;
    }
    return count;
}

}  // namespace

// QTest finds the private slots through the meta-object and runs them as tests in the order of
// declaration. A slot named like a test with "_data" at its end fills that test's rows, and the
// test runs once per row. init() and cleanup() surround every row, not just every function, so two
// rows share no window and no folder.
class TST_VKT_HOST : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void console_shows_results_and_errors_data();
    void console_shows_results_and_errors();
    void console_history();
    void console_input_over_lines_data();
    void console_input_over_lines();
    void console_history_over_lines();
    void failed_emitted_command_reopens_dialog_data();
    void failed_emitted_command_reopens_dialog();
    void accessible_names_data();
    void accessible_names();
    void output_reached_by_tab_and_copied_by_keyboard();
    void enter_on_subsystem_row_toggles_it();
    void open_adds_a_tasks_file();
    void about_names_the_versions();
    void french_texts();
    void emitted_commands_are_echoed_and_item_commands_are_not();
    void runaway_item_commands_are_stopped_and_reported();
    void tree_opens_dialog_reset_data();
    void tree_opens_dialog_reset();
    void reload_shortcut_registers_edited_definitions();
    void bad_tasks_file_keeps_earlier_dialogs_data();
    void bad_tasks_file_keeps_earlier_dialogs();
    void sourcing_error_names_file_and_line_data();
    void sourcing_error_names_file_and_line();
    void refused_dialog_is_left_out_data();
    void refused_dialog_is_left_out();
    void diagnostics_in_console_and_log_data();
    void diagnostics_in_console_and_log();
    void module_warnings_name_dialog_and_combo_box();
    void script_helpers_data();
    void script_helpers();
    void open_dialog_sets_the_current_dialog();
    void puts_lands_in_console_and_log_data();
    void puts_lands_in_console_and_log();
    void watch_reloads_on_change_data();
    void watch_reloads_on_change();
    void watch_ignores_the_same_content();
    void internal_error_in_event_loop_is_reported();
    void script_runs_command_by_command_data();
    void script_runs_command_by_command();
    void removed_subsystem_is_emptied();
    void translation_of_the_build_is_found();

private:
    // Names a file in the folder of the running test. It needs m_folder, so it works only between
    // init() and cleanup().
    QString path(const char* name) const { return m_folder->filePath(QString::fromLatin1(name)); }
    // The whole console text since the window was made. Tests that look for the newest lines
    // therefore compare its end, and others search it. It needs a window, so it cannot be called
    // while french_texts has put m_window down.
    QString output() const { return m_window->console()->output_text(); }
    void load(const QStringList& files);

    // Owns the folder: resetting the pointer deletes the directory with the files in it. It is
    // declared before the window, so that the window would also be destroyed first if the members
    // went by themselves, the order that cleanup() keeps.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<VKT_HOST_WINDOW> m_window;
};

// Runs before each row. The module comes from s_module, which main() fills before QTest starts, so
// the window is built over a loaded module.
void TST_VKT_HOST::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_window = std::make_unique<VKT_HOST_WINDOW>(s_module);
    // Keeps the console's lines out of the program's standard output, where QTest writes its own
    // report.
    m_window->console()->set_echo_to_stdout(false);
    // The lambda captures the test object and looks up m_window at the time of the report.
    // french_texts can therefore replace the window and later reports reach the new one, without
    // setting the reporter again.
    static_cast<VKT_HOST_APPLICATION*>(qApp)->set_reporter(
        [this](const QString& report) { m_window->report(report); });
}

void TST_VKT_HOST::cleanup()
{
    // The reporter goes first because it uses m_window; a report that came after the window's end
    // would otherwise go through a null pointer.
    static_cast<VKT_HOST_APPLICATION*>(qApp)->set_reporter(nullptr);
    // The time limit belongs to no window, so a new window does not bring it back.
    // runaway_item_commands_are_stopped_and_reported lowers it to 300, and setting it here
    // restores it even when that test leaves early at a failed check.
    wexl_set_quiet_post_time_limit(5000);
    m_window.reset();
    m_folder.reset();
}

// Sets the list of tasks files and then has the window read them, so the tree and the status bar
// are brought up to date as after a person's reload. Tests that need the number of problems call
// tasks()->load() themselves, since this helper does not return it.
void TST_VKT_HOST::load(const QStringList& files)
{
    m_window->tasks()->set_files(files);
    m_window->reload();
}

void TST_VKT_HOST::console_shows_results_and_errors_data()
{
    QTest::addColumn<QString>("command");
    // The whole last line with its prefix: "=> " before a result, "error: " before an error, "% "
    // before the echo of a command. An empty result writes no line, so in the second row the echo
    // is the last one.
    QTest::addColumn<QString>("last_line");

    QTest::newRow("result") << "expr {6 * 7}" << "=> 42";
    QTest::newRow("empty result shows no line") << "set ::empty {}" << "% set ::empty {}";
    QTest::newRow("error") << "error {it broke}" << "error: it broke";
    QTest::newRow("unknown command") << "no_such_command 1" << "error: invalid command name \"no_such_command\"";
    // The wording names every option of the command, so this text has to change together with the
    // option table.
    QTest::newRow("vkt_open_dialog rejects a word") << "vkt_open_dialog -bogus 1"
                                                    << "error: bad option \"-bogus\": must be -h, -help, -long_help, "
                                                       "-name, -params, or -subsystem";
}

// Typed into the input line: the command is echoed, then its result or error.
void TST_VKT_HOST::console_shows_results_and_errors()
{
    QFETCH(QString, command);
    QFETCH(QString, last_line);

    VKT_HOST_CONSOLE_INPUT* input = m_window->console()->input_line();
    QTest::keyClicks(input, command);
    QTest::keyClick(input, Qt::Key_Return);

    QVERIFY(input->toPlainText().isEmpty());
    // The echo is searched among whole lines, not by position, because in one row it is the last
    // line and in the others the last but one. The last line is compared exactly, so an extra line
    // after the result fails the test.
    const QStringList lines = output().split(QLatin1Char('\n'));
    QVERIFY(lines.contains(QStringLiteral("% ") + command));
    QCOMPARE(lines.last(), last_line);
}

// Browses a history of two entries. From the unfinished text, Up gives "set ::b 2", then "set ::a
// 1", and a third Up changes nothing; Down goes the same way back and ends at the unfinished text,
// which the input must have kept aside meanwhile.
void TST_VKT_HOST::console_history()
{
    VKT_HOST_CONSOLE_INPUT* input = m_window->console()->input_line();
    for (const char* command : {"set ::a 1", "set ::b 2"}) {
        QTest::keyClicks(input, QString::fromLatin1(command));
        QTest::keyClick(input, Qt::Key_Return);
    }
    // Typed without Enter, so that it is neither run nor put into the history; it is there to see
    // that browsing does not lose it.
    QTest::keyClicks(input, QStringLiteral("unfinished"));

    QTest::keyClick(input, Qt::Key_Up);
    QCOMPARE(input->toPlainText(), QStringLiteral("set ::b 2"));
    QTest::keyClick(input, Qt::Key_Up);
    QCOMPARE(input->toPlainText(), QStringLiteral("set ::a 1"));
    QTest::keyClick(input, Qt::Key_Up);  // the oldest entry stays
    QCOMPARE(input->toPlainText(), QStringLiteral("set ::a 1"));
    QTest::keyClick(input, Qt::Key_Down);
    QCOMPARE(input->toPlainText(), QStringLiteral("set ::b 2"));
    QTest::keyClick(input, Qt::Key_Down);
    QCOMPARE(input->toPlainText(), QStringLiteral("unfinished"));

    // Running an entry from the history again.
    QTest::keyClick(input, Qt::Key_Up);
    QTest::keyClick(input, Qt::Key_Return);
    // Running the newest entry again must not add a second copy of it, so the list still holds two
    // entries although three commands have run.
    QCOMPARE(m_window->console()->history(), QStringList({"set ::a 1", "set ::b 2"}));
    QVERIFY(output().endsWith(QStringLiteral("% set ::b 2\n=> 2")));
}

void TST_VKT_HOST::console_input_over_lines_data()
{
    QTest::addColumn<QString>("keys");  // '\n' Enter, '^' Shift+Enter
    // The commands that the console reports as entered, in order. The test expects the same list
    // as the history.
    QTest::addColumn<QStringList>("entered");
    QTest::addColumn<QString>("left");  // in the input afterwards
    QTest::addColumn<QString>("last_line");  // of the output; empty: nothing ran

    QTest::newRow("one line") << "set ::ml_a 1\n" << QStringList{"set ::ml_a 1"} << "" << "=> 1";
    // The first two Enters fall inside the open brace and only break the line. The third follows
    // the closing brace, so the procedure is defined as one command of three lines; the fourth
    // runs the call, whose result is 7.
    QTest::newRow("Enter inside braces starts a line")
        << "proc ::ml_p {} {\nreturn 7\n}\n::ml_p\n" << QStringList{"proc ::ml_p {} {\nreturn 7\n}", "::ml_p"} << ""
        << "=> 7";
    QTest::newRow("Enter inside brackets starts a line")
        << "set ::ml_q [expr {1 +\n2}]\n" << QStringList{"set ::ml_q [expr {1 +\n2}]"} << "" << "=> 3";
    // Enter after an open quote adds a line instead of running anything, so both lines stay in the
    // input, nothing is entered and the output does not change.
    QTest::newRow("unfinished quotes stay in the input") << "set ::ml_r \"a\nb" << QStringList() << "set ::ml_r \"a\nb"
                                                        << "";
    // The first line would be a complete command by itself, yet Shift+Enter does not run it. The
    // plain Enter at the end runs both lines as one entry, and the console shows the result of the
    // second, 2.
    QTest::newRow("Shift+Enter in a complete command")
        << "set ::ml_b 1^set ::ml_c 2\n" << QStringList{"set ::ml_b 1\nset ::ml_c 2"} << "" << "=> 2";
    // Blank input parses as complete, but it is neither run nor given a new line: the two spaces
    // stay as they were.
    QTest::newRow("blank input runs nothing") << "  \n" << QStringList() << "  " << "";
}

// Enter runs the input only when Tcl's parser finds a complete command;
// otherwise, and always with Shift, it starts a new line.
void TST_VKT_HOST::console_input_over_lines()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, entered);
    QFETCH(QString, left);
    QFETCH(QString, last_line);

    VKT_HOST_CONSOLE_INPUT* input = m_window->console()->input_line();
    // The spy has to be connected before the first key, since it records only the signals sent
    // after it was made.
    QSignalSpy spy(m_window->console(), &VKT_HOST_CONSOLE::command_entered);
    QVERIFY(spy.isValid());
    const QString before = output();
    type_keys(input, keys);

    QStringList commands;
    // The spy is itself a list; qAsConst keeps the loop from detaching it. The first argument of
    // the signal is the command's text.
    for (const QList<QVariant>& arguments : qAsConst(spy)) {
        commands.append(arguments.at(0).toString());
    }
    QCOMPARE(commands, entered);
    QCOMPARE(input->toPlainText(), left);
    QCOMPARE(m_window->console()->history(), entered);
    // An empty last_line means that nothing ran, and then the output must be exactly what it was
    // before the keys, without even an echo.
    if (last_line.isEmpty()) {
        QCOMPARE(output(), before);
    } else {
        // A command over several lines is echoed with one "% " in front of its first line and its
        // own line breaks after that, so the expected text is the prefix and the command as it was
        // entered.
        QVERIFY2(output().endsWith(QStringLiteral("% ") + entered.last() + QStringLiteral("\n") + last_line),
                 qPrintable(output()));
    }
}

// Up and Down move between the lines of the input; only on its first and
// last line do they browse the history.
void TST_VKT_HOST::console_history_over_lines()
{
    VKT_HOST_CONSOLE_INPUT* input = m_window->console()->input_line();
    // Runs a command of one line and one of three, then leaves "first" and "second" on two lines
    // without running them. The expected positions below follow from these line counts.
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
    // From the entry of one line, Down goes to the procedure with the cursor on its last line, so
    // one more Down already leaves it and brings back the two typed lines.
    QTest::keyClick(input, Qt::Key_Down);
    QTest::keyClick(input, Qt::Key_Down);
    QCOMPARE(input->toPlainText(), QStringLiteral("first\nsecond"));
}

// The dialog's OK goes through the manager's run_cmd; the host echoes and
// runs the command. The combo box's item command runs on every keystroke in
// the linked field, quietly.
void TST_VKT_HOST::emitted_commands_are_echoed_and_item_commands_are_not()
{
    // matches counts its calls in runs and returns the colours that begin with the pattern; paint
    // returns its last argument, so its result shows which colour reached the command.
    write_file(path("procs.tcl"),
               "namespace eval ::host_test { variable runs 0 }\n"
               "proc ::host_test::matches {pattern} {\n"
               "    incr ::host_test::runs\n"
               "    return [lsearch -all -inline -glob {red green grey blue} $pattern*]\n"
               "}\n"
               "proc paint {args} { return \"painted [lindex $args end]\" }\n");
    // In the "tcl" text, %1 is the field and %2 the combo box, counted in document order. The %1
    // in the combo box's own command is another thing: it takes the text of the linked field.
    write_file(path("tasks.xml"),
               tasks("echo",
                     "<dialog id=\"paint\"><title>Paint</title>"
                     "<field value=\"-pattern\">Pattern</field>"
                     "<combobox value=\"-colour\" cmd=\"::host_test::matches {%1}\" linked_field=\"Pattern\">Colour</combobox>"
                     "<tcl>paint %1 %2</tcl></dialog>\n"
                     "<dialog id=\"fails\"><tcl>error {the task failed}</tcl></dialog>\n",
                     "procs.tcl"));
    load({path("tasks.xml")});

    VKT_HOST_TCL* tcl = m_window->tcl();
    QCOMPARE(tcl->run_command(QStringLiteral("vkt_open_dialog -subsystem echo -name paint")), TCL_OK);
    QWidget* dialog = m_window->tasks()->dialog_widget(QStringLiteral("echo"), QStringLiteral("paint"));
    QVERIFY(dialog != nullptr);
    QVERIFY(dialog->isVisible());

    // Taken before typing, so that the check after the keystrokes shows that the item commands
    // wrote no line to the console.
    const int lines_before = output().count(QLatin1Char('\n'));
    // The item command may have run already while the dialog was made and opened, so the test
    // compares the difference and not the total.
    const QString runs_before = QString::fromUtf8(Tcl_GetVar(wexl_get_interpreter(), "::host_test::runs", TCL_GLOBAL_ONLY));
    QLineEdit* line = field_line(dialog);
    QVERIFY(line != nullptr);
    QTest::keyClicks(line, QStringLiteral("gr"));
    const QString runs_after = QString::fromUtf8(Tcl_GetVar(wexl_get_interpreter(), "::host_test::runs", TCL_GLOBAL_ONLY));
    // Two keys give two runs, with the patterns "g" and "gr". Both match green and grey, which
    // leaves two items with green as the first.
    QCOMPARE(runs_after.toInt(), runs_before.toInt() + 2);
    auto* combo = dialog->findChild<QComboBox*>();
    QVERIFY(combo != nullptr);
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), QStringLiteral("green"));
    QCOMPARE(output().count(QLatin1Char('\n')), lines_before);

    QCOMPARE(tcl->run_command(QStringLiteral("::vkt_host::ok")), TCL_OK);
    QVERIFY(!dialog->isVisible());
    // The field contributes "-pattern gr" and the combo box "-colour green", which fill %1 and %2
    // of "paint %1 %2". The echo of ::vkt_host::ok stands before the emitted command because that
    // command runs while the helper is still at work. paint returns the last word, green.
    QVERIFY2(output().contains(QStringLiteral("% ::vkt_host::ok\n% paint -pattern gr -colour green\n=> painted green")),
             qPrintable(output()));

    // An emitted command that fails shows its error.
    QCOMPARE(tcl->run_command(QStringLiteral("vkt_open_dialog -s echo -n fails")), TCL_OK);
    // The helper succeeds even though the emitted command fails: pressing OK worked, and the
    // failure of the command is told by the console's lines alone.
    QCOMPARE(tcl->run_command(QStringLiteral("::vkt_host::ok")), TCL_OK);
    QVERIFY2(output().endsWith(QStringLiteral("% error {the task failed}\nerror: the task failed\n"
                                              "# the dialog \"fails\" is open again as it was, so that its values can "
                                              "be corrected")),
             qPrintable(output()));
}

void TST_VKT_HOST::failed_emitted_command_reopens_dialog_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("fails");

    // Both rows go through the same procedure, which accepts the table "orders" and raises an
    // error for another name.
    QTest::newRow("fails: open again as it was") << "missing" << true;
    QTest::newRow("succeeds: stays closed") << "orders" << false;
}

// A dialog whose command fails opens again with the values that the user
// entered, not reset, while another dialog shown after it stays as it is;
// every emitted command joins the console's history.
void TST_VKT_HOST::failed_emitted_command_reopens_dialog()
{
    QFETCH(QString, table);
    QFETCH(bool, fails);

    // The command arrives as "store -table NAME -replace", so the word at index 1 of args is the
    // table.
    write_file(path("procs.tcl"), "proc store {args} {\n"
                                  "    set table [lindex $args 1]\n"
                                  "    if {$table ne \"orders\"} { error \"no table $table\" }\n"
                                  "    return \"stored into $table\"\n"
                                  "}\n");
    write_file(path("tasks.xml"),
               tasks("fail", "<dialog id=\"store\"><title>Store</title>"
                             "<field value=\"-table\" default=\"orders\">Table</field>"
                             "<checkbox value=\"-replace\">Replace</checkbox>"
                             "<tcl>store %1 %2</tcl></dialog>\n"
                             "<dialog id=\"other\"><title>Other</title><field default=\"o\">Note</field></dialog>\n",
                     "procs.tcl"));
    load({path("tasks.xml")});
    VKT_HOST_TCL* tcl = m_window->tcl();
    // The presets are a Tcl list of NAME=VALUE. "Table" replaces the field's default "orders", and
    // the check box takes "true", the one text that turns a flag on.
    QCOMPARE(tcl->run_command(QStringLiteral("vkt_open_dialog -s fail -n store -p {Table=%1 Replace=true}").arg(table)),
             TCL_OK);
    // Shown after the first dialog, this one becomes the current dialog. Its preset differs from
    // its default "o", so a reset by mistake would show in its text.
    QCOMPARE(tcl->run_command(QStringLiteral("vkt_open_dialog -s fail -n other -p {Note=kept}")), TCL_OK);
    QWidget* dialog = m_window->tasks()->dialog_widget(QStringLiteral("fail"), QStringLiteral("store"));
    QWidget* other = m_window->tasks()->dialog_widget(QStringLiteral("fail"), QStringLiteral("other"));
    QVERIFY(dialog != nullptr && other != nullptr);

    // Its own OK, not ::vkt_host::ok, which would press the dialog shown last.
    auto* ok = dialog->findChild<QAbstractButton*>(QStringLiteral("m_ok_button"));
    QVERIFY(ok != nullptr);
    ok->click();

    // With the table "missing", %1 becomes "-table missing" and %2 the check box's value as
    // written, which gives "store -table missing -replace".
    const QString command = QStringLiteral("store -table %1 -replace").arg(table);
    QVERIFY(m_window->console()->history().contains(command));
    // The dialog is open afterwards exactly when its command failed. The other dialog must be
    // untouched in both rows: still visible and still with its preset text.
    QCOMPARE(dialog->isVisible(), fails);
    QVERIFY(other->isVisible());
    QCOMPARE(field_line(other)->text(), QStringLiteral("kept"));
    if (fails) {
        QVERIFY2(output().endsWith(QStringLiteral("% %1\nerror: no table %2\n# the dialog \"store\" is open again as "
                                                  "it was, so that its values can be corrected")
                                       .arg(command, table)),
                 qPrintable(output()));
        // The text the user gave must be there, not the default "orders" that a reset would bring
        // back. The check box and the preview line are compared for the same reason.
        QCOMPARE(field_line(dialog)->text(), table);
        auto* replace = dialog->findChild<QCheckBox*>();
        QVERIFY(replace != nullptr);
        QVERIFY(replace->isChecked());
        QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("tcl_command_line_edit"))->text(), command);
    } else {
        QVERIFY(output().endsWith(QStringLiteral("=> stored into orders")));
    }

    // Up in the console brings the emitted command back.
    VKT_HOST_CONSOLE_INPUT* input = m_window->console()->input_line();
    // The input is empty, so Up goes straight to the newest entry of the history, which is the
    // command that the dialog emitted.
    QTest::keyClick(input, Qt::Key_Up);
    QCOMPARE(input->toPlainText(), command);
}

void TST_VKT_HOST::accessible_names_data()
{
    // The rows find the widgets by object name, so renaming one of these objects breaks the test
    // as surely as changing the accessible name does.
    QTest::addColumn<QString>("object_name");
    QTest::addColumn<QString>("name");

    QTest::newRow("tree") << "vkt_host_tasks_tree" << "Tasks";
    QTest::newRow("console output") << "vkt_host_console_output" << "Console output";
    QTest::newRow("console input") << "vkt_host_console_input" << "Console input";
}

void TST_VKT_HOST::accessible_names()
{
    QFETCH(QString, object_name);
    QFETCH(QString, name);

    auto* widget = m_window->findChild<QWidget*>(object_name);
    QVERIFY(widget != nullptr);
    QCOMPARE(accessible_name(widget), name);
}

// Tab goes from the tree to the console's output and on to its input; the
// output, read-only, is selected and copied with the keyboard alone.
void TST_VKT_HOST::output_reached_by_tab_and_copied_by_keyboard()
{
    // Gives the output some text to select and copy; in an empty console the clipboard check would
    // prove nothing.
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("expr {3 * 3}")), TCL_OK);
    m_window->show();
    m_window->activateWindow();
    // A widget has the keyboard focus only in an active window, so the test waits for the window
    // system before it sets the focus and sends keys.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_window->tree()->setFocus();
    QTRY_VERIFY(m_window->tree()->hasFocus());

    QPlainTextEdit* output_view = m_window->console()->output_view();
    QTest::keyClick(m_window->tree(), Qt::Key_Tab);
    QVERIFY(output_view->hasFocus());
    QVERIFY(output_view->isReadOnly());

    // Emptied first, so that text left there earlier cannot pass for the copy made here.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(output_view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(output_view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), output());
    QVERIFY(output().endsWith(QStringLiteral("=> 9")));

    QTest::keyClick(output_view, Qt::Key_Tab);
    QVERIFY(m_window->console()->input_line()->hasFocus());
    // Tab in the input moves on instead of writing a tab character, which closes the circle of
    // tree, output and input.
    QTest::keyClick(m_window->console()->input_line(), Qt::Key_Tab);
    QVERIFY(m_window->tree()->hasFocus());
}

void TST_VKT_HOST::enter_on_subsystem_row_toggles_it()
{
    write_file(path("tasks.xml"), tasks("rows", "<dialog id=\"d\"><title>D</title><tcl>d</tcl></dialog>\n"));
    load({path("tasks.xml")});
    QTreeWidget* tree = m_window->tree();
    QTreeWidgetItem* subsystem = tree->topLevelItem(0);
    QVERIFY(subsystem->isExpanded());
    // A load makes the first dialog's row the current one, so the subsystem's row has to be chosen
    // before Enter can act on it.
    tree->setCurrentItem(subsystem);

    QTest::keyClick(tree, Qt::Key_Return);
    QVERIFY(!subsystem->isExpanded());
    // The Enter of the number pad is a key of its own in Qt, with its own code and modifier, and
    // has to work like Return. The first key folds the row and this one unfolds it.
    QTest::keyClick(tree, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(subsystem->isExpanded());
    // Enter on the subsystem's row must not reach the dialog beneath it.
    QVERIFY(!m_window->tasks()->dialog_widget(QStringLiteral("rows"), QStringLiteral("d"))->isVisible());
}

// File > Open's work: a new file joins those registered; one already
// registered is not added twice.
void TST_VKT_HOST::open_adds_a_tasks_file()
{
    // Both files call their dialog "d". The subsystems tell the two apart, so both can be
    // registered.
    write_file(path("one.xml"), tasks("first", "<dialog id=\"d\"><tcl>one</tcl></dialog>\n"));
    write_file(path("two.xml"), tasks("second", "<dialog id=\"d\"><tcl>two</tcl></dialog>\n"));
    load({path("one.xml")});
    QCOMPARE(m_window->open_action()->shortcut(), QKeySequence(QKeySequence::Open));

    // Called directly because the menu entry would first ask for a file name. The new file goes to
    // the end of the list, which puts its subsystem second in the tree.
    m_window->add_tasks_file(path("two.xml"));
    QCOMPARE(m_window->tasks()->files(), QStringList({path("one.xml"), path("two.xml")}));
    QCOMPARE(m_window->tree()->topLevelItemCount(), 2);
    QCOMPARE(m_window->tree()->topLevelItem(1)->text(0), QStringLiteral("second"));

    // The path is already in the list, so neither the files nor the subsystems may grow beyond
    // two.
    m_window->add_tasks_file(path("one.xml"));
    QCOMPARE(m_window->tasks()->files().size(), 2);
    QCOMPARE(m_window->tasks()->subsystems().size(), 2);
}

void TST_VKT_HOST::about_names_the_versions()
{
    // The box is not modal, so trigger() returns and the test can look at it; a box that ran its
    // own event loop would hold the test here.
    m_window->about_action()->trigger();
    auto* box = m_window->findChild<QMessageBox*>(QStringLiteral("vkt_host_about_box"));
    QVERIFY(box != nullptr);
    QVERIFY(!box->isModal());
    const QString text = box->text();
    QCOMPARE(text, m_window->about_text());
    QVERIFY2(text.contains(QStringLiteral("Module: ::morvane::vkt 1.0")), qPrintable(text));
    // qVersion() gives the version of the Qt library in use at run time, which can differ from the
    // one the program was compiled against.
    QVERIFY2(text.contains(QStringLiteral("Qt: ") + QLatin1String(qVersion())), qPrintable(text));
    // TCL_VERSION holds only the major and minor number. The "." after it requires that the box
    // goes on to name a patch level.
    QVERIFY2(text.contains(QStringLiteral("Tcl: ") + QLatin1String(TCL_VERSION) + QLatin1Char('.')), qPrintable(text));
    box->close();
}

// What --lang fr installs: the window's own texts, the status bar and Qt's
// texts (the console's context menu) read French.
void TST_VKT_HOST::french_texts()
{
    write_file(path("tasks.xml"), tasks("fr", "<dialog id=\"d\"><title>D</title><tcl>d</tcl></dialog>\n"));
    // The window from init() was built with the English texts. It is put down first, so that the
    // new window is built after the translations are installed.
    m_window.reset();
    VKT_HOST_TRANSLATIONS translations;
    const QList<VKT_HOST_TRANSLATIONS::NOTE> notes = translations.install(QStringLiteral("fr"));
    // Each note tells of one translation and whether it was found. The exact number is checked
    // first, since the loop below would pass on an empty list.
    QCOMPARE(notes.size(), 4);
    for (const VKT_HOST_TRANSLATIONS::NOTE& note : notes) {
        QVERIFY2(note.found, qPrintable(note.text));
    }
    m_window = std::make_unique<VKT_HOST_WINDOW>(s_module);
    m_window->console()->set_echo_to_stdout(false);
    load({path("tasks.xml")});

    const QList<QAction*> menus = m_window->menuBar()->actions();
    QCOMPARE(menus.size(), 2);
    QCOMPARE(menus.at(0)->text(), QStringLiteral("&Fichier"));
    QCOMPARE(menus.at(1)->text(), QStringLiteral("&Aide"));
    QCOMPARE(m_window->open_action()->text(), QStringLiteral("&Ouvrir..."));
    QCOMPARE(m_window->tree()->headerItem()->text(0), QStringLiteral("Sous-système / boîte de dialogue"));
    // There is one dialog, one subsystem and one file, so the line also checks the French singular
    // forms.
    QCOMPARE(m_window->statusBar()->currentMessage(),
             QStringLiteral("1 boîte de dialogue dans 1 sous-système, depuis 1 fichier de tâches"));
    QCOMPARE(accessible_name(m_window->console()->input_line()), QStringLiteral("Saisie de la console"));
    QStringList entries;
    {
        // createStandardContextMenu() hands the menu over to the caller. The pointer deletes it at
        // the end of this block, before the window goes.
        const std::unique_ptr<QMenu> menu(m_window->console()->output_view()->createStandardContextMenu());
        for (QAction* action : menu->actions()) {
            // The text of an action may carry its shortcut after a tab character; only the part
            // before the tab is the label.
            entries.append(action->text().section(QLatin1Char('\t'), 0, 0));
        }
    }
    QVERIFY2(entries.contains(QStringLiteral("Cop&ier")), qPrintable(entries.join(QLatin1Char('|'))));
    // Looked up directly by its context, since no window that shows this text is opened here.
    QCOMPARE(QCoreApplication::translate("LOM_STEV", "Choose Names"), QStringLiteral("Choisir des noms"));
    // `translations` is local and ends with this function, while cleanup() would drop the window
    // only later. Resetting it here destroys the window while the translations still exist.
    m_window.reset();
}

// Item commands that never return are stopped by the time limit: while the
// dialogs are registered (the registration finishes and the tasks' Tcl
// file, which takes longer than the limit, is not cut short) and on a
// keystroke in a linked field, whose next keystroke runs the command again.
// Each stop is reported with the combo box, its dialog and the command.
void TST_VKT_HOST::runaway_item_commands_are_stopped_and_reported()
{
    // In milliseconds. The default of the suite, which cleanup() restores, is 5000; the small
    // value keeps the commands that have to run into the limit short.
    const int limit = 300;
    wexl_set_quiet_post_time_limit(limit);
    // The file defines a command that never returns and one that loops for the pattern "lo" alone.
    // It then keeps itself busy for twice the limit, 600 ms, before it sets ::host_test_sourced:
    // if the limit applied to the sourcing as well, that variable would not be set.
    write_file(path("procs.tcl"),
               "proc ::host_test_forever {} { while 1 {} }\n"
               "proc ::host_test_colours {pattern} {\n"
               "    if {$pattern eq {lo}} { while 1 {} }\n"
               "    return [lsearch -all -inline -glob {red green grey blue} $pattern*]\n"
               "}\n"
               "set ::host_test_end [expr {[clock milliseconds] + 2 * " + QByteArray::number(limit) + "}]\n"
               "while {[clock milliseconds] < $::host_test_end} {}\n"
               "set ::host_test_sourced yes\n");
    write_file(path("tasks.xml"),
               tasks("limits",
                     "<dialog id=\"stuck\"><title>Stuck</title>"
                     "<combobox cmd=\"::host_test_forever\">Branch</combobox><tcl>use %1</tcl></dialog>\n"
                     "<dialog id=\"paint\"><title>Paint</title><field>Pattern</field>"
                     "<combobox cmd=\"::host_test_colours {%1}\" linked_field=\"Pattern\">Colour</combobox>"
                     "<tcl>paint %1 %2</tcl></dialog>\n",
                     "procs.tcl"));
    QElapsedTimer clock;
    clock.start();
    load({path("tasks.xml")});
    // Allows 600 ms for the Tcl file, 300 ms for the one command that is stopped, and 3000 ms for
    // a slow machine, 3900 ms in all. Without the limit the load would not end.
    QVERIFY2(clock.elapsed() < 2 * limit + limit + 3000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(m_window->tasks()->dialog_count(), 2);
    QCOMPARE(QString::fromUtf8(Tcl_GetVar(wexl_get_interpreter(), "::host_test_sourced", TCL_GLOBAL_ONLY)),
             QStringLiteral("yes"));
    // During registration the combo box is known by its caption. The limit of 300 ms is written in
    // seconds, as 0.3.
    QVERIFY2(output().contains(QStringLiteral("error: the command of the combo box \"Branch\" of the dialog "
                                              "\"Stuck\" (limits/stuck) ran longer than 0.3 s and was stopped (time limit exceeded): "
                                              "::host_test_forever")),
             qPrintable(output()));

    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("vkt_open_dialog -subsystem limits -name paint")), TCL_OK);
    QWidget* dialog = m_window->tasks()->dialog_widget(QStringLiteral("limits"), QStringLiteral("paint"));
    QVERIFY(dialog != nullptr);
    auto* combo = dialog->findChild<QComboBox*>();
    QVERIFY(combo != nullptr);
    // With an empty field the pattern becomes "*", which matches all four colours.
    QCOMPARE(combo->count(), 4);
    QLineEdit* line = field_line(dialog);
    QVERIFY(line != nullptr);
    // No colour begins with "l", so the list becomes empty in the ordinary way; this run ends by
    // itself. The next key makes the pattern "lo", which loops.
    QTest::keyClick(line, Qt::Key_L);
    QCOMPARE(combo->count(), 0);

    clock.restart();
    QTest::keyClick(line, Qt::Key_O);
    // One stopped run takes the limit of 300 ms; the other 3000 ms are room for a slow machine.
    QVERIFY2(clock.elapsed() < limit + 3000, qPrintable(QString::number(clock.elapsed())));
    // On a keystroke the report names the dialog but speaks of "a combo box", without its caption.
    // The command is shown with the field's text filled in, as {lo}.
    QVERIFY2(output().endsWith(QStringLiteral("error: the command of a combo box of the dialog \"Paint\" "
                                              "(limits/paint) ran longer than 0.3 s and was stopped (time limit exceeded): "
                                              "::host_test_colours {lo}")),
             qPrintable(output()));

    // The next keystroke runs the command again, in its usual time.
    clock.restart();
    // The four keys make the patterns "l", the empty one, "g" and "gr", none of which loops.
    // Together they must take less than a single limit, so none of these runs can have been
    // stopped by it.
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClicks(line, QStringLiteral("gr"));
    QVERIFY2(clock.elapsed() < limit, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(1), QStringLiteral("grey"));
}

void TST_VKT_HOST::tree_opens_dialog_reset_data()
{
    // Chooses how the row is activated; what follows is the same for both ways.
    QTest::addColumn<bool>("double_click");
    QTest::newRow("Enter") << false;
    QTest::newRow("double-click") << true;
}

// The tree opens the dialog of the current item with its defaults, also
// when the dialog was edited and hidden before.
void TST_VKT_HOST::tree_opens_dialog_reset()
{
    QFETCH(bool, double_click);
    write_file(path("tasks.xml"), tasks("tree", "<dialog id=\"first\"><title>First</title>"
                                                "<field default=\"the default\">Name</field><tcl>say %1</tcl></dialog>\n"
                                                "<dialog id=\"second\"><title>Second</title></dialog>\n"));
    load({path("tasks.xml")});
    m_window->show();
    // The rectangle of a row and the mouse events need a window that is laid out and on the
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    QTreeWidget* tree = m_window->tree();
    QCOMPARE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* subsystem = tree->topLevelItem(0);
    QCOMPARE(subsystem->text(0), QStringLiteral("tree"));
    QCOMPARE(subsystem->childCount(), 2);
    QCOMPARE(subsystem->child(1)->text(1), QStringLiteral("Second"));
    QTreeWidgetItem* item = subsystem->child(0);
    // After a load the first dialog is the current row, not its subsystem, so Enter opens it
    // without moving in the tree first.
    QCOMPARE(tree->currentItem(), item);

    QWidget* dialog = m_window->tasks()->dialog_widget(QStringLiteral("tree"), QStringLiteral("first"));
    QVERIFY(dialog != nullptr);
    // Opens the dialog with a value other than its default. The preview, the cancel and the hidden
    // state below make sure that there is an edited dialog for the tree to reset.
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("vkt_open_dialog -s tree -n first -p {{Name=edited}}")), TCL_OK);
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("::vkt_host::preview")), TCL_OK);
    QVERIFY(output().endsWith(QStringLiteral("=> say edited")));
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("::vkt_host::cancel")), TCL_OK);
    QVERIFY(!dialog->isVisible());

    if (double_click) {
        const QRect rect = tree->visualItemRect(item);
        // A single click may select the row but must not open the dialog; the check between the
        // two mouse events keeps the double click from getting the credit wrongly.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QVERIFY(!dialog->isVisible());
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    } else {
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Return);
    }
    QVERIFY(dialog->isVisible());
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("::vkt_host::preview")), TCL_OK);
    // "the default" and not "edited" shows that opening from the tree resets the fields, although
    // the same dialog object held another value before.
    QVERIFY(output().endsWith(QStringLiteral("=> say the default")));

    // The subsystem line opens nothing.
    dialog->hide();
    tree->setCurrentItem(subsystem);
    QTest::keyClick(tree, Qt::Key_Return);
    QVERIFY(!dialog->isVisible());
}

void TST_VKT_HOST::reload_shortcut_registers_edited_definitions()
{
    write_file(path("tasks.xml"), tasks("reload", "<dialog id=\"d\"><title>Before</title><tcl>before</tcl></dialog>\n"));
    load({path("tasks.xml")});
    QCOMPARE(m_window->tree()->topLevelItem(0)->child(0)->text(1), QStringLiteral("Before"));
    // A QPointer becomes null when its object is deleted, which lets the test see that the
    // replaced dialog is gone without touching freed memory.
    QPointer<QWidget> old_dialog = m_window->tasks()->dialog_widget(QStringLiteral("reload"), QStringLiteral("d"));
    QVERIFY(old_dialog != nullptr);

    // The same id with a new title and a new command, and a dialog more, so the reload has to
    // replace one and add one.
    write_file(path("tasks.xml"), tasks("reload", "<dialog id=\"d\"><title>After</title><tcl>after</tcl></dialog>\n"
                                                  "<dialog id=\"e\"><title>New</title></dialog>\n"));
    m_window->show();
    m_window->activateWindow();
    // Qt delivers a shortcut only in the active window, so the key below would be lost without
    // this wait.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Sent to the tree, not to the action, so the shortcut is tested from where the focus may be.
    QTest::keyClick(m_window->tree(), Qt::Key_R, Qt::ControlModifier);

    QTreeWidgetItem* subsystem = m_window->tree()->topLevelItem(0);
    QCOMPARE(subsystem->childCount(), 2);
    QCOMPARE(subsystem->child(0)->text(1), QStringLiteral("After"));
    QCOMPARE(subsystem->child(1)->text(0), QStringLiteral("e"));
    QCOMPARE(m_window->reload_action()->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));

    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("vkt_open_dialog -s reload -n d")), TCL_OK);
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("::vkt_host::preview")), TCL_OK);
    QVERIFY(output().endsWith(QStringLiteral("=> after")));
    // The replaced window, hidden, is deleted.
    QTRY_VERIFY(old_dialog == nullptr);
    // Two windows, for "d" and "e". A third would be the old "d" left behind.
    QCOMPARE(dialog_windows(m_window.get()), 2);
}

void TST_VKT_HOST::bad_tasks_file_keeps_earlier_dialogs_data()
{
    QTest::addColumn<QByteArray>("content");  // empty: the file is missing
    // The part of the message that follows the file's name, with the line and, where the checker
    // knows it, the column.
    QTest::addColumn<QString>("message");  // after "FILE"

    QTest::newRow("mismatched end tag")
        << QByteArray("<tasks>\n<subsystem name=\"bad_file\">\n</subsystem>\n</task>\n")
        << ":4:1: </task> does not close <tasks>, which is open since line 1; did you mean \"</tasks>\"? "
           "[not-well-formed]";
    QTest::newRow("bad attribute")
        << QByteArray("<tasks>\n<subsystem name=bad_file>\n</subsystem>\n</tasks>\n")
        << ":2:1: an attribute is malformed: write name=\"value\", each name once [not-well-formed]";
    // The content is blank but not empty. An empty content would make the test delete the file
    // instead, as the last row does.
    QTest::newRow("no root") << QByteArray("   \n") << ":1:1: the file holds no element [not-well-formed]";
    QTest::newRow("wrong root") << QByteArray("\n<dialogs/>\n") << ":2: the root element is <dialogs>; a tasks file holds <tasks>";
    QTest::newRow("missing file") << QByteArray() << ": cannot read the tasks file: No such file or directory";
}

// A tasks file that does not parse is reported with its name, the line and
// the checker's message, never the parser's own; what it registered before
// stays registered.
void TST_VKT_HOST::bad_tasks_file_keeps_earlier_dialogs()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);

    const QString file = path("tasks.xml");
    // Registers a good version first, so that there is something to keep when the same file goes
    // bad.
    write_file(file, tasks("bad_file", "<dialog id=\"kept\"><title>Kept</title><tcl>kept</tcl></dialog>\n"));
    write_file(path("other.xml"), tasks("other_file", "<dialog id=\"other\"><tcl>other</tcl></dialog>\n"));
    load({file, path("other.xml")});
    QCOMPARE(m_window->tasks()->dialog_count(), 2);

    if (content.isEmpty()) {
        QVERIFY(QFile::remove(file));
    } else {
        write_file(file, content);
    }
    // load() returns the number of problems. The bad file counts as one, and the good file beside
    // it adds none.
    QCOMPARE(m_window->tasks()->load(), 1);

    QVERIFY2(output().contains(QStringLiteral("error: ") + file + message), qPrintable(output()));
    // Both subsystems remain: the one of the good file and the one that the bad file registered
    // before. The title, and the dialog that still opens, show that the old registration is usable
    // and not just listed.
    QCOMPARE(m_window->tree()->topLevelItemCount(), 2);
    QCOMPARE(m_window->tree()->topLevelItem(0)->child(0)->text(1), QStringLiteral("Kept"));
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("vkt_open_dialog -s bad_file -n kept")), TCL_OK);
    QVERIFY(m_window->tasks()->dialog_widget(QStringLiteral("bad_file"), QStringLiteral("kept"))->isVisible());
}

void TST_VKT_HOST::sourcing_error_names_file_and_line_data()
{
    QTest::addColumn<QByteArray>("script");  // procs.tcl; it may source inner.tcl
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");  // after "FILE"

    // The unknown command stands on the third line of procs.tcl, and the message must give that
    // line of the file.
    QTest::newRow("in the sourced file") << QByteArray("proc p {} {}\nset x 1\nno_such_command 3\n") << "procs.tcl"
                                         << ":3: invalid command name \"no_such_command\"";
    QTest::newRow("in a file that it sources")
        << QByteArray("set x 1\nsource [file join [file dirname [info script]] inner.tcl]\n") << "inner.tcl"
        << ":2: can't read \"y\": no such variable";
}

// An error in the Tcl file of a tasks file names the file and the line where
// it happened.
void TST_VKT_HOST::sourcing_error_names_file_and_line()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, file);
    QFETCH(QString, message);

    // Written for both rows, though only the second sources it. Its second line reads a variable
    // that has no value.
    write_file(path("inner.tcl"), "set z 1\nset x $y\n");
    write_file(path("procs.tcl"), script);
    write_file(path("tasks.xml"), tasks("sourced", "<dialog id=\"d\"><tcl>run</tcl></dialog>\n", "procs.tcl"));
    load({path("tasks.xml")});
    // The host reports the absolute path, so the expected path is made absolute as well. The test
    // compares everything up to the end of Tcl's own message.
    QVERIFY2(output().contains(QStringLiteral("error: ") + QFileInfo(path(file.toLatin1().constData())).absoluteFilePath() + message),
             qPrintable(output()));
}

void TST_VKT_HOST::refused_dialog_is_left_out_data()
{
    QTest::addColumn<QByteArray>("bad_dialog");
    QTest::addColumn<QString>("diagnostic");  // after "error: FILE:4:"

    // The column is that of the second check box: the dialog's start tag takes 17 characters and
    // the first check box 22, so the second begins at column 40.
    QTest::newRow("two check boxes with one name")
        << QByteArray("<dialog id=\"bad\"><checkbox>A</checkbox><checkbox>A</checkbox></dialog>")
        << "40: the check box \"A\" has the name of the check box at line 4: the module refuses the dialog "
           "[duplicate-name]";
    QTest::newRow("a field named like a check box")
        << QByteArray("<dialog id=\"bad\"><checkbox>A</checkbox><field>A</field></dialog>")
        << "40: the field \"A\" has the name of the check box at line 4: the module refuses the dialog "
           "[duplicate-name]";
    // Here the column is that of the attribute, not of the element: the combo box begins at column
    // 18, and linked_field stands 21 characters further on, at 39.
    QTest::newRow("linked_field names no field")
        << QByteArray("<dialog id=\"bad\"><combobox cmd=\"list\" linked_field=\"None\">C</combobox></dialog>")
        << "39: linked_field=\"None\" names no field (no field stands before it): the module refuses the dialog "
           "[linked-field]";
    // The field exists, but after the combo box. A linked field has to stand before the combo box
    // that names it, so order alone makes this definition invalid.
    QTest::newRow("linked_field names a later field")
        << QByteArray("<dialog id=\"bad\"><combobox cmd=\"list\" linked_field=\"F\">C</combobox><field>F</field></dialog>")
        << "39: linked_field=\"F\" names the field at line 4, which stands after it (no field stands before it): "
           "the module refuses the dialog [linked-field]";
}

// A dialog that the module would refuse is reported with the checker's
// diagnostic, with file and line, and left out: the module is never asked
// to build it (no internal error), and the other dialogs of its subsystem
// register, replacing the subsystem's earlier ones.
void TST_VKT_HOST::refused_dialog_is_left_out()
{
    QFETCH(QByteArray, bad_dialog);
    QFETCH(QString, diagnostic);

    const QString file = path("tasks.xml");
    // An earlier, good state with the dialogs "first" and "second", so the test can see that the
    // reload replaces it although one dialog of the new content is left out.
    write_file(file, tasks("defs", "<dialog id=\"first\"><title>First</title><tcl>first</tcl></dialog>\n"
                                   "<dialog id=\"second\"><title>Second</title><tcl>second</tcl></dialog>\n"));
    load({file});

    // The bad dialog stands on line 4, between two good ones.
    write_file(file, "<tasks>\n<subsystem name=\"defs\">\n<dialog id=\"first\"><title>Changed</title><tcl>changed</tcl>"
                     "</dialog>\n" +
                         bad_dialog + "\n<dialog id=\"third\"><tcl>third</tcl></dialog>\n</subsystem>\n"
                         "<subsystem name=\"defs_other\"><dialog id=\"fine\"><tcl>fine</tcl></dialog></subsystem>\n</tasks>\n");
    // The refused dialog counts as one problem although two error lines are written for it, the
    // diagnostic and the note that it is left out.
    QCOMPARE(m_window->tasks()->load(), 1);

    QVERIFY2(output().contains(QStringLiteral("error: %1:4:%2").arg(file, diagnostic)), qPrintable(output()));
    QVERIFY2(output().contains(QStringLiteral("error: %1:4: the dialog \"bad\" is left out; the other dialogs of the "
                                              "subsystem \"defs\" are registered")
                                   .arg(file)),
             qPrintable(output()));
    // An internal error would mean that the module had been given the refused definition after
    // all.
    QVERIFY2(!output().contains(QStringLiteral("Internal error")), qPrintable(output()));

    const QList<VKT_HOST_TASKS::SUBSYSTEM>& subsystems = m_window->tasks()->subsystems();
    QCOMPARE(subsystems.size(), 2);
    QCOMPARE(subsystems.at(0).name, QStringLiteral("defs"));
    // Of the new content "first" and "third" remain. "second" is gone with the old state and "bad"
    // was not registered.
    QCOMPARE(subsystems.at(0).dialogs.size(), 2);
    QCOMPARE(subsystems.at(0).dialogs.at(0).title, QStringLiteral("Changed"));
    QCOMPARE(subsystems.at(0).dialogs.at(1).id, QStringLiteral("third"));
    QCOMPARE(subsystems.at(0).dialogs.at(1).line, 5);
    QCOMPARE(subsystems.at(1).name, QStringLiteral("defs_other"));
    // The windows are those of "first", "third" and "fine". The replaced ones are deleted later by
    // the event loop, so the test waits until the number is right.
    QTRY_COMPARE(dialog_windows(m_window.get()), 3);

    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("vkt_open_dialog -s defs -n third")), TCL_OK);
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("::vkt_host::ok")), TCL_OK);
    // The emitted command fails, so the dialog opens again (a note follows).
    QVERIFY2(output().contains(QStringLiteral("% third\nerror: invalid command name \"third\"\n")), qPrintable(output()));
    // The failed command has opened "third" again; it is hidden so that no open dialog is left for
    // the next steps.
    m_window->tasks()->current_dialog()->hide();
    // Opening an id that is not registered is no Tcl error, so the command returns TCL_OK. That
    // nothing opened shows in the helper after it, which finds no dialog.
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("vkt_open_dialog -s defs -n bad")), TCL_OK);
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("::vkt_host::ok")), TCL_ERROR);
    QVERIFY(output().endsWith(QStringLiteral("error: no dialog is open")));
}

void TST_VKT_HOST::diagnostics_in_console_and_log_data()
{
    QTest::addColumn<QByteArray>("dialogs");  // the subsystem's content, from line 3
    QTest::addColumn<QStringList>("lines");  // FILE stands for the file
    // The number of errors that the load reports; the rows with warnings and notes alone expect 0.
    QTest::addColumn<int>("problems");

    QTest::newRow("a misspelt element is a warning with the name meant")
        << QByteArray("<dialog id=\"d\">\n<feild value=\"-f\">File</feild>\n<tcl>show %1</tcl>\n</dialog>\n")
        << QStringList{"warning: FILE:4:1: unknown element <feild> in <dialog>: it is ignored; did you mean "
                       "\"field\"? [unknown-element]",
                       "warning: FILE:5:11: %1 fills nothing, no component contributes: it stays in the command as written "
                       "[marker-beyond]"}
        << 0;
    // "True" is not "true", so the flag is off. The column, 16, is that of the attribute inside
    // the start tag.
    QTest::newRow("a flag that reads as on")
        << QByteArray("<dialog id=\"d\" pushpin=\"True\"><tcl>go</tcl></dialog>\n")
        << QStringList{"warning: FILE:3:16: pushpin=\"True\" is off: only exactly true turns it on; did you mean \"true\"? "
                       "[flag-not-true]"}
        << 0;
    QTest::newRow("a note stays a note")
        << QByteArray("<dialog id=\"d\"><field quotes=\"true\" braces=\"true\">F</field><tcl>go %1</tcl></dialog>\n")
        << QStringList{"# FILE:3:37: both quotes and braces are true: the text is written in double quotes "
                       "[quotes-and-braces]"}
        << 0;
    // The first field takes the columns 16 to 31, so the second begins at 32. The note about the
    // first place comes before the error and does not count as a problem.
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
void TST_VKT_HOST::diagnostics_in_console_and_log()
{
    QFETCH(QByteArray, dialogs);
    QFETCH(QStringList, lines);
    QFETCH(int, problems);

    const QString file = path("tasks.xml");
    QString error;
    // The log is set before the load, because it has to receive the lines that the load writes.
    QVERIFY2(m_window->console()->set_log_file(path("host.log"), &error), qPrintable(error));
    write_file(file, tasks("checked", dialogs));
    load({file});
    QCOMPARE(m_window->tasks()->problems(), problems);

    QFile log(path("host.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QStringList logged = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
    const QStringList shown = output().split(QLatin1Char('\n'));
    // Starting at -1 makes one comparison do two jobs: a line that is absent has the index -1 and
    // fails at once, and a line that is there has to come after the one before it. For the log the
    // order is not checked.
    int previous = -1;
    // `line` is a copy, so filling in the file's name does not change the list of the row.
    for (QString line : lines) {
        line.replace(QStringLiteral("FILE"), file);
        const int at = shown.indexOf(line);
        QVERIFY2(at > previous, qPrintable(line + QStringLiteral("\nnot after the line before in:\n") + output()));
        previous = at;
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
        return QColor();
    };
    // append() puts the prefix of the kind before the text, so "an error" appears as "error: an
    // error". The searches below give prefix and text, which keeps them from finding a line that
    // the checker wrote.
    m_window->console()->append(VKT_HOST_CONSOLE::LINE_ERROR, QStringLiteral("an error"));
    m_window->console()->append(VKT_HOST_CONSOLE::LINE_INFO, QStringLiteral("a note"));
    m_window->console()->append(VKT_HOST_CONSOLE::LINE_WARNING, QStringLiteral("a warning"));
    const QColor warning = colour_of(QStringLiteral("warning: a warning"));
    // Without this check a line that was not found would give an invalid colour, which differs
    // from the other two, and the comparisons would pass for the wrong reason.
    QVERIFY(warning.isValid());
    QVERIFY(warning != colour_of(QStringLiteral("error: an error")));
    QVERIFY(warning != colour_of(QStringLiteral("# a note")));
}

// The module's warnings, which it writes to its logging category, reach the
// console and the log, with the dialog and the combo box as far as the
// application can tell them: while the dialogs are registered and on a
// keystroke in a linked field.
void TST_VKT_HOST::module_warnings_name_dialog_and_combo_box()
{
    QString error;
    QVERIFY2(m_window->console()->set_log_file(path("host.log"), &error), qPrintable(error));
    // In Tcl the result is the text "{unbalanced". Its opening brace is not closed, so it cannot
    // be read as a list, and the module has to warn.
    write_file(path("procs.tcl"), "proc ::host_test_no_list {args} { return \"\\{unbalanced\" }\n");
    write_file(path("tasks.xml"),
               tasks("warned",
                     "<dialog id=\"fixed\"><title>Fixed</title><combobox cmd=\"::host_test_no_list\">Branch</combobox>"
                     "<tcl>use %1</tcl></dialog>\n"
                     "<dialog id=\"linked\"><title>Linked</title><field>Pattern</field>"
                     "<combobox cmd=\"::host_test_no_list {%1}\" linked_field=\"Pattern\">Colour</combobox>"
                     "<tcl>paint %1 %2</tcl></dialog>\n",
                     "procs.tcl"));
    load({path("tasks.xml")});
    // This combo box has no linked field, so its command runs while the dialogs are registered and
    // its caption "Branch" is known. The text stops after the colon, since Tcl's own explanation
    // follows.
    const QString fixed = QStringLiteral("warning: the combo box \"Branch\" of the dialog \"Fixed\" (warned/fixed): the result of "
                                         "::host_test_no_list is not a Tcl list: ");
    QVERIFY2(output().contains(fixed), qPrintable(output()));

    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("vkt_open_dialog -s warned -n linked")), TCL_OK);
    // The letter typed into "Pattern" runs the command of the linked combo box, with {x} in place
    // of {%1}.
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("::vkt_host::type Pattern: x")), TCL_OK);
    // On a keystroke the warning names the dialog but not the caption, hence "a combo box".
    const QString linked = QStringLiteral("warning: a combo box of the dialog \"Linked\" (warned/linked): the result of "
                                          "::host_test_no_list {x} is not a Tcl list: ");
    QVERIFY2(output().contains(linked), qPrintable(output()));

    // A warning that names its dialog itself goes as the module wrote it.
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("vkt_open_dialog -s warned -n linked -p {Pattern}")), TCL_OK);
    // The preset has no "=", so it is skipped with a warning and the dialog still opens: the
    // command above returns TCL_OK.
    const QString preset = QStringLiteral("warning: skipped preset \"Pattern\" of dialog \"linked\" in subsystem "
                                          "\"warned\": not of the form name=value");
    QVERIFY2(output().contains(preset), qPrintable(output()));

    QFile log(path("host.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    QVERIFY(logged.contains(fixed));
    QVERIFY(logged.contains(linked));
}

void TST_VKT_HOST::script_helpers_data()
{
    QTest::addColumn<QString>("open");  // the dialog opened first; empty: none
    QTest::addColumn<QStringList>("commands");  // all but the last must succeed
    QTest::addColumn<int>("code");  // of the last
    QTest::addColumn<QString>("result");  // of the last
    // The command that the dialog would emit, read with ::vkt_host::preview after the commands
    // have run.
    QTest::addColumn<QString>("preview");  // afterwards; empty: not looked at

    // The form's template is "run %1 %2 %3 %4 %5", for Name, Force, Format, Pattern and Colour. An
    // empty field and an unchecked box add nothing, so the untouched form gives "run -format csv
    // -colour red": both combo boxes stand on their first item.
    const QString form = QStringLiteral("form");
    QTest::newRow("choose an item") << form << QStringList{"::vkt_host::choose Format: text"} << TCL_OK << ""
                                    << "run -format text -colour red";
    // The failed choice must leave the combo box as it was, so the preview still shows csv. The
    // message lists the items that could be chosen.
    QTest::newRow("choose an item that is not there")
        << form << QStringList{"::vkt_host::choose Format: xml"} << TCL_ERROR << "bad item \"xml\": must be csv or text"
        << "run -format csv -colour red";
    QTest::newRow("choose in a field") << form << QStringList{"::vkt_host::choose Name: a"} << TCL_ERROR
                                       << "no combo box \"Name:\" in the dialog" << "";
    // "z" matches no colour and empties the linked combo box, for which the message has a wording
    // of its own, without a list of items.
    QTest::newRow("choose in an empty combo box")
        << form << QStringList{"::vkt_host::type Pattern: z", "::vkt_host::choose Colour: red"} << TCL_ERROR
        << "bad item \"red\": the combo box \"Colour:\" has no items" << "";
    // The braces are Tcl's and make one argument of the two words. The field has neither quotes
    // nor braces in its definition, so the command shows a b bare.
    QTest::newRow("type into a field") << form << QStringList{"::vkt_host::type Name: {a b}"} << TCL_OK << ""
                                       << "run -name a b -format csv -colour red";
    QTest::newRow("type replaces the text")
        << form << QStringList{"::vkt_host::type Name: first", "::vkt_host::type Name: second"} << TCL_OK << ""
        << "run -name second -format csv -colour red";
    // Typing starts by emptying the field, so an empty text is a way to clear it, and the field
    // then adds nothing to the command.
    QTest::newRow("type nothing empties the field")
        << form << QStringList{"::vkt_host::type Name: first", "::vkt_host::type Name: {}"} << TCL_OK << ""
        << "run -format csv -colour red";
    // Emptying the field is one change, each key another.
    QTest::newRow("type runs the linked command key by key")
        << form << QStringList{"::vkt_host::type Pattern: gr", "set ::host_test::runs 0",
                               "::vkt_host::type Pattern: gre", "list $::host_test::runs [::vkt_host::items Colour:]"}
        << TCL_OK << "4 {green grey}" << "run -format csv -pattern gre -colour green";
    QTest::newRow("type into a check box") << form << QStringList{"::vkt_host::type Force x"} << TCL_ERROR
                                           << "no field \"Force\" in the dialog" << "";
    // The helper returns the state of the box after the call, 1 or 0. Without a second argument it
    // checks the box and does not toggle it, as the next row shows.
    QTest::newRow("check a check box") << form << QStringList{"::vkt_host::check Force"} << TCL_OK << "1"
                                       << "run -force -format csv -colour red";
    QTest::newRow("check twice stays checked")
        << form << QStringList{"::vkt_host::check Force", "::vkt_host::check Force yes"} << TCL_OK << "1"
        << "run -force -format csv -colour red";
    QTest::newRow("uncheck") << form << QStringList{"::vkt_host::check Force", "::vkt_host::check Force false"}
                             << TCL_OK << "0" << "run -format csv -colour red";
    // The word is read by Tcl's own rule for booleans, which gives the message. The box stays
    // unchecked, so the preview has no -force.
    QTest::newRow("check with a word that is no boolean")
        << form << QStringList{"::vkt_host::check Force maybe"} << TCL_ERROR << "expected boolean value but got \"maybe\""
        << "run -format csv -colour red";
    QTest::newRow("check a field") << form << QStringList{"::vkt_host::check Name:"} << TCL_ERROR
                                   << "no check box \"Name:\" in the dialog" << "";
    // The OK button is found by its text just as a check box is, but it must not pass for one.
    QTest::newRow("check the OK button") << form << QStringList{"::vkt_host::check OK"} << TCL_ERROR
                                         << "no check box \"OK\" in the dialog" << "";
    // Unlike check, pin without an argument toggles: from off to 1 here, and back to 0 in the next
    // row.
    QTest::newRow("the pin starts off and toggles") << form << QStringList{"::vkt_host::pin"} << TCL_OK << "1" << "";
    QTest::newRow("toggled twice") << form << QStringList{"::vkt_host::pin", "::vkt_host::pin"} << TCL_OK << "0" << "";
    QTest::newRow("set the pin") << form << QStringList{"::vkt_host::pin true", "::vkt_host::pin on"} << TCL_OK << "1"
                                 << "";
    // The preview after OK is the proof that the dialog is still open; without the pin the helper
    // would find no dialog.
    QTest::newRow("a pinned dialog stays open after OK")
        << form << QStringList{"::vkt_host::pin 1", "::vkt_host::ok"} << TCL_OK << "" << "run -format csv -colour red";
    QTest::newRow("a dialog without a pin") << "plain" << QStringList{"::vkt_host::pin"} << TCL_ERROR
                                            << "the dialog has no pin" << "";
    QTest::newRow("wrong # args") << form << QStringList{"::vkt_host::choose Format:"} << TCL_ERROR
                                  << "wrong # args: should be \"::vkt_host::choose caption item\"" << "";
    // No dialog is open and the number of arguments is wrong. The usage is what has to be
    // reported, so the helper looks at its arguments before it looks for the dialog.
    QTest::newRow("wrong # args before no dialog") << "" << QStringList{"::vkt_host::pin a b"} << TCL_ERROR
                                                   << "wrong # args: should be \"::vkt_host::pin ?boolean?\"" << "";
    // Each call is complete and would be right with the form open, so the lack of a dialog is the
    // one thing left to report.
    for (const char* helper : {"choose Format: csv", "type Name: a", "check Force", "pin"}) {
        QTest::newRow(qPrintable(QStringLiteral("no dialog: ") + QLatin1String(helper)))
            << "" << QStringList{QStringLiteral("::vkt_host::") + QLatin1String(helper)} << TCL_ERROR
            << "no dialog is open" << "";
    }
}

// The helpers that authors' scripts use act on the current dialog as a
// person would, each with Tcl's result or a clear error.
void TST_VKT_HOST::script_helpers()
{
    QFETCH(QString, open);
    QFETCH(QStringList, commands);
    QFETCH(int, code);
    QFETCH(QString, result);
    QFETCH(QString, preview);

    // matches counts its calls in runs, which one row resets to 0 before it types "gre" over "gr":
    // emptying the field is one run and the three letters are three more, 4 in all.
    write_file(path("procs.tcl"),
               "namespace eval ::host_test { variable runs 0 }\n"
               "proc ::host_test::matches {pattern} {\n"
               "    incr ::host_test::runs\n"
               "    return [lsearch -all -inline -glob {red green grey blue} $pattern*]\n"
               "}\n"
               "proc run {args} { return ran }\n");
    // "form" has a pin and components of each kind, with two combo boxes, one of them linked.
    // "plain" has no pin, for the row that needs such a dialog.
    write_file(path("tasks.xml"),
               tasks("helpers",
                     "<dialog id=\"form\" pushpin=\"true\"><title>Form</title>"
                     "<field value=\"-name\">Name</field><checkbox value=\"-force\">Force</checkbox>"
                     "<combobox value=\"-format\" cmd=\"list csv text\">Format</combobox>"
                     "<field value=\"-pattern\">Pattern</field>"
                     "<combobox value=\"-colour\" cmd=\"::host_test::matches {%1}\" linked_field=\"Pattern\">Colour"
                     "</combobox><tcl>run %1 %2 %3 %4 %5</tcl></dialog>\n"
                     "<dialog id=\"plain\"><title>Plain</title><field>Name</field><tcl>run %1</tcl></dialog>\n",
                     "procs.tcl"));
    load({path("tasks.xml")});
    VKT_HOST_TCL* tcl = m_window->tcl();
    if (!open.isEmpty()) {
        QCOMPARE(tcl->run_command(QStringLiteral("vkt_open_dialog -s helpers -n ") + open), TCL_OK);
    }

    for (int i = 0; i < commands.size(); ++i) {
        // The commands before the last only prepare the state and must succeed; the row's code is
        // for the last one.
        const int expected = i + 1 < commands.size() ? TCL_OK : code;
        QCOMPARE(tcl->run_command(commands.at(i)), expected);
    }
    // Read before the preview below, which adds lines of its own to the console.
    const QString last = output().split(QLatin1Char('\n')).last();
    if (code != TCL_OK) {
        QCOMPARE(last, QStringLiteral("error: ") + result);
    } else if (!result.isEmpty()) {
        QCOMPARE(last, QStringLiteral("=> ") + result);
    } else {
        // An empty result writes no line, so the last one is the echo of the helper. After
        // ::vkt_host::ok it is the result of the emitted command instead, and run returns "ran".
        QVERIFY2(last.startsWith(QStringLiteral("% ")) || last == QStringLiteral("=> ran"), qPrintable(last));
    }
    if (!preview.isEmpty()) {
        QCOMPARE(tcl->run_command(QStringLiteral("::vkt_host::preview")), TCL_OK);
        QCOMPARE(output().split(QLatin1Char('\n')).last(), QStringLiteral("=> ") + preview);
    }
}

// vkt_open_dialog makes the dialog that it opens the current one, also one
// that is open already; one of an id that nothing registered leaves none
// current, so that the script's next OK presses nothing it did not mean.
void TST_VKT_HOST::open_dialog_sets_the_current_dialog()
{
    // The two commands write different values, so the console tells which dialog an OK has
    // reached.
    write_file(path("tasks.xml"), tasks("current", "<dialog id=\"a\"><title>A</title><tcl>set ::host_test_ok a</tcl></dialog>\n"
                                                   "<dialog id=\"b\"><title>B</title><tcl>set ::host_test_ok b</tcl></dialog>\n"));
    load({path("tasks.xml")});
    VKT_HOST_TASKS* tasks = m_window->tasks();
    QWidget* a = tasks->dialog_widget(QStringLiteral("current"), QStringLiteral("a"));
    QWidget* b = tasks->dialog_widget(QStringLiteral("current"), QStringLiteral("b"));
    VKT_HOST_TCL* tcl = m_window->tcl();

    QCOMPARE(tcl->run_command(QStringLiteral("vkt_open_dialog -s current -n a")), TCL_OK);
    QCOMPARE(tcl->run_command(QStringLiteral("vkt_open_dialog -s current -n b")), TCL_OK);
    // Both dialogs are open, and the one opened last is the current one.
    QCOMPARE(tasks->current_dialog(), b);
    // Open already: it is not shown again, but it is what the script means now.
    QCOMPARE(tcl->run_command(QStringLiteral("vkt_open_dialog -subsys current -na a -p {}")), TCL_OK);
    // "a" was visible all along, so the current dialog follows the command and not the order in
    // which windows appear.
    QCOMPARE(tasks->current_dialog(), a);
    // The usage opens nothing and changes nothing.
    QCOMPARE(tcl->run_command(QStringLiteral("vkt_open_dialog -s current -n b -h")), TCL_OK);
    QCOMPARE(tasks->current_dialog(), a);

    // The unknown id is no Tcl error, but it clears the current dialog. The OK that follows then
    // fails instead of pressing the button of "a" or "b", and both stay open.
    QCOMPARE(tcl->run_command(QStringLiteral("vkt_open_dialog -s current -n no_such_id")), TCL_OK);
    QCOMPARE(tasks->current_dialog(), nullptr);
    QCOMPARE(tcl->run_command(QStringLiteral("::vkt_host::ok")), TCL_ERROR);
    QVERIFY(output().endsWith(QStringLiteral("error: no dialog is open")));
    QVERIFY(a->isVisible());
    QVERIFY(b->isVisible());

    // A wrong call leaves the current dialog as it was.
    QCOMPARE(tcl->run_command(QStringLiteral("vkt_open_dialog -s current -n b")), TCL_OK);
    // The option is rejected before a dialog is looked for, so "b" remains current and the OK
    // below closes it.
    QCOMPARE(tcl->run_command(QStringLiteral("vkt_open_dialog -bogus 1")), TCL_ERROR);
    QCOMPARE(tcl->run_command(QStringLiteral("::vkt_host::ok")), TCL_OK);
    QVERIFY(!b->isVisible());
    QVERIFY(output().endsWith(QStringLiteral("% set ::host_test_ok b\n=> b")));
}

void TST_VKT_HOST::puts_lands_in_console_and_log_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("lines");  // after the command's own line

    QTest::newRow("one line") << "puts hello" << QStringList{"hello"};
    QTest::newRow("stdout named") << "puts stdout {a b}" << QStringList{"a b"};
    // The pieces without a line end are held back until the third puts ends the line, so the
    // console shows one line "xyz" and not three.
    QTest::newRow("a line in pieces") << "puts -nonewline x; puts -nonewline y; puts z" << QStringList{"xyz"};
    // The C++ text holds a backslash and an n, which Tcl turns into a line break inside the
    // quotes; one puts then gives two console lines.
    QTest::newRow("several lines") << "puts \"one\\ntwo\"" << QStringList{"one", "two"};
    // The bytes are the UTF-8 form of letters outside ASCII, so the row checks the way from Tcl's
    // channel to the console and into the log without loss.
    QTest::newRow("not ASCII") << QString::fromUtf8("puts \"gr\xc3\xbc\xc3\x9f \xe2\x82\xac\"")
                               << QStringList{QString::fromUtf8("gr\xc3\xbc\xc3\x9f \xe2\x82\xac")};
}

// What a script writes to standard output is a console line of its own,
// as it was written, and goes to the log with the other lines.
void TST_VKT_HOST::puts_lands_in_console_and_log()
{
    QFETCH(QString, command);
    QFETCH(QStringList, lines);

    QString error;
    QVERIFY2(m_window->console()->set_log_file(path("host.log"), &error), qPrintable(error));
    QCOMPARE(m_window->tcl()->run_command(command), TCL_OK);
    // The echo of the command, then the written lines without a prefix. puts has an empty result,
    // so no "=>" line follows.
    const QString expected = (QStringList{QStringLiteral("% ") + command} + lines).join(QLatin1Char('\n'));
    QVERIFY2(output().endsWith(expected), qPrintable(output()));
    QFile log(path("host.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The log was set just before the command, so it must hold these lines and nothing else, each
    // ended by a line break.
    QCOMPARE(QString::fromUtf8(log.readAll()), expected + QLatin1Char('\n'));
}

void TST_VKT_HOST::watch_reloads_on_change_data()
{
    QTest::addColumn<QString>("how");

    // Each name selects a branch of `change` in the test. The last row changes procs.tcl and
    // leaves the tasks file alone.
    QTest::newRow("written in place, three times quickly") << "in place";
    QTest::newRow("saved by rename") << "rename";
    QTest::newRow("the Tcl file changed") << "source";
}

// --watch registers the files again when one changes, however the editor
// saves it, and once for writes in quick succession; an open dialog opens
// again, newly built, where it stood. A second change is seen as well, so
// the watch survives a file that a rename replaced.
void TST_VKT_HOST::watch_reloads_on_change()
{
    QFETCH(QString, how);

    const QString file = path("tasks.xml");
    write_file(path("procs.tcl"), "set ::host_test_version 1\n");
    // The version goes into the title, which the task list shows, and into the field's default,
    // which the preview shows, so both can be checked after a reload.
    auto definition = [](int version) {
        return tasks("watched",
                     "<dialog id=\"d\" pushpin=\"true\"><title>Version " + QByteArray::number(version) +
                         "</title><field default=\"v" + QByteArray::number(version) + "\">F</field>"
                         "<tcl>say %1</tcl></dialog>\n",
                     "procs.tcl");
    };
    write_file(file, definition(1));
    load({file});
    VKT_HOST_TASKS* tasks = m_window->tasks();
    // The first function tells the watch which files to follow, the second does the reload. Both
    // use the window of this test; the watch is local and ends before cleanup() drops it.
    VKT_HOST_WATCH watch([tasks]() { return tasks->watched_files(); }, [this]() { m_window->reload(); });
    QSignalSpy reloads(&watch, &VKT_HOST_WATCH::reloading);
    QVERIFY(reloads.isValid());
    watch.start();
    // The Tcl file that the tasks file names is followed too, under its absolute path, though it
    // was not in the list given to load().
    QVERIFY(watch.watched_paths().contains(QFileInfo(path("procs.tcl")).absoluteFilePath()));

    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("vkt_open_dialog -s watched -n d -p {F=typed}")), TCL_OK);
    QPointer<QWidget> before = tasks->dialog_widget(QStringLiteral("watched"), QStringLiteral("d"));
    QVERIFY(before->isVisible());
    before->move(40, 50);
    // Read back after the move, because the window system may place the window a little
    // differently from what was asked.
    const QPoint position = before->pos();

    // Makes one change in the way of the row. In place, change(2) writes the versions 20, 21 and
    // 2, a tenth of the settling time apart; one reload must follow, and it must find version 2.
    auto change = [&](int version) {
        if (how == QLatin1String("in place")) {
            // The watcher sees each write; they come closer together than
            // the time the files must settle.
            write_file(file, definition(version * 10));
            // qWait keeps the event loop running, so the watch notices this write before the next
            // one comes.
            QTest::qWait(VKT_HOST_WATCH::k_settle_milliseconds / 10);
            write_file(file, definition(version * 10 + 1));
            QTest::qWait(VKT_HOST_WATCH::k_settle_milliseconds / 10);
            write_file(file, definition(version));
        } else if (how == QLatin1String("rename")) {
            write_file(path("tasks.xml.new"), definition(version));
            // The rename puts another file under the old name in one step. A watch tied to the old
            // file would see it vanish and miss later changes.
            QVERIFY(std::rename(qPrintable(path("tasks.xml.new")), qPrintable(file)) == 0);
        } else {
            write_file(path("procs.tcl"), "set ::host_test_version " + QByteArray::number(version) + "\n");
        }
    };
    // With "source" the tasks file is not written, so the title stays at version 1 while the Tcl
    // variable goes to 2. In the other rows it is the reverse.
    const int expected_title = how == QLatin1String("source") ? 1 : 2;
    change(2);
    QTRY_COMPARE_WITH_TIMEOUT(reloads.count(), 1, 5000);
    // Waits three settling times after the first reload, long enough for a second one to show if
    // the quick writes had not been taken together.
    QTest::qWait(3 * VKT_HOST_WATCH::k_settle_milliseconds);
    QCOMPARE(reloads.count(), 1);
    // The signal carries the files that changed, as absolute paths, and it must name the changed
    // one alone.
    QCOMPARE(reloads.at(0).at(0).toStringList(),
             QStringList{QFileInfo(how == QLatin1String("source") ? path("procs.tcl") : file).absoluteFilePath()});
    QCOMPARE(tasks->subsystems().at(0).dialogs.at(0).title, QStringLiteral("Version %1").arg(expected_title));
    QCOMPARE(QString::fromUtf8(Tcl_GetVar(wexl_get_interpreter(), "::host_test_version", TCL_GLOBAL_ONLY)),
             how == QLatin1String("source") ? QStringLiteral("2") : QStringLiteral("1"));

    QWidget* after = tasks->dialog_widget(QStringLiteral("watched"), QStringLiteral("d"));
    QVERIFY(after != nullptr);
    // The dialog is a newly built widget, not the old one filled again. The old one is deleted
    // later, for which the test waits below.
    QVERIFY(after != before);
    QVERIFY(after->isVisible());
    QCOMPARE(after->pos(), position);
    QCOMPARE(tasks->current_dialog(), after);
    QTRY_VERIFY(before == nullptr);
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("::vkt_host::preview")), TCL_OK);
    // The field shows the default of the definition and not the text "typed" that it was opened
    // with: what is kept is that the dialog is open and where it stands.
    QVERIFY2(output().endsWith(QStringLiteral("=> say v%1").arg(expected_title)), qPrintable(output()));

    // A second change of the same kind. After a rename it reaches a file that was not there when
    // the watch started.
    change(3);
    QTRY_COMPARE_WITH_TIMEOUT(reloads.count(), 2, 5000);
    QCOMPARE(tasks->subsystems().at(0).dialogs.at(0).title,
             QStringLiteral("Version %1").arg(how == QLatin1String("source") ? 1 : 3));
}

// A file written again with the content it had is no change.
void TST_VKT_HOST::watch_ignores_the_same_content()
{
    const QString file = path("tasks.xml");
    const QByteArray content = tasks("same", "<dialog id=\"d\"><tcl>go</tcl></dialog>\n");
    write_file(file, content);
    load({file});
    VKT_HOST_TASKS* tasks = m_window->tasks();
    VKT_HOST_WATCH watch([tasks]() { return tasks->watched_files(); }, [this]() { m_window->reload(); });
    QSignalSpy reloads(&watch, &VKT_HOST_WATCH::reloading);
    QVERIFY(reloads.isValid());
    watch.start();

    // The file system reports a write although the bytes are the same, so the watch has to compare
    // the content. The file beside it is not one of those followed.
    write_file(file, content);
    write_file(path("unrelated.txt"), "beside it\n");
    // Four settling times are enough for a wrong reload to show itself before the count is
    // compared with 0.
    QTest::qWait(4 * VKT_HOST_WATCH::k_settle_milliseconds);
    QCOMPARE(reloads.count(), 0);
    // A comment after the root element changes the bytes but no dialog, and still counts as a
    // change. That the reload comes also shows that the watch was at work during the wait above.
    write_file(file, content + "<!-- edited -->\n");
    QTRY_COMPARE_WITH_TIMEOUT(reloads.count(), 1, 5000);
}

// A click on "..." while the picker library cannot be found raises an
// internal error inside the event loop: it is reported and the host goes on.
void TST_VKT_HOST::internal_error_in_event_loop_is_reported()
{
    write_file(path("tasks.xml"), tasks("picker", "<dialog id=\"user\"><field show_name_picker=\"true\">User</field>"
                                                  "<tcl>who %1</tcl></dialog>\n"));
    load({path("tasks.xml")});
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("vkt_open_dialog -s picker -n user")), TCL_OK);
    QWidget* dialog = m_window->tasks()->dialog_widget(QStringLiteral("picker"), QStringLiteral("user"));
    QVERIFY(dialog != nullptr);
    // The dialog's one tool button is the "..." beside the field, there because show_name_picker
    // is "true".
    auto* button = dialog->findChild<QToolButton*>();
    QVERIFY(button != nullptr);
    QVERIFY(button->isVisible());

    const QTemporaryDir empty;
    {
        // For the length of this block the library is looked for in an empty folder, so the click
        // cannot load it.
        const VKT_TEST_LIBRARY_FOLDER_SCOPE library_folder(empty.path().toStdString());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Names the module and the source file that raised the error. The text stops at the colon, so
    // that the test does not depend on what follows it.
    QVERIFY2(output().contains(QStringLiteral("Internal error in VKT (vkt_field:")), qPrintable(output()));
    // The suffix comes from the build, so the name fits builds that name their libraries
    // differently.
    QVERIFY2(output().contains(QStringLiteral("liblom_stev" VKT_NAME_SUFFIX ".so")), qPrintable(output()));
    // The dialog is still open and the interpreter still answers: the error ended the click and
    // nothing more.
    QVERIFY(dialog->isVisible());
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("expr {2 + 2}")), TCL_OK);
    QVERIFY(output().endsWith(QStringLiteral("=> 4")));
}

void TST_VKT_HOST::script_runs_command_by_command_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("exit_code");  // -1: no exit
    QTest::addColumn<QString>("output");
    // The interpreter is shared by the whole suite, so a name in this column must be one that no
    // other test sets.
    QTest::addColumn<QString>("not_set");  // a variable that must not exist after

    // Commands are echoed singly even when they share a line, as the two set commands do. The
    // comment is not echoed, and the procedure's definition has an empty result, hence no "=>"
    // line after it.
    QTest::newRow("commands, comments, a procedure over lines")
        << QByteArray("# a comment\nset ::s1 one; set ::s2 two\nproc ::p {} {\n    return five\n}\n::p\n") << TCL_OK << -1
        << "% set ::s1 one\n=> one\n% set ::s2 two\n=> two\n% proc ::p {} {\n    return five\n}\n% ::p\n=> five"
        << "";
    // exit does not end the test program: the request and its code are kept for the caller, and
    // the script counts as successful. The command after it must not run.
    QTest::newRow("exit ends the script") << QByteArray("set ::e1 1\nexit 3\nset ::e2 2\n") << TCL_OK << 3
                                          << "% set ::e1 1\n=> 1\n% exit 3" << "::e2";
    // Without an argument the code is 0. The request also stops the script when it comes from
    // inside a procedure.
    QTest::newRow("exit inside a procedure") << QByteArray("proc ::q {} { exit; set ::q1 1 }\n::q\nset ::q2 2\n") << TCL_OK
                                             << 0 << "% ::q" << "::q2";
    QTest::newRow("an error stops the script")
        << QByteArray("set ::r1 1\n\nerror {bad thing}\nset ::r2 2\n") << TCL_ERROR << -1
        << "% error {bad thing}\nerror: bad thing\n# the script SCRIPT stopped at line 3" << "::r2";
    QTest::newRow("a script that does not parse") << QByteArray("set ::t1 1\nset ::t2 {\n") << TCL_ERROR << -1
                                                  << "error: SCRIPT:2: missing close-brace" << "::t2";
}

void TST_VKT_HOST::script_runs_command_by_command()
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
    // The code has a meaning only after an exit was requested; -1 in the row stands for no exit.
    if (exit_code >= 0) {
        QCOMPARE(tcl->exit_code(), exit_code);
    }
    // The fetched variable `output` hides the method of the same name, hence this->. SCRIPT is
    // replaced by the path, which is known only now that the folder exists.
    QVERIFY2(this->output().endsWith(QString(output).replace(QStringLiteral("SCRIPT"), file)), qPrintable(this->output()));
    if (!not_set.isEmpty()) {
        QVERIFY(Tcl_GetVar(wexl_get_interpreter(), not_set.toUtf8().constData(), TCL_GLOBAL_ONLY) == nullptr);
    }
}

// A subsystem that no tasks file holds any more is emptied in the manager.
void TST_VKT_HOST::removed_subsystem_is_emptied()
{
    write_file(path("one.xml"), tasks("gone", "<dialog id=\"d\"><tcl>gone</tcl></dialog>\n"));
    write_file(path("two.xml"), tasks("stays", "<dialog id=\"d\"><tcl>stays</tcl></dialog>\n"));
    load({path("one.xml"), path("two.xml")});
    QCOMPARE(m_window->tasks()->subsystems().size(), 2);

    // A tasks file without subsystems is valid, so the load reports no problem. That is the
    // difference from a file that does not parse, whose earlier dialogs are kept.
    write_file(path("one.xml"), "<tasks/>\n");
    QCOMPARE(m_window->tasks()->load(), 0);
    QCOMPARE(m_window->tasks()->subsystems().size(), 1);
    QVERIFY(output().contains(QStringLiteral("# the subsystem \"gone\" is in no tasks file any more")));
    // The command succeeds but opens nothing, since the manager no longer has the dialog; the
    // helper after it confirms that none is open.
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("vkt_open_dialog -s gone -n d")), TCL_OK);
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("::vkt_host::ok")), TCL_ERROR);
    QVERIFY(output().endsWith(QStringLiteral("error: no dialog is open")));
}

void TST_VKT_HOST::translation_of_the_build_is_found()
{
    // The path depends on where the build stands, so only its end is compared, from "/share/" on.
    // A language without a file gives an empty path.
    const QString file = VKT_HOST_OPTIONS::translation_file(QStringLiteral("fr"));
    QVERIFY2(file.endsWith(QStringLiteral("/share/" VKT_PACKAGE_NAME "/translations/omba_vkt_fr.qm")),
             qPrintable(file));
    QVERIFY(VKT_HOST_OPTIONS::translation_file(QStringLiteral("xx")).isEmpty());
}

// The application object, the interpreter and the module, as vkt_host makes
// them, for the whole suite.
int main(int argc, char** argv)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0) // Qt 6 always draws them so.
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#endif
    // Made before the interpreter, the module and the windows, and destroyed last of these local
    // objects, since widgets need a living application object.
    VKT_HOST_APPLICATION application(argc, argv);
    std::string error;
    Tcl_Interp* interp = vkt_host_setup::set_up(&error);
    if (interp == nullptr) {
        std::fprintf(stderr, "cannot create the Tcl interpreter: %s\n", error.c_str());
        return 1;
    }
    VKT_HOST_MODULE module;
    QString load_error;
    if (!module.load(VKT_HOST_MODULE::default_library_folder(), false, &load_error)) {
        std::fprintf(stderr, "%s\n", qPrintable(load_error));
        return 1;
    }
    // Set once the module has loaded and before QTest starts, because init() passes it to each
    // window.
    s_module = &module;
    TST_VKT_HOST test;
    // The number of failed tests, which becomes the exit status. The interpreter is taken down
    // after the last cleanup(), when no window of the suite is left.
    const int result = QTest::qExec(&test, argc, argv);
    vkt_host_setup::take_down(interp);
    return result;
}

#include "tst_vkt_host.moc"
