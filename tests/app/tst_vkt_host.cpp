// The host application's window, console, tasks and Tcl side, driven the way
// a person drives them: keys and clicks through the application object, so
// that an internal error raised inside the event loop takes the path that it
// takes in vkt_host.

#include "apps/vkt_host/vkt_host_application.h"
#include "apps/vkt_host/vkt_host_console.h"
#include "apps/vkt_host/vkt_host_module.h"
#include "apps/vkt_host/vkt_host_options.h"
#include "apps/vkt_host/vkt_host_tasks.h"
#include "apps/vkt_host/vkt_host_tcl.h"
#include "apps/vkt_host/vkt_host_window.h"

#include "host/dask_drl.h"
#include "host/wexl.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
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
    void emitted_commands_are_echoed_and_item_commands_are_not();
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

    QLineEdit* input = m_window->console()->input_line();
    QTest::keyClicks(input, command);
    QTest::keyClick(input, Qt::Key_Return);

    QVERIFY(input->text().isEmpty());
    const QStringList lines = output().split(QLatin1Char('\n'));
    QVERIFY(lines.contains(QStringLiteral("% ") + command));
    QCOMPARE(lines.last(), last_line);
}

void TST_VKT_HOST::console_history()
{
    QLineEdit* input = m_window->console()->input_line();
    for (const char* command : {"set ::a 1", "set ::b 2"}) {
        QTest::keyClicks(input, QString::fromLatin1(command));
        QTest::keyClick(input, Qt::Key_Return);
    }
    QTest::keyClicks(input, QStringLiteral("unfinished"));

    QTest::keyClick(input, Qt::Key_Up);
    QCOMPARE(input->text(), QStringLiteral("set ::b 2"));
    QTest::keyClick(input, Qt::Key_Up);
    QCOMPARE(input->text(), QStringLiteral("set ::a 1"));
    QTest::keyClick(input, Qt::Key_Up);  // the oldest entry stays
    QCOMPARE(input->text(), QStringLiteral("set ::a 1"));
    QTest::keyClick(input, Qt::Key_Down);
    QCOMPARE(input->text(), QStringLiteral("set ::b 2"));
    QTest::keyClick(input, Qt::Key_Down);
    QCOMPARE(input->text(), QStringLiteral("unfinished"));

    // Running an entry from the history again.
    QTest::keyClick(input, Qt::Key_Up);
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(m_window->console()->history(), QStringList({"set ::a 1", "set ::b 2"}));
    QVERIFY(output().endsWith(QStringLiteral("% set ::b 2\n=> 2")));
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
    QVERIFY2(output().endsWith(QStringLiteral("% error {the task failed}\nerror: the task failed")), qPrintable(output()));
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
    dask_drl_set_library_folder(empty.path().toStdString());
    QTest::mouseClick(button, Qt::LeftButton);
    dask_drl_set_library_folder(std::string());

    QVERIFY2(output().contains(QStringLiteral("Internal error in VKT (vkt_field:")), qPrintable(output()));
    QVERIFY2(output().contains(QStringLiteral("liblom_stev" VKT_NAME_SUFFIX ".so")), qPrintable(output()));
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
    QVERIFY2(file.endsWith(QStringLiteral("/share/" VKT_PACKAGE_NAME "/translations/omba_vkt_fr.qm")),
             qPrintable(file));
    QVERIFY(VKT_HOST_OPTIONS::translation_file(QStringLiteral("xx")).isEmpty());
}

// The application object, the interpreter and the module, as vkt_host makes
// them, for the whole suite.
int main(int argc, char** argv)
{
    VKT_HOST_APPLICATION application(argc, argv);
    std::string error;
    Tcl_Interp* interp = wexl_create_interpreter(&error);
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
    wexl_set_interpreter(nullptr);
    Tcl_DeleteInterp(interp);
    return result;
}

#include "tst_vkt_host.moc"
