// SPDX-License-Identifier: BSD-3-Clause
// The checker's checks of <example> elements: each case a small dialog and
// the diagnostics it must give, at their lines and columns; the words that
// tell the author what is wrong; and the reading of an example's lists that
// the checker and vkt_host --test share.

#include "checker/vkt_lint_checker.h"
#include "checker/vkt_lint_examples.h"

#include <QtTest>

#include <tinyxml2.h>

namespace {

// "LINE:COLUMN: SEVERITY [CHECK]", and " => SUGGESTION" when there is one.
QStringList brief(const QList<VKT_LINT_DIAGNOSTIC>& diagnostics)
{
    // Kept as text so that a failing case shows readable positions and check names instead of
    // structures.
    QStringList lines;
    for (const VKT_LINT_DIAGNOSTIC& d : diagnostics) {
        // The four-argument form of arg fills its places in one pass, so a percent sign in a check
        // name would not be taken for another place.
        QString line = QStringLiteral("%1:%2: %3 [%4]")
                           .arg(QString::number(d.line), QString::number(d.column),
                                QString::fromLatin1(vkt_lint_severity_name(d.severity)), d.check);
        // The arrow appears just when a suggestion exists, so a row without it also demands that
        // none was given.
        if (!d.suggestion.isEmpty()) {
            line += QStringLiteral(" => ") + d.suggestion;
        }
        lines.append(line);
    }
    return lines;
}

// Runs a new checker on the text in memory, so diagnostics of one case cannot reach the next. The
// file name is a label that brief() leaves out.
QList<VKT_LINT_DIAGNOSTIC> check(const QByteArray& text)
{
    VKT_LINT_CHECKER checker;
    checker.check_text(QStringLiteral("case.xml"), text);
    return checker.diagnostics();
}

// The dialog of the cases: a field, a check box and a combo box, then the
// examples of the case.
QByteArray dialog_with(const QByteArray& examples)
{
    return QByteArray("<dialog id=\"export\">\n"
                      "  <field value=\"-file\" quotes=\"true\" default=\"out.txt\">File</field>\n"
                      "  <checkbox value=\"-force\">Overwrite</checkbox>\n"
                      "  <combobox value=\"-format\" cmd=\"list csv text\">Format</combobox>\n"
                      "  <tcl>export_data %1 %2 %3</tcl>\n")
           + examples + QByteArray("</dialog>\n");
}

}  // namespace

// Qt Test runs each slot once for every row of the _data slot of the same name, so a new case
// needs a row and no new code. The first two pairs send an example through the checker inside
// dialog_with(); the last pair calls the reader of examples directly.
class TST_VKT_LINT_EXAMPLES : public QObject
{
    Q_OBJECT

private slots:
    void checks_data();
    void checks();
    void messages_data();
    void messages();
    void reads_lists_data();
    void reads_lists();
};

void TST_VKT_LINT_EXAMPLES::checks_data()
{
    QTest::addColumn<QByteArray>("examples");
    QTest::addColumn<QStringList>("expected");

    // The second example presets nothing, so its command has the field's default out.txt, no
    // -force, and csv, the first item of the combo box.
    QTest::newRow("clean: presets, a choice, a description")
        << QByteArray("  <example description=\"overwrite\" params=\"{File=my report.csv} Overwrite=true\" "
                      "choose=\"Format=text\">export_data -file \"my report.csv\" -force -format text</example>\n"
                      "  <example>export_data -file \"out.txt\" -format csv</example>\n")
        << QStringList();
    // The entry is cut at its first "=", so File=a=b gives the value a=b. An entry with nothing
    // after "=" is a valid empty value, and the command then has no -file.
    QTest::newRow("clean: a value holding =, and an empty one")
        << QByteArray("  <example params=\"File=a=b\">export_data -file \"a=b\" -format csv</example>\n"
                      "  <example params=\"File=\">export_data -format csv</example>\n")
        << QStringList();
    // Column 12 is the attribute: two blanks, then "<example" in columns 3 to 10, a blank, and
    // params. Errors about a list are expected there, errors about the example as a whole at
    // column 3.
    QTest::newRow("params: a name the dialog lacks, with the nearest")
        << QByteArray("  <example params=\"Fiel=x\">export_data -file \"x\" -format csv</example>\n")
        << QStringList{QStringLiteral("6:12: error [example-params] => File")};
    // The name exists but belongs to the wrong kind of component, so the error comes without a
    // suggestion.
    QTest::newRow("params: a combo box") << QByteArray(
        "  <example params=\"Format=text\">export_data -file \"out.txt\" -format text</example>\n")
                                         << QStringList{QStringLiteral("6:12: error [example-params]")};
    // Overwrite is a check box of the dialog, yet the name alone is an error: an entry needs "="
    // and a value.
    QTest::newRow("params: no =") << QByteArray(
        "  <example params=\"Overwrite\">export_data -file \"out.txt\" -force -format csv</example>\n")
                                  << QStringList{QStringLiteral("6:12: error [example-params]")};
    // The open brace makes the whole attribute unreadable as a list, which gives one error and
    // none for its entries.
    QTest::newRow("params: no Tcl list") << QByteArray(
        "  <example params=\"{File=a\">export_data -file \"a\" -format csv</example>\n")
                                         << QStringList{QStringLiteral("6:12: error [example-params]")};
    QTest::newRow("choose: a name the dialog lacks")
        << QByteArray("  <example choose=\"Formats=text\">export_data -file \"out.txt\" -format text</example>\n")
        << QStringList{QStringLiteral("6:12: error [example-choose] => Format")};
    // The reverse of the combo box in params: a field is known to the dialog but cannot be chosen
    // from.
    QTest::newRow("choose: a field") << QByteArray(
        "  <example choose=\"File=x\">export_data -file \"x\" -format csv</example>\n")
                                     << QStringList{QStringLiteral("6:12: error [example-choose]")};
    QTest::newRow("choose: no =") << QByteArray(
        "  <example choose=\"text\">export_data -file \"out.txt\" -format text</example>\n")
                                  << QStringList{QStringLiteral("6:12: error [example-choose]")};
    // An element without text and one with blanks alone are both empty. The second gets no
    // example-blanks besides, and the different presets keep the two from counting as repeated.
    QTest::newRow("empty command") << QByteArray(
        "  <example params=\"Overwrite=true\"/>\n  <example params=\"File=x\">  </example>\n")
                                   << QStringList{QStringLiteral("6:3: error [example-empty]"),
                                                  QStringLiteral("7:3: error [example-empty]")};
    // The line breaks and the indent around the command are the fault here, and the suggestion is
    // the same command without them.
    QTest::newRow("a command with blanks the preview never has")
        << QByteArray("  <example>\n    export_data -file \"out.txt\" -format csv\n  </example>\n")
        << QStringList{QStringLiteral("6:3: error [example-blanks] => export_data -file \"out.txt\" -format csv")};
    // The third example repeats the first, since {Overwrite=true} and Overwrite=true are the same
    // entry once the list is split. The second has the entries the other way round and gets no
    // warning. The texts a, b and c match no command of this dialog, and no complaint about that
    // is expected.
    QTest::newRow("repeated: the same presets in another order count apart")
        << QByteArray("  <example params=\"Overwrite=true File=x\">a</example>\n"
                      "  <example params=\"File=x Overwrite=true\">b</example>\n"
                      "  <example params=\"{Overwrite=true} File=x\">c</example>\n")
        << QStringList{QStringLiteral("8:3: warning [example-repeated]")};
    // Having no presets and no choices counts as a setting like any other, so the second bare
    // example repeats the first.
    QTest::newRow("repeated: two without presets") << QByteArray("  <example>a</example>\n  <example>b</example>\n")
                                                   << QStringList{QStringLiteral("7:3: warning [example-repeated]")};
    // The presets differ here, so the shared description is enough for the warning.
    QTest::newRow("repeated: one description")
        << QByteArray("  <example description=\"d\">a</example>\n"
                      "  <example description=\"d\" params=\"File=x\">b</example>\n")
        << QStringList{QStringLiteral("7:3: warning [example-repeated]")};
    // The element b starts at column 28, right after the text a in column 27. That text still
    // counts as the command, as no example-empty is expected.
    QTest::newRow("an unknown attribute, and an element inside")
        << QByteArray("  <example param=\"File=x\">a<b/></example>\n")
        << QStringList{QStringLiteral("6:12: warning [unknown-attribute] => params"),
                       QStringLiteral("6:28: warning [unknown-element]")};
    // The element is not taken for an example, so the one diagnostic concerns its name.
    QTest::newRow("a misspelt example element gets the name")
        << QByteArray("  <exmple>a</exmple>\n")
        << QStringList{QStringLiteral("6:3: warning [unknown-element] => example")};
}

void TST_VKT_LINT_EXAMPLES::checks()
{
    QFETCH(QByteArray, examples);
    QFETCH(QStringList, expected);
    // The whole list is compared, so an extra, missing or reordered diagnostic fails the case too.
    QCOMPARE(brief(check(dialog_with(examples))), expected);
}

// The words that say what is wrong, whole.
void TST_VKT_LINT_EXAMPLES::messages_data()
{
    QTest::addColumn<QByteArray>("examples");
    QTest::addColumn<QString>("message");

    // An example with a description is named by it. The preset is shown without its braces, as the
    // entry x was read from the list: {Fiel=a b} becomes Fiel=a b.
    QTest::newRow("params: a name the dialog lacks")
        << QByteArray("<example description=\"x\" params=\"{Fiel=a b}\">c</example>")
        << "the preset \"Fiel=a b\" of the example \"x\" names no check box or field of the dialog";
    // Without a description the example is named by its number, counted from 1. The text also
    // points to the attribute that does the job, and the next row does so the other way round.
    QTest::newRow("params: a combo box")
        << QByteArray("<example params=\"Format=text\">c</example>")
        << "the preset \"Format=text\" of the example 1 names a combo box, which presets cannot set; choose its "
           "item with choose";
    QTest::newRow("choose: a check box")
        << QByteArray("<example choose=\"Overwrite=true\">c</example>")
        << "the choice \"Overwrite=true\" of the example 1 names the check box \"Overwrite\", not a combo box; "
           "preset it with params";
    QTest::newRow("repeated presets") << QByteArray(
        "<example params=\"File=x\">a</example>\n<example description=\"again\" params=\"File=x\">b</example>")
                                      << "the example \"again\" presets and chooses what the example 1 at line 6 does";
}

void TST_VKT_LINT_EXAMPLES::messages()
{
    QFETCH(QByteArray, examples);
    QFETCH(QString, message);
    QStringList found;
    // The loop holds on to the list that check() returns until it ends, so the references stay
    // valid.
    for (const VKT_LINT_DIAGNOSTIC& d : check(dialog_with(examples))) {
        found.append(d.message);
    }
    // Comparing with a list of one also proves that the example gives no second diagnostic.
    QCOMPARE(found, QStringList{message});
}

// What vkt_host --test presets and chooses: the attributes split as Tcl
// lists, each entry at its first "=", the text untrimmed.
void TST_VKT_LINT_EXAMPLES::reads_lists_data()
{
    QTest::addColumn<QByteArray>("example");
    QTest::addColumn<QStringList>("presets");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<bool>("lists");
    QTest::addColumn<QString>("expected");

    // Three ways to write an entry: braces around a blank, a plain word, and a backslash before a
    // blank. The doubled backslash is one in the XML, so the last entry reads "Long name=x".
    QTest::newRow("braces, a backslash, and = in a value")
        << QByteArray("<example params=\"{File=my report.csv} Pattern=a=b Long\\ name=x\" "
                      "choose=\"{Key column=city}\"> run  it </example>")
        << QStringList{QStringLiteral("File=my report.csv"), QStringLiteral("Pattern=a=b"),
                       QStringLiteral("Long name=x")}
        << QStringList{QStringLiteral("Key column=city")} << true << QStringLiteral(" run  it ");
    // The entity &quot; becomes a quote that is never closed, as the brace in params is. Both
    // lists come back empty and marked as no list, while the command is still read.
    QTest::newRow("no Tcl list") << QByteArray("<example params=\"{a\" choose=\"&quot;b\">c</example>") << QStringList()
                                 << QStringList() << false << QStringLiteral("c");
}

void TST_VKT_LINT_EXAMPLES::reads_lists()
{
    QFETCH(QByteArray, example);
    QFETCH(QStringList, presets);
    QFETCH(QStringList, choices);
    QFETCH(bool, lists);
    QFETCH(QString, expected);

    // Entities must be decoded for the quote in the second row, and white space must be preserved,
    // as collapsing it would turn " run  it " into "run it".
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    QCOMPARE(document.Parse(("<dialog>" + example + "</dialog>").constData()), tinyxml2::XML_SUCCESS);
    const QList<VKT_EXAMPLE> examples = vkt_read_examples(document.RootElement());
    // Checked before first() is used, which needs a list that is not empty; a failing QCOMPARE
    // leaves the test at once.
    QCOMPARE(examples.size(), 1);
    QCOMPARE(examples.first().presets, presets);
    QCOMPARE(examples.first().choices, choices);
    // One column serves both flags, so in a row params and choose must be both readable or both
    // not.
    QCOMPARE(examples.first().params_is_list, lists);
    QCOMPARE(examples.first().choose_is_list, lists);
    QCOMPARE(examples.first().expected, expected);

    // Written back as a list, the entries read the same.
    QStringList again;
    // Joining has to quote again: "File=my report.csv" written bare would split into two entries.
    // For the row without presets an empty list makes the trip.
    QVERIFY(vkt_split_tcl_list(vkt_join_tcl_list(presets), &again));
    QCOMPARE(again, presets);
}

// No widget is needed, so the test runs without a display. The moc file is included below because
// the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TST_VKT_LINT_EXAMPLES)
#include "tst_vkt_lint_examples.moc"
