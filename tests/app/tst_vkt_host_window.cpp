// SPDX-License-Identifier: BSD-3-Clause
// The tasks window: emitted commands echoed and failed ones reopening their
// dialog, accessible names, the tree, Open, Reload and About.

#include "tests/app/host_fixture.h"

// Drives the host's tasks window the way a user or a script would and checks what its dialogs,
// tree, status line and console show afterwards. Apart from the accessible-name and About checks,
// a test first writes its task definitions, with Tcl procedures where it needs them, and then
// registers them with load, so the files must be complete before that call. Commands then go in
// through the window's Tcl object, key presses or clicks, and results are read from the dialog
// widgets and the accumulated console output. Slots ending in _data supply the rows for the slot
// of the same name.
class TST_VKT_HOST_WINDOW : public VKT_HOST_FIXTURE
{
    Q_OBJECT

private slots:
    void emitted_commands_are_echoed_and_item_commands_are_not();
    void failed_emitted_command_reopens_dialog_data();
    void failed_emitted_command_reopens_dialog();
    void accessible_names_data();
    void accessible_names();
    void enter_on_subsystem_row_toggles_it();
    void open_adds_a_tasks_file();
    void about_names_the_versions();
    void tree_opens_dialog_reset_data();
    void tree_opens_dialog_reset();
    void reload_shortcut_registers_edited_definitions();
};

// The dialog's OK goes through the manager's run_cmd; the host echoes and
// runs the command. The combo box's item command runs on every keystroke in
// the linked field, quietly.
void TST_VKT_HOST_WINDOW::emitted_commands_are_echoed_and_item_commands_are_not()
{
    // The variable runs counts calls to matches, which makes the quiet item command observable
    // without any console output. matches treats the typed text as a prefix, and paint returns
    // only its last argument, so its result shows which colour was passed.
    write_file(path("procs.tcl"), "namespace eval ::host_test { variable runs 0 }\n"
                                  "proc ::host_test::matches {pattern} {\n"
                                  "    incr ::host_test::runs\n"
                                  "    return [lsearch -all -inline -glob {red green grey blue} $pattern*]\n"
                                  "}\n"
                                  "proc paint {args} { return \"painted [lindex $args end]\" }\n");
    // In the combo box's cmd, %1 is the text of the linked field, which is found by its caption
    // Pattern. In the tcl element, %1 and %2 are instead the contributions of the first and second
    // component, each with its value prefix.
    write_file(
        path("tasks.xml"),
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

    // Counting line breaks before typing gives a baseline: one echoed item command would add a
    // line and fail the comparison below.
    const int lines_before = output().count(QLatin1Char('\n'));
    // Only the difference between two readings is checked, so the test does not depend on how
    // often opening the dialog already ran the command. Each reading is copied into a QString at
    // once because Tcl owns the returned text and may replace it when the variable changes.
    const QString runs_before = QString::fromUtf8(
        Tcl_GetVar(wexl_get_interpreter(), "::host_test::runs", TCL_GLOBAL_ONLY));
    QLineEdit* line = field_line(dialog);
    QVERIFY(line != nullptr);
    // Two keystrokes change the field twice, first to "g" and then to "gr", so the counter must
    // rise by exactly 2.
    QTest::keyClicks(line, QStringLiteral("gr"));
    const QString runs_after = QString::fromUtf8(
        Tcl_GetVar(wexl_get_interpreter(), "::host_test::runs", TCL_GLOBAL_ONLY));
    QCOMPARE(runs_after.toInt(), runs_before.toInt() + 2);
    auto* combo = dialog->findChild<QComboBox*>();
    QVERIFY(combo != nullptr);
    // The pattern gr* matches green and grey but not red or blue. List order is kept, so green
    // comes first and is the item that the emitted command carries below.
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), QStringLiteral("green"));
    QCOMPARE(output().count(QLatin1Char('\n')), lines_before);

    QCOMPARE(tcl->run_command(QStringLiteral("::vkt_host::ok")), TCL_OK);
    QVERIFY(!dialog->isVisible());
    // The field gives "-pattern gr" and the combo box "-colour green", which makes "paint -pattern
    // gr -colour green". paint returns its last argument, hence "painted green". The ok command
    // itself is echoed first, then the command that it emitted.
    QVERIFY2(output().contains(QStringLiteral("% ::vkt_host::ok\n% paint -pattern gr -colour green\n=> painted green")),
             qPrintable(output()));

    // An emitted command that fails shows its error.
    QCOMPARE(tcl->run_command(QStringLiteral("vkt_open_dialog -s echo -n fails")), TCL_OK);
    QCOMPARE(tcl->run_command(QStringLiteral("::vkt_host::ok")), TCL_OK);
    // The note names the dialog by its id. It must be the last output, after the echo and the
    // error.
    QVERIFY2(output().endsWith(QStringLiteral("% error {the task failed}\nerror: the task failed\n"
                                              "# the dialog \"fails\" is open again as it was, so that its values can "
                                              "be corrected")),
             qPrintable(output()));
}

void TST_VKT_HOST_WINDOW::failed_emitted_command_reopens_dialog_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("fails");

    // The procedure store accepts only the table "orders", so "missing" raises an error while
    // "orders" succeeds.
    QTest::newRow("fails: open again as it was") << "missing" << true;
    QTest::newRow("succeeds: stays closed") << "orders" << false;
}

// A dialog whose command fails opens again with the values that the user
// entered, not reset, while another dialog shown after it stays as it is;
// every emitted command joins the console's history.
void TST_VKT_HOST_WINDOW::failed_emitted_command_reopens_dialog()
{
    QFETCH(QString, table);
    QFETCH(bool, fails);

    // For "store -table missing -replace" the list args holds -table at index 0 and missing at
    // index 1, so index 1 is the table name.
    write_file(path("procs.tcl"), "proc store {args} {\n"
                                  "    set table [lindex $args 1]\n"
                                  "    if {$table ne \"orders\"} { error \"no table $table\" }\n"
                                  "    return \"stored into $table\"\n"
                                  "}\n");
    // The defaults are the table "orders" and an unchecked box. In the failing row both differ
    // from the preset values, so a dialog that was reset on reopening could not pass.
    write_file(path("tasks.xml"),
               tasks("fail",
                     "<dialog id=\"store\"><title>Store</title>"
                     "<field value=\"-table\" default=\"orders\">Table</field>"
                     "<checkbox value=\"-replace\">Replace</checkbox>"
                     "<tcl>store %1 %2</tcl></dialog>\n"
                     "<dialog id=\"other\"><title>Other</title><field default=\"o\">Note</field></dialog>\n",
                     "procs.tcl"));
    load({path("tasks.xml")});
    VKT_HOST_TCL* tcl = m_window->tcl();
    QCOMPARE(tcl->run_command(QStringLiteral("vkt_open_dialog -s fail -n store -p {Table=%1 Replace=true}").arg(table)),
             TCL_OK);
    // Opened second, so this dialog is the one shown last. Its preset "kept" differs from its
    // default "o", which would reveal an unwanted reset.
    QCOMPARE(tcl->run_command(QStringLiteral("vkt_open_dialog -s fail -n other -p {Note=kept}")), TCL_OK);
    QWidget* dialog = m_window->tasks()->dialog_widget(QStringLiteral("fail"), QStringLiteral("store"));
    QWidget* other = m_window->tasks()->dialog_widget(QStringLiteral("fail"), QStringLiteral("other"));
    QVERIFY(dialog != nullptr && other != nullptr);

    // Its own OK, not ::vkt_host::ok, which would press the dialog shown last.
    auto* ok = dialog->findChild<QAbstractButton*>(QStringLiteral("m_ok_button"));
    QVERIFY(ok != nullptr);
    ok->click();

    // The checked box contributes its bare value, so the row "missing" gives "store -table missing
    // -replace".
    const QString command = QStringLiteral("store -table %1 -replace").arg(table);
    QVERIFY(m_window->console()->history().contains(command));
    QCOMPARE(dialog->isVisible(), fails);
    QVERIFY(other->isVisible());
    QCOMPARE(field_line(other)->text(), QStringLiteral("kept"));
    if (fails) {
        // The two-argument form of arg fills both markers in one pass, so a percent sign inside
        // the command could not be taken for a marker.
        QVERIFY2(output().endsWith(QStringLiteral("% %1\nerror: no table %2\n# the dialog \"store\" is open again as "
                                                  "it was, so that its values can be corrected")
                                       .arg(command, table)),
                 qPrintable(output()));
        QCOMPARE(field_line(dialog)->text(), table);
        auto* replace = dialog->findChild<QCheckBox*>();
        QVERIFY(replace != nullptr);
        QVERIFY(replace->isChecked());
        // The dialog's command line must agree with the restored values, not just the separate
        // widgets.
        QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("tcl_command_line_edit"))->text(), command);
    } else {
        QVERIFY(output().endsWith(QStringLiteral("=> stored into orders")));
    }

    // Up in the console brings the emitted command back.
    VKT_HOST_CONSOLE_INPUT* input = m_window->console()->input_line();
    // A single press is enough only if the emitted command is the newest history entry.
    QTest::keyClick(input, Qt::Key_Up);
    QCOMPARE(input->toPlainText(), command);
}

void TST_VKT_HOST_WINDOW::accessible_names_data()
{
    QTest::addColumn<QString>("object_name");
    QTest::addColumn<QString>("name");

    // Widgets are looked up by object name, so renaming one in the window breaks its row here.
    QTest::newRow("tree") << "vkt_host_tasks_tree"
                          << "Tasks";
    QTest::newRow("console output") << "vkt_host_console_output"
                                    << "Console output";
    QTest::newRow("console input") << "vkt_host_console_input"
                                   << "Console input";
}

void TST_VKT_HOST_WINDOW::accessible_names()
{
    QFETCH(QString, object_name);
    QFETCH(QString, name);

    auto* widget = m_window->findChild<QWidget*>(object_name);
    // A failed QVERIFY leaves the test function at once, which keeps the null pointer from being
    // used in the next line.
    QVERIFY(widget != nullptr);
    QCOMPARE(accessible_name(widget), name);
}

void TST_VKT_HOST_WINDOW::enter_on_subsystem_row_toggles_it()
{
    write_file(path("tasks.xml"), tasks("rows", "<dialog id=\"d\"><title>D</title><tcl>d</tcl></dialog>\n"));
    load({path("tasks.xml")});
    QTreeWidget* tree = m_window->tree();
    QTreeWidgetItem* subsystem = tree->topLevelItem(0);
    QVERIFY(subsystem->isExpanded());
    // Keys act on the current item, so the subsystem row has to be made current first.
    tree->setCurrentItem(subsystem);

    // Qt reports the main Return key and the keypad's Enter as different keys. The first press
    // collapses the row and the second expands it again, so both are shown to work.
    QTest::keyClick(tree, Qt::Key_Return);
    QVERIFY(!subsystem->isExpanded());
    QTest::keyClick(tree, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(subsystem->isExpanded());
    QVERIFY(!m_window->tasks()->dialog_widget(QStringLiteral("rows"), QStringLiteral("d"))->isVisible());
}

// File > Open's work: a new file joins those registered; one already
// registered is not added twice.
void TST_VKT_HOST_WINDOW::open_adds_a_tasks_file()
{
    write_file(path("one.xml"), tasks("first", "<dialog id=\"d\"><tcl>one</tcl></dialog>\n"));
    write_file(path("two.xml"), tasks("second", "<dialog id=\"d\"><tcl>two</tcl></dialog>\n"));
    load({path("one.xml")});
    // Only the shortcut of the action is checked; the path is handed to add_tasks_file directly,
    // without triggering the action.
    QCOMPARE(m_window->open_action()->shortcut(), QKeySequence(QKeySequence::Open));
    QCOMPARE(m_window->statusBar()->currentMessage(), QStringLiteral("1 dialog in 1 subsystem from 1 tasks file"));

    m_window->add_tasks_file(path("two.xml"));
    // Files keep the order in which they were added, and so do the subsystems in the tree. Both
    // files use the dialog id "d", which is no clash because dialogs are looked up by subsystem
    // and id together.
    QCOMPARE(m_window->tasks()->files(), QStringList({path("one.xml"), path("two.xml")}));
    QCOMPARE(m_window->tree()->topLevelItemCount(), 2);
    QCOMPARE(m_window->tree()->topLevelItem(1)->text(0), QStringLiteral("second"));
    QCOMPARE(m_window->statusBar()->currentMessage(), QStringLiteral("2 dialogs in 2 subsystems from 2 tasks files"));

    m_window->add_tasks_file(path("one.xml"));
    QCOMPARE(m_window->tasks()->files().size(), 2);
    QCOMPARE(m_window->tasks()->subsystems().size(), 2);
}

void TST_VKT_HOST_WINDOW::about_names_the_versions()
{
    m_window->about_action()->trigger();
    auto* box = m_window->findChild<QMessageBox*>(QStringLiteral("vkt_host_about_box"));
    QVERIFY(box != nullptr);
    // The box must not be modal, so that the window stays usable while it is open.
    QVERIFY(!box->isModal());
    const QString text = box->text();
    QCOMPARE(text, m_window->about_text());
    QVERIFY2(text.contains(QStringLiteral("Module: ::morvane::vkt 1.0")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Qt: ") + QLatin1String(qVersion())), qPrintable(text));
    // TCL_VERSION holds only the major and minor number, such as 8.6. The added dot therefore
    // requires that a patch level follows in the text.
    QVERIFY2(text.contains(QStringLiteral("Tcl: ") + QLatin1String(TCL_VERSION) + QLatin1Char('.')), qPrintable(text));
    box->close();
}

void TST_VKT_HOST_WINDOW::tree_opens_dialog_reset_data()
{
    QTest::addColumn<bool>("double_click");
    QTest::newRow("Enter") << false;
    QTest::newRow("double-click") << true;
}

// The tree opens the dialog of the current item with its defaults, also
// when the dialog was edited and hidden before.
void TST_VKT_HOST_WINDOW::tree_opens_dialog_reset()
{
    QFETCH(bool, double_click);
    write_file(path("tasks.xml"),
               tasks("tree", "<dialog id=\"first\"><title>First</title>"
                             "<field default=\"the default\">Name</field><tcl>say %1</tcl></dialog>\n"
                             "<dialog id=\"second\"><title>Second</title></dialog>\n"));
    load({path("tasks.xml")});
    m_window->show();
    // The click position below comes from the tree's geometry, so the window has to be on screen
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    QTreeWidget* tree = m_window->tree();
    QCOMPARE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* subsystem = tree->topLevelItem(0);
    QCOMPARE(subsystem->text(0), QStringLiteral("tree"));
    QCOMPARE(subsystem->childCount(), 2);
    QCOMPARE(subsystem->child(1)->text(1), QStringLiteral("Second"));
    QTreeWidgetItem* item = subsystem->child(0);
    // After loading, the first dialog's row is already current, which is why the Enter case needs
    // no selection step.
    QCOMPARE(tree->currentItem(), item);

    QWidget* dialog = m_window->tasks()->dialog_widget(QStringLiteral("tree"), QStringLiteral("first"));
    QVERIFY(dialog != nullptr);
    // The preset list has one element, Name=edited, which replaces the default. No procedure named
    // say is defined, so preview returning "say edited" shows the assembled command and not the
    // result of running it.
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("vkt_open_dialog -s tree -n first -p {{Name=edited}}")),
             TCL_OK);
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("::vkt_host::preview")), TCL_OK);
    QVERIFY(output().endsWith(QStringLiteral("=> say edited")));
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("::vkt_host::cancel")), TCL_OK);
    QVERIFY(!dialog->isVisible());

    if (double_click) {
        // visualItemRect answers in viewport coordinates, so the mouse events go to the viewport
        // and not to the tree. The single click comes first to show that it alone opens nothing.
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
    // Had the hidden dialog been shown again without a reset, this would still read "say edited".
    QVERIFY(output().endsWith(QStringLiteral("=> say the default")));

    // The subsystem line opens nothing.
    dialog->hide();
    tree->setCurrentItem(subsystem);
    QTest::keyClick(tree, Qt::Key_Return);
    QVERIFY(!dialog->isVisible());
}

void TST_VKT_HOST_WINDOW::reload_shortcut_registers_edited_definitions()
{
    write_file(path("tasks.xml"),
               tasks("reload", "<dialog id=\"d\"><title>Before</title><tcl>before</tcl></dialog>\n"));
    load({path("tasks.xml")});
    QCOMPARE(m_window->tree()->topLevelItem(0)->child(0)->text(1), QStringLiteral("Before"));
    // A QPointer turns null when its widget is destroyed, so it can be tested later without
    // touching a deleted object.
    QPointer<QWidget> old_dialog = m_window->tasks()->dialog_widget(QStringLiteral("reload"), QStringLiteral("d"));
    QVERIFY(old_dialog != nullptr);

    write_file(path("tasks.xml"), tasks("reload", "<dialog id=\"d\"><title>After</title><tcl>after</tcl></dialog>\n"
                                                  "<dialog id=\"e\"><title>New</title></dialog>\n"));
    m_window->show();
    m_window->activateWindow();
    // A shortcut is delivered only in the active window, so without this wait the key press could
    // be lost.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(m_window->tree(), Qt::Key_R, Qt::ControlModifier);

    // The row is fetched after the reload, since items taken before it may have been replaced.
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
    // Two windows are those of d and e; a third would mean that the replaced one was left behind.
    QCOMPARE(dialog_windows(m_window.get()), 2);
}

int main(int argc, char** argv)
{
    TST_VKT_HOST_WINDOW test;
    // The shared runner's result becomes the exit code, so a failing test fails the process.
    return vkt_host_test::run(test, argc, argv);
}

#include "tst_vkt_host_window.moc"
