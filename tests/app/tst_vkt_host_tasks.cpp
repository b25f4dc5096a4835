// SPDX-License-Identifier: BSD-3-Clause
// Loading tasks files: runaway item commands reported with their dialog, bad
// files and refused dialogs, module warnings, removed subsystems.

#include "tests/app/host_fixture.h"

class TST_VKT_HOST_TASKS : public VKT_HOST_FIXTURE
{
    Q_OBJECT

private slots:
    void runaway_item_commands_are_stopped_and_reported();
    void bad_tasks_file_keeps_earlier_dialogs_data();
    void bad_tasks_file_keeps_earlier_dialogs();
    void sourcing_error_names_file_and_line_data();
    void sourcing_error_names_file_and_line();
    void refused_dialog_is_left_out_data();
    void refused_dialog_is_left_out();
    void module_warnings_name_dialog_and_combo_box();
    void removed_subsystem_is_emptied();
    void works_the_same_when_built_on_first_use_data();
    void works_the_same_when_built_on_first_use();
    void dialog_has_one_window_on_screen_data();
    void dialog_has_one_window_on_screen();
};

// Item commands that never return are stopped by the time limit: while the
// dialogs are registered (the registration finishes and the tasks' Tcl
// file, which takes longer than the limit, is not cut short) and on a
// keystroke in a linked field, whose next keystroke runs the command again.
// Each stop is reported with the combo box, its dialog and the command.
void TST_VKT_HOST_TASKS::runaway_item_commands_are_stopped_and_reported()
{
    const int limit = 300;
    wexl_set_quiet_post_time_limit(limit);
    write_file(path("procs.tcl"), "proc ::host_test_forever {} { while 1 {} }\n"
                                  "proc ::host_test_colours {pattern} {\n"
                                  "    if {$pattern eq {lo}} { while 1 {} }\n"
                                  "    return [lsearch -all -inline -glob {red green grey blue} $pattern*]\n"
                                  "}\n"
                                  "set ::host_test_end [expr {[clock milliseconds] + 2 * "
                                      + QByteArray::number(limit)
                                      + "}]\n"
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
    QVERIFY2(output().contains(
                 QStringLiteral("error: the command of the combo box \"Branch\" of the dialog "
                                "\"Stuck\" (limits/stuck) ran longer than 0.3 s and was stopped (time limit exceeded): "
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
    QVERIFY2(
        output().endsWith(QStringLiteral("error: the command of a combo box of the dialog \"Paint\" "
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

void TST_VKT_HOST_TASKS::bad_tasks_file_keeps_earlier_dialogs_data()
{
    QTest::addColumn<QByteArray>("content");  // empty: the file is missing
    QTest::addColumn<QString>("message");     // after "FILE"

    QTest::newRow("mismatched end tag")
        << QByteArray("<tasks>\n<subsystem name=\"bad_file\">\n</subsystem>\n</task>\n")
        << ":4:1: </task> does not close <tasks>, which is open since line 1; did you mean \"</tasks>\"? "
           "[not-well-formed]";
    QTest::newRow("bad attribute")
        << QByteArray("<tasks>\n<subsystem name=bad_file>\n</subsystem>\n</tasks>\n")
        << ":2:1: an attribute is malformed: write name=\"value\", each name once [not-well-formed]";
    QTest::newRow("no root") << QByteArray("   \n") << ":1:1: the file holds no element [not-well-formed]";
    QTest::newRow("wrong root") << QByteArray("\n<dialogs/>\n")
                                << ":2: the root element is <dialogs>; a tasks file holds <tasks>";
    QTest::newRow("missing file") << QByteArray() << ": cannot read the tasks file: No such file or directory";
}

// A tasks file that does not parse is reported with its name, the line and
// the checker's message, never the parser's own; what it registered before
// stays registered.
void TST_VKT_HOST_TASKS::bad_tasks_file_keeps_earlier_dialogs()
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

void TST_VKT_HOST_TASKS::sourcing_error_names_file_and_line_data()
{
    QTest::addColumn<QByteArray>("script");  // procs.tcl; it may source inner.tcl
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");  // after "FILE"

    QTest::newRow("in the sourced file") << QByteArray("proc p {} {}\nset x 1\nno_such_command 3\n") << "procs.tcl"
                                         << ":3: invalid command name \"no_such_command\"";
    QTest::newRow("in a file that it sources")
        << QByteArray("set x 1\nsource [file join [file dirname [info script]] inner.tcl]\n") << "inner.tcl"
        << ":2: can't read \"y\": no such variable";
}

// An error in the Tcl file of a tasks file names the file and the line where
// it happened.
void TST_VKT_HOST_TASKS::sourcing_error_names_file_and_line()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, file);
    QFETCH(QString, message);

    write_file(path("inner.tcl"), "set z 1\nset x $y\n");
    write_file(path("procs.tcl"), script);
    write_file(path("tasks.xml"), tasks("sourced", "<dialog id=\"d\"><tcl>run</tcl></dialog>\n", "procs.tcl"));
    load({path("tasks.xml")});
    QVERIFY2(output().contains(QStringLiteral("error: ")
                               + QFileInfo(path(file.toLatin1().constData())).absoluteFilePath() + message),
             qPrintable(output()));
}

void TST_VKT_HOST_TASKS::refused_dialog_is_left_out_data()
{
    QTest::addColumn<QByteArray>("bad_dialog");
    QTest::addColumn<QString>("diagnostic");  // after "error: FILE:4:"

    QTest::newRow("two check boxes with one name")
        << QByteArray("<dialog id=\"bad\"><checkbox>A</checkbox><checkbox>A</checkbox></dialog>")
        << "40: the check box \"A\" has the name of the check box at line 4: the module refuses the dialog "
           "[duplicate-name]";
    QTest::newRow("a field named like a check box")
        << QByteArray("<dialog id=\"bad\"><checkbox>A</checkbox><field>A</field></dialog>")
        << "40: the field \"A\" has the name of the check box at line 4: the module refuses the dialog "
           "[duplicate-name]";
    QTest::newRow("linked_field names no field")
        << QByteArray("<dialog id=\"bad\"><combobox cmd=\"list\" linked_field=\"None\">C</combobox></dialog>")
        << "39: linked_field=\"None\" names no field (no field stands before it): the module refuses the dialog "
           "[linked-field]";
    QTest::newRow("linked_field names a later field")
        << QByteArray(
               "<dialog id=\"bad\"><combobox cmd=\"list\" linked_field=\"F\">C</combobox><field>F</field></dialog>")
        << "39: linked_field=\"F\" names the field at line 4, which stands after it (no field stands before it): "
           "the module refuses the dialog [linked-field]";
}

// A dialog that the module would refuse is reported with the checker's
// diagnostic, with file and line, and left out: the module is never asked
// to build it (no internal error), and the other dialogs of its subsystem
// register, replacing the subsystem's earlier ones.
void TST_VKT_HOST_TASKS::refused_dialog_is_left_out()
{
    QFETCH(QByteArray, bad_dialog);
    QFETCH(QString, diagnostic);

    const QString file = path("tasks.xml");
    write_file(file, tasks("defs", "<dialog id=\"first\"><title>First</title><tcl>first</tcl></dialog>\n"
                                   "<dialog id=\"second\"><title>Second</title><tcl>second</tcl></dialog>\n"));
    load({file});

    // The bad dialog stands on line 4, between two good ones.
    write_file(
        file,
        "<tasks>\n<subsystem name=\"defs\">\n<dialog id=\"first\"><title>Changed</title><tcl>changed</tcl>"
        "</dialog>\n"
            + bad_dialog
            + "\n<dialog id=\"third\"><tcl>third</tcl></dialog>\n</subsystem>\n"
              "<subsystem name=\"defs_other\"><dialog id=\"fine\"><tcl>fine</tcl></dialog></subsystem>\n</tasks>\n");
    QCOMPARE(m_window->tasks()->load(), 1);

    QVERIFY2(output().contains(QStringLiteral("error: %1:4:%2").arg(file, diagnostic)), qPrintable(output()));
    QVERIFY2(output().contains(QStringLiteral("error: %1:4: the dialog \"bad\" is left out; the other dialogs of the "
                                              "subsystem \"defs\" are registered")
                                   .arg(file)),
             qPrintable(output()));
    QVERIFY2(!output().contains(QStringLiteral("Internal error")), qPrintable(output()));

    const QList<VKT_HOST_TASKS::SUBSYSTEM>& subsystems = m_window->tasks()->subsystems();
    QCOMPARE(subsystems.size(), 2);
    QCOMPARE(subsystems.at(0).name, QStringLiteral("defs"));
    QCOMPARE(subsystems.at(0).dialogs.size(), 2);
    QCOMPARE(subsystems.at(0).dialogs.at(0).title, QStringLiteral("Changed"));
    QCOMPARE(subsystems.at(0).dialogs.at(1).id, QStringLiteral("third"));
    QCOMPARE(subsystems.at(0).dialogs.at(1).line, 5);
    QCOMPARE(subsystems.at(1).name, QStringLiteral("defs_other"));
    QTRY_COMPARE(dialog_windows(m_window.get()), 3);

    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("vkt_open_dialog -s defs -n third")), TCL_OK);
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("::vkt_host::ok")), TCL_OK);
    // The emitted command fails, so the dialog opens again (a note follows).
    QVERIFY2(output().contains(QStringLiteral("% third\nerror: invalid command name \"third\"\n")),
             qPrintable(output()));
    m_window->tasks()->current_dialog()->hide();
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("vkt_open_dialog -s defs -n bad")), TCL_OK);
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("::vkt_host::ok")), TCL_ERROR);
    QVERIFY(output().endsWith(QStringLiteral("error: no dialog is open")));
}

// The module's warnings, which it writes to its logging category, reach the
// console and the log, with the dialog and the combo box as far as the
// application can tell them: while the dialogs are registered and on a
// keystroke in a linked field.
void TST_VKT_HOST_TASKS::module_warnings_name_dialog_and_combo_box()
{
    QString error;
    QVERIFY2(m_window->console()->set_log_file(path("host.log"), &error), qPrintable(error));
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
    const QString fixed = QStringLiteral(
        "warning: the combo box \"Branch\" of the dialog \"Fixed\" (warned/fixed): the result of "
        "::host_test_no_list is not a Tcl list: ");
    QVERIFY2(output().contains(fixed), qPrintable(output()));

    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("vkt_open_dialog -s warned -n linked")), TCL_OK);
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("::vkt_host::type Pattern: x")), TCL_OK);
    const QString linked = QStringLiteral(
        "warning: a combo box of the dialog \"Linked\" (warned/linked): the result of "
        "::host_test_no_list {x} is not a Tcl list: ");
    QVERIFY2(output().contains(linked), qPrintable(output()));

    // A warning that names its dialog itself goes as the module wrote it.
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("vkt_open_dialog -s warned -n linked -p {Pattern}")), TCL_OK);
    const QString preset = QStringLiteral("warning: skipped preset \"Pattern\" of dialog \"linked\" in subsystem "
                                          "\"warned\": not of the form name=value");
    QVERIFY2(output().contains(preset), qPrintable(output()));

    QFile log(path("host.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    QVERIFY(logged.contains(fixed));
    QVERIFY(logged.contains(linked));
}

// A subsystem that no tasks file holds any more is emptied in the manager.
void TST_VKT_HOST_TASKS::removed_subsystem_is_emptied()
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

void TST_VKT_HOST_TASKS::works_the_same_when_built_on_first_use_data()
{
    QTest::addColumn<bool>("on_first_use");
    QTest::newRow("built at registration") << false;
    QTest::newRow("built on first use (--lazy)") << true;
}

// What the tasks window does with a dialog, whether the module built it at
// registration or builds it when it is first opened: the tree opens it and
// knows its window, a script's vkt_open_dialog makes it current, its OK
// reaches the console, a reload that replaces it while it is open opens the
// new one in its place, and only the opened dialogs have windows when the
// module builds on first use.
void TST_VKT_HOST_TASKS::works_the_same_when_built_on_first_use()
{
    QFETCH(bool, on_first_use);
    vkt_host_test::module()->set_build_on_first_use(on_first_use);
    const QByteArray dialogs = "<dialog id=\"a\"><title>A</title><field value=\"-n\" default=\"one\">Name</field>"
                               "<tcl>set ::host_test_ok [list a %1]</tcl></dialog>\n"
                               "<dialog id=\"b\"><title>B</title><tcl>set ::host_test_ok b</tcl></dialog>\n";
    write_file(path("tasks.xml"), tasks("lazy", dialogs));
    load({path("tasks.xml")});
    VKT_HOST_TASKS* tasks = m_window->tasks();
    QCOMPARE(dialog_windows(m_window.get()), on_first_use ? 0 : 2);

    // Opened from the tree, as a person does.
    QTreeWidgetItem* item = m_window->tree()->topLevelItem(0)->child(0);
    m_window->tree()->setCurrentItem(item);
    QTest::keyClick(m_window->tree(), Qt::Key_Return);
    QWidget* a = tasks->dialog_widget(QStringLiteral("lazy"), QStringLiteral("a"));
    QVERIFY(a != nullptr);
    QVERIFY(a->isVisible());
    QCOMPARE(tasks->current_dialog(), a);
    QString subsystem;
    QString id;
    QVERIFY(tasks->locate(a, &subsystem, &id));
    QCOMPARE(id, QStringLiteral("a"));
    QCOMPARE(dialog_windows(m_window.get()), 2 - (on_first_use ? 1 : 0));

    // Opened by a script: current, and its OK runs in the console.
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("vkt_open_dialog -s lazy -n b")), TCL_OK);
    QWidget* b = tasks->dialog_widget(QStringLiteral("lazy"), QStringLiteral("b"));
    QVERIFY(b != nullptr);
    QCOMPARE(tasks->current_dialog(), b);
    QSignalSpy emitted(tasks, &VKT_HOST_TASKS::dialog_emitted);
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("::vkt_host::ok")), TCL_OK);
    QCOMPARE(emitted.count(), 1);
    QCOMPARE(emitted.first().first().value<QWidget*>(), b);
    QVERIFY(output().endsWith(QStringLiteral("% set ::host_test_ok b\n=> b")));
    QCOMPARE(tasks->current_dialog(), a);

    // A reload replaces "a" while it is open: the new one opens where it stood.
    QLineEdit* line = field_line(a);
    QVERIFY(line != nullptr);
    line->setText(QStringLiteral("typed"));
    a->move(a->pos() + QPoint(20, 10));
    const QPoint where = a->pos();
    QPointer<QWidget> old_a = a;
    write_file(path("tasks.xml"),
               ::tasks("lazy", QByteArray(dialogs).replace("<title>A</title>", "<title>A2</title>")));
    QCOMPARE(tasks->load(), 0);
    QWidget* new_a = tasks->dialog_widget(QStringLiteral("lazy"), QStringLiteral("a"));
    QVERIFY(new_a != nullptr);
    QVERIFY(new_a != old_a);
    QVERIFY(new_a->isVisible());
    QCOMPARE(new_a->windowTitle(), QStringLiteral("A2"));
    QCOMPARE(new_a->pos(), where);
    QCOMPARE(field_line(new_a)->text(), QStringLiteral("one"));
    QCOMPARE(tasks->current_dialog(), new_a);
    QTRY_VERIFY(old_a == nullptr);
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("::vkt_host::ok")), TCL_OK);
    QVERIFY2(output().endsWith(QStringLiteral("=> a -n one")), qPrintable(output().right(200)));

    vkt_host_test::module()->set_build_on_first_use(false);
}

// The dialog windows under `window` that are on screen.
static QList<QWidget*> open_dialog_windows(QWidget* window)
{
    QList<QWidget*> open;
    for (QObject* child : window->children()) {
        if (child->inherits("VKT_DIALOG_BOX") && static_cast<QWidget*>(child)->isVisible()) {
            open.append(static_cast<QWidget*>(child));
        }
    }
    return open;
}

void TST_VKT_HOST_TASKS::dialog_has_one_window_on_screen_data()
{
    QTest::addColumn<QByteArray>("away");  // the tasks file while the dialog is not in it

    QTest::newRow("left out as refused") << tasks(
        "kept", "<dialog id=\"d\"><field>A</field><field>A</field><tcl>d %1 %2</tcl></dialog>\n"
                "<dialog id=\"other\"><tcl>other</tcl></dialog>\n");
    QTest::newRow("its id renamed") << tasks("kept", "<dialog id=\"renamed\"><tcl>renamed</tcl></dialog>\n");
    QTest::newRow("its subsystem gone") << QByteArray("<tasks/>\n");
}

// A dialog that is open while loads take it away and bring it back, as a
// script that opens it after every load and never hides it does, has one
// window on screen: one that a load takes away stays open, and the load
// that brings the dialog back opens the new window where the old one stood
// and deletes the old one. However many loads, the windows do not pile up.
void TST_VKT_HOST_TASKS::dialog_has_one_window_on_screen()
{
    QFETCH(QByteArray, away);

    const QString file = path("tasks.xml");
    auto back = [](int version) {
        return tasks("kept", "<dialog id=\"d\"><title>Version " + QByteArray::number(version)
                                 + "</title><field>A</field><tcl>d %1</tcl></dialog>\n");
    };
    write_file(file, back(0));
    load({file});
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("vkt_open_dialog -s kept -n d")), TCL_OK);
    QPointer<QWidget> first = m_window->tasks()->dialog_widget(QStringLiteral("kept"), QStringLiteral("d"));
    first->move(70, 80);
    const QPoint position = first->pos();

    for (int version = 1; version <= 4; ++version) {
        write_file(file, away);
        m_window->tasks()->load();
        QPointer<QWidget> stale = m_window->tasks()->dialog_widget(QStringLiteral("kept"), QStringLiteral("d"));
        QVERIFY(stale == nullptr);
        QCOMPARE(open_dialog_windows(m_window.get()).size(), 1);
        stale = open_dialog_windows(m_window.get()).at(0);
        QCOMPARE(stale->pos(), position);
        // Nothing to open: the manager no longer files the dialog.
        QCOMPARE(m_window->tcl()->run_command(QStringLiteral("vkt_open_dialog -s kept -n d")), TCL_OK);
        QCOMPARE(open_dialog_windows(m_window.get()).size(), 1);

        write_file(file, back(version));
        m_window->tasks()->load();
        QWidget* now = m_window->tasks()->dialog_widget(QStringLiteral("kept"), QStringLiteral("d"));
        QVERIFY(now != nullptr);
        QCOMPARE(open_dialog_windows(m_window.get()), QList<QWidget*>{now});
        QCOMPARE(now->pos(), position);
        QCOMPARE(now->windowTitle(), QStringLiteral("Version %1").arg(version));
        QCOMPARE(m_window->tasks()->current_dialog(), now);
        QTRY_VERIFY(stale == nullptr);
        QCOMPARE(m_window->tcl()->run_command(QStringLiteral("vkt_open_dialog -s kept -n d")), TCL_OK);
        QCOMPARE(open_dialog_windows(m_window.get()), QList<QWidget*>{now});
        // The hidden dialogs of the away file went with their load.
        QTRY_COMPARE(dialog_windows(m_window.get()), 1);
    }
    QVERIFY(first == nullptr);
}

int main(int argc, char** argv)
{
    TST_VKT_HOST_TASKS test;
    return vkt_host_test::run(test, argc, argv);
}

#include "tst_vkt_host_tasks.moc"
