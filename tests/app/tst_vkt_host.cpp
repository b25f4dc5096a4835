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
#include <QToolButton>
#include <QTreeWidget>

#include <tcl.h>

#include <cstdio>
#include <memory>

namespace {

VKT_HOST_MODULE* s_module = nullptr;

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
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(widget);
    return interface != nullptr ? interface->text(QAccessible::Name) : QString();
}

int dialog_windows(QWidget* window)
{
    int count = 0;
    for (QObject* child : window->children()) {
        count += child->inherits("VKT_DIALOG_BOX") ? 1 : 0;
    }
    return count;
}

}  // namespace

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
    void bad_definition_keeps_earlier_dialogs_data();
    void bad_definition_keeps_earlier_dialogs();
    void internal_error_in_event_loop_is_reported();
    void script_runs_command_by_command_data();
    void script_runs_command_by_command();
    void removed_subsystem_is_emptied();
    void translation_of_the_build_is_found();

private:
    QString path(const char* name) const { return m_folder->filePath(QString::fromLatin1(name)); }
    QString output() const { return m_window->console()->output_text(); }
    void load(const QStringList& files);

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<VKT_HOST_WINDOW> m_window;
};

void TST_VKT_HOST::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_window = std::make_unique<VKT_HOST_WINDOW>(s_module);
    m_window->console()->set_echo_to_stdout(false);
    static_cast<VKT_HOST_APPLICATION*>(qApp)->set_reporter(
        [this](const QString& report) { m_window->report(report); });
}

void TST_VKT_HOST::cleanup()
{
    static_cast<VKT_HOST_APPLICATION*>(qApp)->set_reporter(nullptr);
    wexl_set_quiet_post_time_limit(5000);
    m_window.reset();
    m_folder.reset();
}

void TST_VKT_HOST::load(const QStringList& files)
{
    m_window->tasks()->set_files(files);
    m_window->reload();
}

void TST_VKT_HOST::console_shows_results_and_errors_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("last_line");

    QTest::newRow("result") << "expr {6 * 7}" << "=> 42";
    QTest::newRow("empty result shows no line") << "set ::empty {}" << "% set ::empty {}";
    QTest::newRow("error") << "error {it broke}" << "error: it broke";
    QTest::newRow("unknown command") << "no_such_command 1" << "error: invalid command name \"no_such_command\"";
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
    const QStringList lines = output().split(QLatin1Char('\n'));
    QVERIFY(lines.contains(QStringLiteral("% ") + command));
    QCOMPARE(lines.last(), last_line);
}

void TST_VKT_HOST::console_history()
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
    QTest::keyClick(input, Qt::Key_Down);
    QCOMPARE(input->toPlainText(), QStringLiteral("set ::b 2"));
    QTest::keyClick(input, Qt::Key_Down);
    QCOMPARE(input->toPlainText(), QStringLiteral("unfinished"));

    // Running an entry from the history again.
    QTest::keyClick(input, Qt::Key_Up);
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(m_window->console()->history(), QStringList({"set ::a 1", "set ::b 2"}));
    QVERIFY(output().endsWith(QStringLiteral("% set ::b 2\n=> 2")));
}

void TST_VKT_HOST::console_input_over_lines_data()
{
    QTest::addColumn<QString>("keys");  // '\n' Enter, '^' Shift+Enter
    QTest::addColumn<QStringList>("entered");
    QTest::addColumn<QString>("left");  // in the input afterwards
    QTest::addColumn<QString>("last_line");  // of the output; empty: nothing ran

    QTest::newRow("one line") << "set ::ml_a 1\n" << QStringList{"set ::ml_a 1"} << "" << "=> 1";
    QTest::newRow("Enter inside braces starts a line")
        << "proc ::ml_p {} {\nreturn 7\n}\n::ml_p\n" << QStringList{"proc ::ml_p {} {\nreturn 7\n}", "::ml_p"} << ""
        << "=> 7";
    QTest::newRow("Enter inside brackets starts a line")
        << "set ::ml_q [expr {1 +\n2}]\n" << QStringList{"set ::ml_q [expr {1 +\n2}]"} << "" << "=> 3";
    QTest::newRow("unfinished quotes stay in the input") << "set ::ml_r \"a\nb" << QStringList() << "set ::ml_r \"a\nb"
                                                        << "";
    QTest::newRow("Shift+Enter in a complete command")
        << "set ::ml_b 1^set ::ml_c 2\n" << QStringList{"set ::ml_b 1\nset ::ml_c 2"} << "" << "=> 2";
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
    QSignalSpy spy(m_window->console(), &VKT_HOST_CONSOLE::command_entered);
    QVERIFY(spy.isValid());
    const QString before = output();
    type_keys(input, keys);

    QStringList commands;
    for (const QList<QVariant>& arguments : qAsConst(spy)) {
        commands.append(arguments.at(0).toString());
    }
    QCOMPARE(commands, entered);
    QCOMPARE(input->toPlainText(), left);
    QCOMPARE(m_window->console()->history(), entered);
    if (last_line.isEmpty()) {
        QCOMPARE(output(), before);
    } else {
        QVERIFY2(output().endsWith(QStringLiteral("% ") + entered.last() + QStringLiteral("\n") + last_line),
                 qPrintable(output()));
    }
}

// Up and Down move between the lines of the input; only on its first and
// last line do they browse the history.
void TST_VKT_HOST::console_history_over_lines()
{
    VKT_HOST_CONSOLE_INPUT* input = m_window->console()->input_line();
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
    QTest::keyClick(input, Qt::Key_Down);
    QTest::keyClick(input, Qt::Key_Down);
    QCOMPARE(input->toPlainText(), QStringLiteral("first\nsecond"));
}

// The dialog's OK goes through the manager's run_cmd; the host echoes and
// runs the command. The combo box's item command runs on every keystroke in
// the linked field, quietly.
void TST_VKT_HOST::emitted_commands_are_echoed_and_item_commands_are_not()
{
    write_file(path("procs.tcl"),
               "namespace eval ::host_test { variable runs 0 }\n"
               "proc ::host_test::matches {pattern} {\n"
               "    incr ::host_test::runs\n"
               "    return [lsearch -all -inline -glob {red green grey blue} $pattern*]\n"
               "}\n"
               "proc paint {args} { return \"painted [lindex $args end]\" }\n");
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

    const int lines_before = output().count(QLatin1Char('\n'));
    const QString runs_before = QString::fromUtf8(Tcl_GetVar(wexl_get_interpreter(), "::host_test::runs", TCL_GLOBAL_ONLY));
    QLineEdit* line = field_line(dialog);
    QVERIFY(line != nullptr);
    QTest::keyClicks(line, QStringLiteral("gr"));
    const QString runs_after = QString::fromUtf8(Tcl_GetVar(wexl_get_interpreter(), "::host_test::runs", TCL_GLOBAL_ONLY));
    QCOMPARE(runs_after.toInt(), runs_before.toInt() + 2);
    auto* combo = dialog->findChild<QComboBox*>();
    QVERIFY(combo != nullptr);
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), QStringLiteral("green"));
    QCOMPARE(output().count(QLatin1Char('\n')), lines_before);

    QCOMPARE(tcl->run_command(QStringLiteral("::vkt_host::ok")), TCL_OK);
    QVERIFY(!dialog->isVisible());
    QVERIFY2(output().contains(QStringLiteral("% ::vkt_host::ok\n% paint -pattern gr -colour green\n=> painted green")),
             qPrintable(output()));

    // An emitted command that fails shows its error.
    QCOMPARE(tcl->run_command(QStringLiteral("vkt_open_dialog -s echo -n fails")), TCL_OK);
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
    QCOMPARE(tcl->run_command(QStringLiteral("vkt_open_dialog -s fail -n store -p {Table=%1 Replace=true}").arg(table)),
             TCL_OK);
    QCOMPARE(tcl->run_command(QStringLiteral("vkt_open_dialog -s fail -n other -p {Note=kept}")), TCL_OK);
    QWidget* dialog = m_window->tasks()->dialog_widget(QStringLiteral("fail"), QStringLiteral("store"));
    QWidget* other = m_window->tasks()->dialog_widget(QStringLiteral("fail"), QStringLiteral("other"));
    QVERIFY(dialog != nullptr && other != nullptr);

    // Its own OK, not ::vkt_host::ok, which would press the dialog shown last.
    auto* ok = dialog->findChild<QAbstractButton*>(QStringLiteral("m_ok_button"));
    QVERIFY(ok != nullptr);
    ok->click();

    const QString command = QStringLiteral("store -table %1 -replace").arg(table);
    QVERIFY(m_window->console()->history().contains(command));
    QCOMPARE(dialog->isVisible(), fails);
    QVERIFY(other->isVisible());
    QCOMPARE(field_line(other)->text(), QStringLiteral("kept"));
    if (fails) {
        QVERIFY2(output().endsWith(QStringLiteral("% %1\nerror: no table %2\n# the dialog \"store\" is open again as "
                                                  "it was, so that its values can be corrected")
                                       .arg(command, table)),
                 qPrintable(output()));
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
    QTest::keyClick(input, Qt::Key_Up);
    QCOMPARE(input->toPlainText(), command);
}

void TST_VKT_HOST::accessible_names_data()
{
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
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("expr {3 * 3}")), TCL_OK);
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_window->tree()->setFocus();
    QTRY_VERIFY(m_window->tree()->hasFocus());

    QPlainTextEdit* output_view = m_window->console()->output_view();
    QTest::keyClick(m_window->tree(), Qt::Key_Tab);
    QVERIFY(output_view->hasFocus());
    QVERIFY(output_view->isReadOnly());

    QGuiApplication::clipboard()->clear();
    QTest::keyClick(output_view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(output_view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), output());
    QVERIFY(output().endsWith(QStringLiteral("=> 9")));

    QTest::keyClick(output_view, Qt::Key_Tab);
    QVERIFY(m_window->console()->input_line()->hasFocus());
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
    tree->setCurrentItem(subsystem);

    QTest::keyClick(tree, Qt::Key_Return);
    QVERIFY(!subsystem->isExpanded());
    QTest::keyClick(tree, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(subsystem->isExpanded());
    QVERIFY(!m_window->tasks()->dialog_widget(QStringLiteral("rows"), QStringLiteral("d"))->isVisible());
}

// File > Open's work: a new file joins those registered; one already
// registered is not added twice.
void TST_VKT_HOST::open_adds_a_tasks_file()
{
    write_file(path("one.xml"), tasks("first", "<dialog id=\"d\"><tcl>one</tcl></dialog>\n"));
    write_file(path("two.xml"), tasks("second", "<dialog id=\"d\"><tcl>two</tcl></dialog>\n"));
    load({path("one.xml")});
    QCOMPARE(m_window->open_action()->shortcut(), QKeySequence(QKeySequence::Open));

    m_window->add_tasks_file(path("two.xml"));
    QCOMPARE(m_window->tasks()->files(), QStringList({path("one.xml"), path("two.xml")}));
    QCOMPARE(m_window->tree()->topLevelItemCount(), 2);
    QCOMPARE(m_window->tree()->topLevelItem(1)->text(0), QStringLiteral("second"));

    m_window->add_tasks_file(path("one.xml"));
    QCOMPARE(m_window->tasks()->files().size(), 2);
    QCOMPARE(m_window->tasks()->subsystems().size(), 2);
}

void TST_VKT_HOST::about_names_the_versions()
{
    m_window->about_action()->trigger();
    auto* box = m_window->findChild<QMessageBox*>(QStringLiteral("vkt_host_about_box"));
    QVERIFY(box != nullptr);
    QVERIFY(!box->isModal());
    const QString text = box->text();
    QCOMPARE(text, m_window->about_text());
    QVERIFY2(text.contains(QStringLiteral("Module: ::morvane::vkt 1.0")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Qt: ") + QLatin1String(qVersion())), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Tcl: ") + QLatin1String(TCL_VERSION) + QLatin1Char('.')), qPrintable(text));
    box->close();
}

// What --lang fr installs: the window's own texts, the status bar and Qt's
// texts (the console's context menu) read French.
void TST_VKT_HOST::french_texts()
{
    write_file(path("tasks.xml"), tasks("fr", "<dialog id=\"d\"><title>D</title><tcl>d</tcl></dialog>\n"));
    m_window.reset();
    VKT_HOST_TRANSLATIONS translations;
    const QList<VKT_HOST_TRANSLATIONS::NOTE> notes = translations.install(QStringLiteral("fr"));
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
    QCOMPARE(m_window->statusBar()->currentMessage(),
             QStringLiteral("1 boîte de dialogue dans 1 sous-système, depuis 1 fichier de tâches"));
    QCOMPARE(accessible_name(m_window->console()->input_line()), QStringLiteral("Saisie de la console"));
    QStringList entries;
    {
        const std::unique_ptr<QMenu> menu(m_window->console()->output_view()->createStandardContextMenu());
        for (QAction* action : menu->actions()) {
            entries.append(action->text().section(QLatin1Char('\t'), 0, 0));
        }
    }
    QVERIFY2(entries.contains(QStringLiteral("Cop&ier")), qPrintable(entries.join(QLatin1Char('|'))));
    QCOMPARE(QCoreApplication::translate("LOM_STEV", "Choose Names"), QStringLiteral("Choisir des noms"));
    m_window.reset();
}

// Item commands that never return are stopped by the time limit: while the
// dialogs are registered (the registration finishes and the tasks' Tcl
// file, which takes longer than the limit, is not cut short) and on a
// keystroke in a linked field, whose next keystroke runs the command again.
// Each stop is reported with the combo box, its dialog and the command.
void TST_VKT_HOST::runaway_item_commands_are_stopped_and_reported()
{
    const int limit = 300;
    wexl_set_quiet_post_time_limit(limit);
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
    QVERIFY2(clock.elapsed() < 2 * limit + limit + 3000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(m_window->tasks()->dialog_count(), 2);
    QCOMPARE(QString::fromUtf8(Tcl_GetVar(wexl_get_interpreter(), "::host_test_sourced", TCL_GLOBAL_ONLY)),
             QStringLiteral("yes"));
    QVERIFY2(output().contains(QStringLiteral("error: the command of the combo box \"Branch\" of the dialog "
                                              "\"Stuck\" ran longer than 0.3 s and was stopped (time limit exceeded): "
                                              "::host_test_forever")),
             qPrintable(output()));

    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("vkt_open_dialog -subsystem limits -name paint")), TCL_OK);
    QWidget* dialog = m_window->tasks()->dialog_widget(QStringLiteral("limits"), QStringLiteral("paint"));
    QVERIFY(dialog != nullptr);
    auto* combo = dialog->findChild<QComboBox*>();
    QVERIFY(combo != nullptr);
    QCOMPARE(combo->count(), 4);
    QLineEdit* line = field_line(dialog);
    QVERIFY(line != nullptr);
    QTest::keyClick(line, Qt::Key_L);
    QCOMPARE(combo->count(), 0);

    clock.restart();
    QTest::keyClick(line, Qt::Key_O);
    QVERIFY2(clock.elapsed() < limit + 3000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY2(output().endsWith(QStringLiteral("error: the command of a combo box of the dialog \"Paint\" "
                                              "(limits/paint) ran longer than 0.3 s and was stopped (time limit exceeded): "
                                              "::host_test_colours {lo}")),
             qPrintable(output()));

    // The next keystroke runs the command again, in its usual time.
    clock.restart();
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClicks(line, QStringLiteral("gr"));
    QVERIFY2(clock.elapsed() < limit, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(1), QStringLiteral("grey"));
}

void TST_VKT_HOST::tree_opens_dialog_reset_data()
{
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
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    QTreeWidget* tree = m_window->tree();
    QCOMPARE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* subsystem = tree->topLevelItem(0);
    QCOMPARE(subsystem->text(0), QStringLiteral("tree"));
    QCOMPARE(subsystem->childCount(), 2);
    QCOMPARE(subsystem->child(1)->text(1), QStringLiteral("Second"));
    QTreeWidgetItem* item = subsystem->child(0);
    QCOMPARE(tree->currentItem(), item);

    QWidget* dialog = m_window->tasks()->dialog_widget(QStringLiteral("tree"), QStringLiteral("first"));
    QVERIFY(dialog != nullptr);
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("vkt_open_dialog -s tree -n first -p {{Name=edited}}")), TCL_OK);
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("::vkt_host::preview")), TCL_OK);
    QVERIFY(output().endsWith(QStringLiteral("=> say edited")));
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("::vkt_host::cancel")), TCL_OK);
    QVERIFY(!dialog->isVisible());

    if (double_click) {
        const QRect rect = tree->visualItemRect(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QVERIFY(!dialog->isVisible());
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    } else {
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Return);
    }
    QVERIFY(dialog->isVisible());
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("::vkt_host::preview")), TCL_OK);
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
    QPointer<QWidget> old_dialog = m_window->tasks()->dialog_widget(QStringLiteral("reload"), QStringLiteral("d"));
    QVERIFY(old_dialog != nullptr);

    write_file(path("tasks.xml"), tasks("reload", "<dialog id=\"d\"><title>After</title><tcl>after</tcl></dialog>\n"
                                                  "<dialog id=\"e\"><title>New</title></dialog>\n"));
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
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
    QCOMPARE(dialog_windows(m_window.get()), 2);
}

void TST_VKT_HOST::bad_tasks_file_keeps_earlier_dialogs_data()
{
    QTest::addColumn<QByteArray>("content");  // empty: the file is missing
    QTest::addColumn<QString>("message");  // after "FILE"

    QTest::newRow("mismatched end tag")
        << QByteArray("<tasks>\n<subsystem name=\"bad_file\">\n</subsystem>\n</task>\n")
        << ":1: cannot read the tasks file: Error=XML_ERROR_MISMATCHED_ELEMENT";
    QTest::newRow("bad attribute")
        << QByteArray("<tasks>\n<subsystem name=bad_file>\n</subsystem>\n</tasks>\n")
        << ":2: cannot read the tasks file: Error=XML_ERROR_PARSING_ATTRIBUTE";
    QTest::newRow("no root") << QByteArray("   \n") << ": cannot read the tasks file: Error=XML_ERROR_EMPTY_DOCUMENT";
    QTest::newRow("wrong root") << QByteArray("\n<dialogs/>\n") << ":2: the root element is <dialogs>; a tasks file holds <tasks>";
    QTest::newRow("missing file") << QByteArray() << ": cannot read the tasks file: Error=XML_ERROR_FILE_NOT_FOUND";
}

// A tasks file that does not parse is reported with its name, the line and
// the parser's message; what it registered before stays registered.
void TST_VKT_HOST::bad_tasks_file_keeps_earlier_dialogs()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);

    const QString file = path("tasks.xml");
    write_file(file, tasks("bad_file", "<dialog id=\"kept\"><title>Kept</title><tcl>kept</tcl></dialog>\n"));
    write_file(path("other.xml"), tasks("other_file", "<dialog id=\"other\"><tcl>other</tcl></dialog>\n"));
    load({file, path("other.xml")});
    QCOMPARE(m_window->tasks()->dialog_count(), 2);

    if (content.isEmpty()) {
        QVERIFY(QFile::remove(file));
    } else {
        write_file(file, content);
    }
    QCOMPARE(m_window->tasks()->load(), 1);

    QVERIFY2(output().contains(QStringLiteral("error: ") + file + message), qPrintable(output()));
    QCOMPARE(m_window->tree()->topLevelItemCount(), 2);
    QCOMPARE(m_window->tree()->topLevelItem(0)->child(0)->text(1), QStringLiteral("Kept"));
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("vkt_open_dialog -s bad_file -n kept")), TCL_OK);
    QVERIFY(m_window->tasks()->dialog_widget(QStringLiteral("bad_file"), QStringLiteral("kept"))->isVisible());
}

void TST_VKT_HOST::bad_definition_keeps_earlier_dialogs_data()
{
    QTest::addColumn<QByteArray>("bad_dialog");
    QTest::addColumn<QString>("report");

    QTest::newRow("two check boxes with one name")
        << QByteArray("<dialog id=\"bad\"><checkbox>A</checkbox><checkbox>A</checkbox></dialog>")
        << "m_component_map.find(checkbox->get_name()) == m_component_map.end()";
    QTest::newRow("a field named like a check box")
        << QByteArray("<dialog id=\"bad\"><checkbox>A</checkbox><field>A</field></dialog>")
        << "m_component_map.find(field->get_name()) == m_component_map.end()";
    QTest::newRow("linked_field names no field")
        << QByteArray("<dialog id=\"bad\"><combobox cmd=\"list\" linked_field=\"None\">C</combobox></dialog>")
        << "m_field_map.find(linked_field) != m_field_map.end()";
    QTest::newRow("linked_field names a later field")
        << QByteArray("<dialog id=\"bad\"><combobox cmd=\"list\" linked_field=\"F\">C</combobox><field>F</field></dialog>")
        << "m_field_map.find(linked_field) != m_field_map.end()";
}

// An internal error while a subsystem's definitions are built is reported
// with the file and the line of the dialog; the subsystem keeps the dialogs
// that it had, the windows made on the way are gone, and the file's other
// subsystems are registered.
void TST_VKT_HOST::bad_definition_keeps_earlier_dialogs()
{
    QFETCH(QByteArray, bad_dialog);
    QFETCH(QString, report);

    const QString file = path("tasks.xml");
    write_file(file, tasks("defs", "<dialog id=\"first\"><title>First</title><tcl>first</tcl></dialog>\n"
                                   "<dialog id=\"second\"><title>Second</title><tcl>second</tcl></dialog>\n"));
    load({file});
    const int windows_before = dialog_windows(m_window.get());

    // The bad dialog stands on line 4.
    write_file(file, "<tasks>\n<subsystem name=\"defs\">\n<dialog id=\"first\"><title>Changed</title></dialog>\n" +
                         bad_dialog + "\n<dialog id=\"third\"/>\n</subsystem>\n"
                         "<subsystem name=\"defs_other\"><dialog id=\"fine\"><tcl>fine</tcl></dialog></subsystem>\n</tasks>\n");
    QCOMPARE(m_window->tasks()->load(), 1);

    QVERIFY2(output().contains(QStringLiteral("Internal error in VKT (vkt_dialog_box:")), qPrintable(output()));
    QVERIFY2(output().contains(QStringLiteral("): ") + report), qPrintable(output()));
    QVERIFY2(output().contains(QStringLiteral("error: %1:4: the dialog \"bad\" was not built; the subsystem \"defs\" "
                                              "keeps its earlier dialogs")
                                   .arg(file)),
             qPrintable(output()));

    const QList<VKT_HOST_TASKS::SUBSYSTEM>& subsystems = m_window->tasks()->subsystems();
    QCOMPARE(subsystems.size(), 2);
    QCOMPARE(subsystems.at(0).name, QStringLiteral("defs"));
    QCOMPARE(subsystems.at(0).dialogs.size(), 2);
    QCOMPARE(subsystems.at(0).dialogs.at(0).title, QStringLiteral("First"));
    QCOMPARE(subsystems.at(1).name, QStringLiteral("defs_other"));
    QCOMPARE(dialog_windows(m_window.get()), windows_before + 1);

    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("vkt_open_dialog -s defs -n second")), TCL_OK);
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("::vkt_host::ok")), TCL_OK);
    QVERIFY(output().contains(QStringLiteral("% second\nerror: invalid command name \"second\"")));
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
    auto* button = dialog->findChild<QToolButton*>();
    QVERIFY(button != nullptr);
    QVERIFY(button->isVisible());

    const QTemporaryDir empty;
    {
        const VKT_TEST_LIBRARY_FOLDER_SCOPE library_folder(empty.path().toStdString());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QVERIFY2(output().contains(QStringLiteral("Internal error in VKT (vkt_field:")), qPrintable(output()));
    QVERIFY2(output().contains(QStringLiteral("liblom_stev.so")), qPrintable(output()));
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
    QTest::addColumn<QString>("not_set");  // a variable that must not exist after

    QTest::newRow("commands, comments, a procedure over lines")
        << QByteArray("# a comment\nset ::s1 one; set ::s2 two\nproc ::p {} {\n    return five\n}\n::p\n") << TCL_OK << -1
        << "% set ::s1 one\n=> one\n% set ::s2 two\n=> two\n% proc ::p {} {\n    return five\n}\n% ::p\n=> five"
        << "";
    QTest::newRow("exit ends the script") << QByteArray("set ::e1 1\nexit 3\nset ::e2 2\n") << TCL_OK << 3
                                          << "% set ::e1 1\n=> 1\n% exit 3" << "::e2";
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
    if (exit_code >= 0) {
        QCOMPARE(tcl->exit_code(), exit_code);
    }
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

    write_file(path("one.xml"), "<tasks/>\n");
    QCOMPARE(m_window->tasks()->load(), 0);
    QCOMPARE(m_window->tasks()->subsystems().size(), 1);
    QVERIFY(output().contains(QStringLiteral("# the subsystem \"gone\" is in no tasks file any more")));
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("vkt_open_dialog -s gone -n d")), TCL_OK);
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("::vkt_host::ok")), TCL_ERROR);
    QVERIFY(output().endsWith(QStringLiteral("error: no dialog is open")));
}

void TST_VKT_HOST::translation_of_the_build_is_found()
{
    const QString file = VKT_HOST_OPTIONS::translation_file(QStringLiteral("fr"));
    QVERIFY2(file.endsWith(QStringLiteral("/share/omba_vkt/translations/omba_vkt_fr.qm")), qPrintable(file));
    QVERIFY(VKT_HOST_OPTIONS::translation_file(QStringLiteral("xx")).isEmpty());
}

// The application object, the interpreter and the module, as vkt_host makes
// them, for the whole suite.
int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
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
    s_module = &module;
    TST_VKT_HOST test;
    const int result = QTest::qExec(&test, argc, argv);
    vkt_host_setup::take_down(interp);
    return result;
}

#include "tst_vkt_host.moc"
