// SPDX-License-Identifier: BSD-3-Clause
// The ::vkt_host:: script commands and the current dialog that
// vkt_open_dialog sets.

#include "tests/app/host_fixture.h"

#include "omba/vkt/vkt_object_names.h"

#include <QLineEdit>

// Runs Tcl commands in the host and judges them by return code, by what the console shows or the
// result string holds, and by which dialog is current. The tests share one order: a tasks file is
// written or chosen, loaded into the window, and only then do commands run, since the dialogs come
// from that file. A dialog opened by vkt_open_dialog becomes the target of the ::vkt_host::
// helpers that follow, so the order of commands in a test matters. The table-driven test takes its
// rows from the function with the _data suffix, which Qt Test calls first.
class TST_VKT_HOST_COMMANDS : public VKT_HOST_FIXTURE
{
    Q_OBJECT

private slots:
    void script_helpers_data();
    void script_helpers();
    void open_dialog_sets_the_current_dialog();
    void long_help_describes_the_command_and_its_example_runs();
    void example_is_not_recorded_from_an_edited_command();
};

// The values of a row are streamed in the order of the columns, and their types have to match: a
// bare "" is stored as a QString, and TCL_OK and TCL_ERROR as int. The expected previews all rest
// on the dialog that script_helpers() writes, so a change to its fields, items or marker order
// changes these rows too.
void TST_VKT_HOST_COMMANDS::script_helpers_data()
{
    QTest::addColumn<QString>("open");          // the dialog opened first; empty: none
    QTest::addColumn<QStringList>("commands");  // all but the last must succeed
    QTest::addColumn<int>("code");              // of the last
    QTest::addColumn<QString>("result");        // of the last
    QTest::addColumn<QString>("preview");       // afterwards; empty: not looked at

    const QString form = QStringLiteral("form");
    // The untouched parts of the form explain this preview: an empty Name or Pattern and an
    // unchecked Force add nothing, while Colour stands on the first of its items, red.
    QTest::newRow("choose an item") << form << QStringList{"::vkt_host::choose Format: text"} << TCL_OK << ""
                                    << "run -format text -colour red";
    // A refused item leaves the earlier choice alone, so the preview still has csv, the first item
    // of Format.
    QTest::newRow("choose an item that is not there")
        << form << QStringList{"::vkt_host::choose Format: xml"} << TCL_ERROR << "bad item \"xml\": must be csv or text"
        << "run -format csv -colour red";
    // The caption exists here but belongs to a text field; the helper looks for a combo box with
    // that caption, so the kind of widget counts as well as the name.
    QTest::newRow("choose in a field") << form << QStringList{"::vkt_host::choose Name: a"} << TCL_ERROR
                                       << "no combo box \"Name:\" in the dialog"
                                       << "";
    // No colour starts with z, so the linked command returns an empty list and Colour loses its
    // items. The message then differs from the one for a wrong item, as there are no alternatives
    // to name.
    QTest::newRow("choose in an empty combo box")
        << form << QStringList{"::vkt_host::type Pattern: z", "::vkt_host::choose Colour: red"} << TCL_ERROR
        << "bad item \"red\": the combo box \"Colour:\" has no items"
        << "";
    // The braces are Tcl's and keep a b one argument. The form sets no quoting on Name, so the
    // text enters the command bare.
    QTest::newRow("type into a field") << form << QStringList{"::vkt_host::type Name: {a b}"} << TCL_OK << ""
                                       << "run -name a b -format csv -colour red";
    QTest::newRow("type replaces the text")
        << form << QStringList{"::vkt_host::type Name: first", "::vkt_host::type Name: second"} << TCL_OK << ""
        << "run -name second -format csv -colour red";
    // Once the field is empty its -name switch goes as well, not just the text after it.
    QTest::newRow("type nothing empties the field")
        << form << QStringList{"::vkt_host::type Name: first", "::vkt_host::type Name: {}"} << TCL_OK << ""
        << "run -format csv -colour red";
    // Emptying the field is one change, each key another.
    QTest::newRow("type runs the linked command key by key")
        << form
        << QStringList{"::vkt_host::type Pattern: gr", "set ::host_test::runs 0", "::vkt_host::type Pattern: gre",
                       "list $::host_test::runs [::vkt_host::items Colour:]"}
        << TCL_OK << "4 {green grey}"
        << "run -format csv -pattern gre -colour green";
    QTest::newRow("type into a check box")
        << form << QStringList{"::vkt_host::type Force x"} << TCL_ERROR << "no field \"Force\" in the dialog"
        << "";
    // The result is the state after the call, 1 or 0, and not the word that was passed in.
    QTest::newRow("check a check box") << form << QStringList{"::vkt_host::check Force"} << TCL_OK << "1"
                                       << "run -force -format csv -colour red";
    // Without a second argument check turns the box on; it does not toggle, unlike pin. A second
    // call therefore leaves it at 1.
    QTest::newRow("check twice stays checked")
        << form << QStringList{"::vkt_host::check Force", "::vkt_host::check Force yes"} << TCL_OK << "1"
        << "run -force -format csv -colour red";
    QTest::newRow("uncheck") << form << QStringList{"::vkt_host::check Force", "::vkt_host::check Force false"}
                             << TCL_OK << "0"
                             << "run -format csv -colour red";
    // The word is refused with Tcl's own message for booleans, and the box keeps its state: the
    // preview has no -force.
    QTest::newRow("check with a word that is no boolean") << form << QStringList{"::vkt_host::check Force maybe"}
                                                          << TCL_ERROR << "expected boolean value but got \"maybe\""
                                                          << "run -format csv -colour red";
    QTest::newRow("check a field") << form << QStringList{"::vkt_host::check Name:"} << TCL_ERROR
                                   << "no check box \"Name:\" in the dialog"
                                   << "";
    // OK is a button with a caption too, so this row shows that a caption alone is not enough to
    // be taken for a check box.
    QTest::newRow("check the OK button") << form << QStringList{"::vkt_host::check OK"} << TCL_ERROR
                                         << "no check box \"OK\" in the dialog"
                                         << "";
    // With no argument pin inverts the state. A result of 1 after one call proves that the dialog
    // opened unpinned.
    QTest::newRow("the pin starts off and toggles") << form << QStringList{"::vkt_host::pin"} << TCL_OK << "1"
                                                    << "";
    QTest::newRow("toggled twice") << form << QStringList{"::vkt_host::pin", "::vkt_host::pin"} << TCL_OK << "0"
                                   << "";
    // Two different words for true in a row give 1 both times: with an argument pin sets the state
    // and does not toggle it.
    QTest::newRow("set the pin") << form << QStringList{"::vkt_host::pin true", "::vkt_host::pin on"} << TCL_OK << "1"
                                 << "";
    // The preview is asked for after OK and needs a current dialog, so it answers only because the
    // pin kept this one open.
    QTest::newRow("a pinned dialog stays open after OK")
        << form << QStringList{"::vkt_host::pin 1", "::vkt_host::ok"} << TCL_OK << ""
        << "run -format csv -colour red";
    QTest::newRow("a dialog without a pin")
        << "plain" << QStringList{"::vkt_host::pin"} << TCL_ERROR << "the dialog has no pin"
        << "";
    QTest::newRow("wrong # args") << form << QStringList{"::vkt_host::choose Format:"} << TCL_ERROR
                                  << "wrong # args: should be \"::vkt_host::choose caption item\""
                                  << "";
    // No dialog is open and the call has one argument too many. The usage error wins, so arguments
    // are counted before a dialog is looked for.
    QTest::newRow("wrong # args before no dialog") << "" << QStringList{"::vkt_host::pin a b"} << TCL_ERROR
                                                   << "wrong # args: should be \"::vkt_host::pin ?boolean?\""
                                                   << "";
    // The arguments are well formed in these rows, so the lack of a dialog is the only thing left
    // to complain about. The helper text is part of the row name to keep the names distinct.
    for (const char* helper : {"choose Format: csv", "type Name: a", "check Force", "pin"}) {
        QTest::newRow(qPrintable(QStringLiteral("no dialog: ") + QLatin1String(helper)))
            << "" << QStringList{QStringLiteral("::vkt_host::") + QLatin1String(helper)} << TCL_ERROR
            << "no dialog is open"
            << "";
    }
}

// The helpers that authors' scripts use act on the current dialog as a
// person would, each with Tcl's result or a clear error.
void TST_VKT_HOST_COMMANDS::script_helpers()
{
    QFETCH(QString, open);
    QFETCH(QStringList, commands);
    QFETCH(int, code);
    QFETCH(QString, result);
    QFETCH(QString, preview);

    // The counter in ::host_test::runs lets a row see how often the Colour list was computed. The
    // procedure appends * to the pattern, so an empty pattern matches all four colours. run
    // returns a fixed word that the check of the last output line can recognise.
    write_file(path("procs.tcl"), "namespace eval ::host_test { variable runs 0 }\n"
                                  "proc ::host_test::matches {pattern} {\n"
                                  "    incr ::host_test::runs\n"
                                  "    return [lsearch -all -inline -glob {red green grey blue} $pattern*]\n"
                                  "}\n"
                                  "proc run {args} { return ran }\n");
    // The markers follow the order of the components: %1 Name, %2 Force, %3 Format, %4 Pattern, %5
    // Colour. The braces around %1 in the cmd of Colour keep an empty pattern as one argument;
    // without them the procedure would be called with none and fail. Only the first dialog has a
    // pushpin, so the second serves the row that expects no pin.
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
    // An empty name opens nothing, which is the state that the "no dialog" rows need.
    if (!open.isEmpty()) {
        QCOMPARE(tcl->run_command(QStringLiteral("vkt_open_dialog -s helpers -n ") + open), TCL_OK);
    }

    for (int i = 0; i < commands.size(); ++i) {
        // Only the last command may fail. With two commands, index 0 has to give TCL_OK and index
        // 1 the code of the row; a single command is the last one at once.
        const int expected = i + 1 < commands.size() ? TCL_OK : code;
        QCOMPARE(tcl->run_command(commands.at(i)), expected);
    }
    // Taken before the preview is asked for, because that command adds lines of its own to the
    // output.
    const QString last = output().split(QLatin1Char('\n')).last();
    if (code != TCL_OK) {
        QCOMPARE(last, QStringLiteral("error: ") + result);
    } else if (!result.isEmpty()) {
        QCOMPARE(last, QStringLiteral("=> ") + result);
    } else {
        // An empty result prints no line, so the output ends with the echo of the command. After
        // ::vkt_host::ok it ends with the result of the dialog's command instead, which is "=>
        // ran".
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
void TST_VKT_HOST_COMMANDS::open_dialog_sets_the_current_dialog()
{
    // Both dialogs set the same variable to a different letter, so the output tells which of the
    // two an OK has run.
    write_file(path("tasks.xml"),
               tasks("current", "<dialog id=\"a\"><title>A</title><tcl>set ::host_test_ok a</tcl></dialog>\n"
                                "<dialog id=\"b\"><title>B</title><tcl>set ::host_test_ok b</tcl></dialog>\n"));
    load({path("tasks.xml")});
    VKT_HOST_TASKS* tasks = m_window->tasks();
    // The widgets are fetched once, before anything is opened. The comparisons below are by
    // pointer, so they also require that opening a dialog shows this same widget.
    QWidget* a = tasks->dialog_widget(QStringLiteral("current"), QStringLiteral("a"));
    QWidget* b = tasks->dialog_widget(QStringLiteral("current"), QStringLiteral("b"));
    VKT_HOST_TCL* tcl = m_window->tcl();

    QCOMPARE(tcl->run_command(QStringLiteral("vkt_open_dialog -s current -n a")), TCL_OK);
    QCOMPARE(tcl->run_command(QStringLiteral("vkt_open_dialog -s current -n b")), TCL_OK);
    QCOMPARE(tasks->current_dialog(), b);
    // Open already: it is not shown again, but it is what the script means now.
    QCOMPARE(tcl->run_command(QStringLiteral("vkt_open_dialog -subsys current -na a -p {}")), TCL_OK);
    QCOMPARE(tasks->current_dialog(), a);
    // The usage opens nothing and changes nothing.
    QCOMPARE(tcl->run_command(QStringLiteral("vkt_open_dialog -s current -n b -h")), TCL_OK);
    QCOMPARE(tasks->current_dialog(), a);

    // An unknown id is not a Tcl error: the call returns TCL_OK, and only the current dialog shows
    // that nothing was opened.
    QCOMPARE(tcl->run_command(QStringLiteral("vkt_open_dialog -s current -n no_such_id")), TCL_OK);
    QCOMPARE(tasks->current_dialog(), nullptr);
    QCOMPARE(tcl->run_command(QStringLiteral("::vkt_host::ok")), TCL_ERROR);
    QVERIFY(output().endsWith(QStringLiteral("error: no dialog is open")));
    // Both dialogs are still on the screen, so the failed OK did not fall back to one opened
    // earlier.
    QVERIFY(a->isVisible());
    QVERIFY(b->isVisible());

    // A wrong call leaves the current dialog as it was.
    QCOMPARE(tcl->run_command(QStringLiteral("vkt_open_dialog -s current -n b")), TCL_OK);
    QCOMPARE(tcl->run_command(QStringLiteral("vkt_open_dialog -bogus 1")), TCL_ERROR);
    // The option error above did not clear the current dialog, so this OK reaches b, runs its
    // command and closes it, as it has no pin.
    QCOMPARE(tcl->run_command(QStringLiteral("::vkt_host::ok")), TCL_OK);
    QVERIFY(!b->isVisible());
    QVERIFY(output().endsWith(QStringLiteral("% set ::host_test_ok b\n=> b")));
}

// -long_help is the usage followed by a description of the command, whose
// last line is an example that opens an example dialog with two presets.
void TST_VKT_HOST_COMMANDS::long_help_describes_the_command_and_its_example_runs()
{
    // The example names a dialog of the default tasks file, so that file has to be loaded before
    // the example can run.
    load({VKT_HOST_OPTIONS::default_tasks_file()});
    VKT_HOST_TCL* tcl = m_window->tcl();
    QString usage;
    QString long_help;
    QCOMPARE(tcl->run_command(QStringLiteral("vkt_open_dialog -help"), false, &usage), TCL_OK);
    QCOMPARE(tcl->run_command(QStringLiteral("vkt_open_dialog -long_help"), false, &long_help), TCL_OK);
    QVERIFY2(long_help.startsWith(usage + QStringLiteral("\n\nDescription:\n")), qPrintable(long_help));
    QVERIFY(long_help.contains(QStringLiteral("\n\nExample:\n")));
    // Neither form of the help may open a dialog; otherwise the preview below could come from
    // something other than the example.
    QCOMPARE(m_window->tasks()->current_dialog(), nullptr);

    // Index -1 takes the text after the last newline. A trailing newline in the help would make it
    // empty and fail the next check. Trimming drops the indentation.
    const QString example = long_help.section(QLatin1Char('\n'), -1).trimmed();
    QVERIFY2(example.startsWith(QStringLiteral("vkt_open_dialog ")), qPrintable(example));
    QCOMPARE(tcl->run_command(example), TCL_OK);
    QString preview;
    QCOMPARE(tcl->run_command(QStringLiteral("::vkt_host::preview"), false, &preview), TCL_OK);
    // Only the preview is read and OK is not pressed, so the export does not run and no file is
    // needed at that path.
    QCOMPARE(preview, QStringLiteral("export_data -file \"/tmp/orders.csv\" -force -format csv"));
}

// ::vkt_host::example reproduces a command from the dialog's values; one
// typed into the command line by hand has none that make it, so it is
// refused rather than recorded as an example that cannot pass.
void TST_VKT_HOST_COMMANDS::example_is_not_recorded_from_an_edited_command()
{
    write_file(path("tasks.xml"),
               "<tasks><subsystem name=\"s\"><dialog id=\"d\">"
               "<checkbox value=\"-v\">Verbose</checkbox><tcl>set ::ran {%1}</tcl></dialog></subsystem></tasks>");
    load({path("tasks.xml")});
    VKT_HOST_TCL* tcl = m_window->tcl();
    QString result;
    // Nothing has been sent from a dialog yet, so there is no command to make an example of.
    QCOMPARE(tcl->run_command(QStringLiteral("::vkt_host::example"), false, &result), TCL_ERROR);
    QCOMPARE(result, QStringLiteral("no dialog has emitted a command yet"));

    // The preset checks the box, so %1 becomes -v and the command reads set ::ran {-v}. The
    // recorded example has to carry the same preset, Verbose=true, next to that text.
    QCOMPARE(tcl->run_command(QStringLiteral("vkt_open_dialog -s s -n d -params Verbose=true")), TCL_OK);
    QCOMPARE(tcl->run_command(QStringLiteral("::vkt_host::ok")), TCL_OK);
    QCOMPARE(tcl->run_command(QStringLiteral("::vkt_host::example checked"), false, &result), TCL_OK);
    QCOMPARE(result,
             QStringLiteral("<example description=\"checked\" params=\"Verbose=true\">set ::ran {-v}</example>"));

    // The first OK closed the dialog, which has no pin, so it is opened again before its command
    // line is edited.
    QCOMPARE(tcl->run_command(QStringLiteral("vkt_open_dialog -s s -n d")), TCL_OK);
    auto* line = m_window->tasks()->current_dialog()->findChild<QLineEdit*>(
        QString::fromLatin1(vkt_object_names::k_tcl_command_line_edit));
    QVERIFY(line != nullptr);
    // Moves the cursor to the end without selecting, so that the keys add to the command and
    // replace none of it.
    line->end(false);
    // The added text is a Tcl comment: the command still runs and gives TCL_OK, yet it is no
    // longer the text that the values of the dialog produce. The refusal below thus comes from the
    // edit and not from a failed command.
    QTest::keyClicks(line, QStringLiteral(" ;# by hand"));
    QCOMPARE(tcl->run_command(QStringLiteral("::vkt_host::ok")), TCL_OK);
    QCOMPARE(tcl->run_command(QStringLiteral("::vkt_host::example"), false, &result), TCL_ERROR);
    QCOMPARE(result, QStringLiteral("the last command of the dialog \"d\" (s/d) was edited in its command line: no "
                                    "presets reproduce it"));
}

// The class with Q_OBJECT is defined in a .cpp, so the .moc include at the end is needed to
// compile the code that moc makes for it.
int main(int argc, char** argv)
{
    TST_VKT_HOST_COMMANDS test;
    return vkt_host_test::run(test, argc, argv);
}

#include "tst_vkt_host_commands.moc"
