// SPDX-License-Identifier: BSD-3-Clause
// The checks of the definition checker, each case a small file with the
// diagnostics it must give; that the checker refuses exactly the dialogs
// that the module refuses; the wording of the messages that authors act on;
// subsystems across files; the JSON strings of the output.

#include "tests/lint/lint_cases.h"
#include "tests/support/vkt_test_support.h"

#include "checker/vkt_lint_checker.h"
#include "checker/vkt_lint_output.h"
#include "checker/vkt_tasks_vocabulary.h"
#include "omba/vkt/vkt_dialog_box.h"
#include "omba/vkt/vkt_vocabulary.h"
#include "omba/vkt/vkt_xml.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QtTest>

#include <tinyxml2.h>

#include <cstring>

namespace {

// "LINE:COLUMN: SEVERITY [CHECK]", and " => SUGGESTION" when there is one.
QStringList brief(const QList<VKT_LINT_DIAGNOSTIC>& diagnostics)
{
    QStringList lines;
    for (const VKT_LINT_DIAGNOSTIC& d : diagnostics) {
        // The form of arg() with several arguments fills all places in one pass, so a percent sign
        // in one argument is not taken for a place of the next.
        QString line = QStringLiteral("%1:%2: %3 [%4]")
                           .arg(QString::number(d.line), QString::number(d.column),
                                QString::fromLatin1(vkt_lint_severity_name(d.severity)), d.check);
        if (!d.suggestion.isEmpty()) {
            // Joined on rather than passed to arg(), since a suggestion can hold markers itself,
            // such as "cols {%1}".
            line += QStringLiteral(" => ") + d.suggestion;
        }
        lines.append(line);
    }
    return lines;
}

// Each call has a checker of its own, so no subsystem seen in one case can count as a repetition
// in the next.
QList<VKT_LINT_DIAGNOSTIC> check(const QByteArray& text)
{
    VKT_LINT_CHECKER checker;
    checker.check_text(QStringLiteral("case.xml"), text);
    return checker.diagnostics();
}

bool has_name(const tinyxml2::XMLElement* element, const char* name)
{
    // The letter case counts: "Checkbox" is not "checkbox".
    return std::strcmp(element->Value(), name) == 0;
}

// The dialog definitions of a parsed file as the module is handed them:
// the root itself when it is a dialog, else the dialog children of the
// root or, in a tasks file, of its subsystems.
QList<const tinyxml2::XMLElement*> definitions(const tinyxml2::XMLElement* root)
{
    using namespace vkt_vocabulary;
    QList<const tinyxml2::XMLElement*> found;
    if (has_name(root, k_dialog)) {
        found.append(root);
        return found;
    }
    QList<const tinyxml2::XMLElement*> containers;
    // Only subsystems are searched in a tasks file. In the case with the dialogs "y" in a
    // subsystem and "z" directly under the root, "y" is found and "z" is not, nor is the misspelt
    // <dialgo>.
    if (has_name(root, k_tasks)) {
        for (const tinyxml2::XMLElement* s = root->FirstChildElement(k_subsystem); s != nullptr;
             s = s->NextSiblingElement(k_subsystem)) {
            containers.append(s);
        }
    } else {
        // Covers a container of another name, such as <dialogs>, whose dialogs are its direct
        // children.
        containers.append(root);
    }
    for (const tinyxml2::XMLElement* container : containers) {
        for (const tinyxml2::XMLElement* d = container->FirstChildElement(k_dialog); d != nullptr;
             d = d->NextSiblingElement(k_dialog)) {
            found.append(d);
        }
    }
    return found;
}

}  // namespace

class TST_VKT_LINT_CHECKS : public QObject
{
    Q_OBJECT

private slots:
    void checks_data();
    void checks();
    void agrees_with_module_data();
    void agrees_with_module();
    void messages_data();
    void messages();
    void subsystem_in_two_files();
    void json_string_data();
    void json_string();
};

void TST_VKT_LINT_CHECKS::checks_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("expected");
    for (const vkt_lint_test::CASE& c : vkt_lint_test::cases()) {
        // Rebuilt from a zero-terminated pointer, so a text ends at its first zero byte: the
        // UTF-16 case arrives as three bytes.
        QTest::newRow(c.name) << QByteArray(c.text) << c.expected;
    }
}

void TST_VKT_LINT_CHECKS::checks()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, expected);
    // Compares whole lists: a missing diagnostic, one too many or a different order fails the
    // case.
    QCOMPARE(brief(check(text)), expected);
}

// Every well-formed case: the dialogs that the module refuses with an
// internal error are exactly those that the checker says it refuses.
void TST_VKT_LINT_CHECKS::agrees_with_module_data()
{
    QTest::addColumn<QByteArray>("text");
    for (const vkt_lint_test::CASE& c : vkt_lint_test::cases()) {
        const std::unique_ptr<tinyxml2::XMLDocument> document = vkt_make_definition_document();
        vkt_parse_definition(*document, QString::fromUtf8(c.text));
        // A file that does not parse, or that holds no element, has no dialog to hand to the
        // module, so it gets no row.
        if (!document->Error() && document->FirstChildElement() != nullptr) {
            QTest::newRow(c.name) << QByteArray(c.text);
        }
    }
}

void TST_VKT_LINT_CHECKS::agrees_with_module()
{
    QFETCH(QByteArray, text);
    const std::unique_ptr<tinyxml2::XMLDocument> document = vkt_make_definition_document();
    // The root belongs to the document, which must therefore live until the last comparison below.
    const tinyxml2::XMLElement* root = vkt_parse_definition(*document, QString::fromUtf8(text));
    QVERIFY(root != nullptr);

    VKT_LINT_CHECKER checker;
    // The checker is given the same parsed document that the module reads from. The two sets below
    // hold element addresses, which would not match if the text were parsed a second time.
    checker.check_document(QStringLiteral("case.xml"), *document, text);
    QSet<const tinyxml2::XMLElement*> refused_by_checker;
    for (const VKT_LINT_DIAGNOSTIC& d : checker.diagnostics()) {
        // Holds for each diagnostic: it names a dialog exactly when it says that the dialog is
        // refused.
        QCOMPARE(d.dialog != nullptr, d.refuses_dialog);
        if (d.refuses_dialog) {
            // A set, so a dialog refused for several reasons counts once, as it does for the
            // module, which stops at its first internal error.
            refused_by_checker.insert(d.dialog);
        }
    }

    QSet<const tinyxml2::XMLElement*> refused_by_module;
    for (const tinyxml2::XMLElement* definition : definitions(root)) {
        // A new dialog box for each definition, so that a set-up broken off by an exception leaves
        // nothing behind for the next one.
        VKT_DIALOG_BOX dialog(nullptr);
        try {
            dialog.setup_dialog_box(const_cast<tinyxml2::XMLElement*>(definition));
        } catch (const ZORP_INTERNAL_ERROR_EXCEPTION&) {
            // The refusal arrives as an exception, which needs the throwing handler to be
            // installed. With a handler that returned, the process would end here.
            refused_by_module.insert(definition);
        }
    }
    // Both directions count: a dialog refused by one side alone fails the case. For two fields
    // with one name, both sets hold the same single element.
    QCOMPARE(refused_by_checker, refused_by_module);
}

// The messages that tell the author what to do: the whole text.
void TST_VKT_LINT_CHECKS::messages_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("message");

    QTest::newRow("flag") << QByteArray("<dialog pushpin=\"yes\"><tcl>x</tcl></dialog>") << "flag-not-true"
                          << "pushpin=\"yes\" is off: only exactly true turns it on";
    // "B c" does not match "C", since a name must agree as a whole; the message lists both fields
    // so the author can pick one.
    QTest::newRow("linked field: the fields before it")
        << QByteArray("<dialog><field>A</field><field>B c</field>"
                      "<combobox cmd=\"x {%1}\" linked_field=\"C\">K</combobox><tcl>%1 %2 %3</tcl></dialog>")
        << "linked-field"
        << "linked_field=\"C\" names no field (the fields before it: \"A\", \"B c\"): the module refuses the dialog";
    // The field exists but stands after the combo box, so the message gives its line instead of
    // saying that there is none.
    QTest::newRow("linked field: none before it")
        << QByteArray("<dialog><combobox cmd=\"x {%1}\" linked_field=\"C\">K</combobox>"
                      "<field>C</field><tcl>%1 %2</tcl></dialog>")
        << "linked-field"
        << "linked_field=\"C\" names the field at line 1, which stands after it (no field stands before it): "
           "the module refuses the dialog";
    QTest::newRow("duplicate name: both lines")
        << QByteArray("<dialog>\n<checkbox>N</checkbox>\n<field>N</field>\n<tcl>%1 %2</tcl></dialog>")
        << "duplicate-name"
        << "the field \"N\" has the name of the check box at line 2: the module refuses the dialog";
    QTest::newRow("name with a line break, shown on one line")
        << QByteArray("<dialog><field>a\nb</field><tcl>%1</tcl></dialog>") << "name-blanks"
        << "the name \"a\\nb\" of the field has a line break inside: the caption shows it as written, and "
           "presets must match it so";
    QTest::newRow("not well formed: where it was opened")
        << QByteArray("<tasks>\n<subsystem name=\"s\">\n<dialog>\n</subsystem>\n</tasks>") << "not-well-formed"
        << "</subsystem> does not close <dialog>, which is open since line 3";
    QTest::newRow("duplicate id: the earlier line")
        << QByteArray("<tasks><subsystem name=\"s\">\n<dialog id=\"a\"><tcl>x</tcl></dialog>\n"
                      "<dialog id=\"a\"><tcl>y</tcl></dialog></subsystem></tasks>")
        << "duplicate-id"
        << "a second dialog with the id \"a\" in the subsystem \"s\": this later one replaces the one at line 2, "
           "which is dropped";
    // "-t", a blank and 16,382 characters make the 16,385 of the message. The command would have 3
    // + 1,025 × 16,386 = 16,795,653 characters, 18,437 too many.
    QTest::newRow("command too long: the component and its markers")
        << ("<dialog><field value=\"-t\" default=\"" + QByteArray(16382, 'x') + "\">T</field><tcl>run"
            + QByteArray(" %1").repeated(1025) + "</tcl></dialog>")
        << "command-too-long"
        << "with every component as it starts, the command would be longer than 16,777,216 characters (the field "
           "\"T\" puts 16,385 characters at each of the 1,025 %1 of the template), which the dialog neither shows "
           "nor runs: its preview says the command is too long, and OK refuses it";
    QTest::newRow("marker beyond")
        << QByteArray("<dialog><checkbox>a</checkbox><tcl>%1 %2</tcl></dialog>") << "marker-beyond"
        << "%2 fills nothing, only 1 component contributes: it stays in the command as written";
    QTest::newRow("linked cmd unquoted")
        << QByteArray("<dialog><field>F</field><combobox cmd=\"ls %1\" linked_field=\"F\">K</combobox>"
                      "<tcl>%1 %2</tcl></dialog>")
        << "linked-cmd-unquoted"
        << "%1 stands outside braces and quotes in the cmd of the combo box \"K\": a text with blanks splits "
           "into several words and a text with brackets runs as a command";
}

void TST_VKT_LINT_CHECKS::messages()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, check);
    QFETCH(QString, message);
    QStringList found;
    // The leading :: is needed because the fetched column named check hides the function of that
    // name.
    for (const VKT_LINT_DIAGNOSTIC& d : ::check(text)) {
        // One mistake can give a note as well: for a duplicate name the earlier component gets a
        // note and the later one the error, both under the same check. Dropping the notes leaves
        // the one message to compare.
        if (d.check == check && d.severity != VKT_LINT_SEVERITY::NOTE) {
            found.append(d.message);
        }
    }
    QCOMPARE(found, QStringList{message});
}

// A subsystem read again from a later file replaces the earlier one, as in
// vkt_host; the note stands in the later file and names the earlier place.
// Files keep the order in which they were checked.
void TST_VKT_LINT_CHECKS::subsystem_in_two_files()
{
    // One checker for both files, because it has to remember the subsystems of the first while it
    // checks the second.
    VKT_LINT_CHECKER checker;
    checker.check_text(QStringLiteral("b.xml"), "<tasks>\n<subsystem name=\"s\"/>\n<bogus/>\n</tasks>");
    checker.check_text(QStringLiteral("a.xml"), "<tasks><subsystem name=\"s\"/></tasks>");
    const QList<VKT_LINT_DIAGNOSTIC> diagnostics = checker.diagnostics();
    QCOMPARE(diagnostics.size(), 2);
    QCOMPARE(diagnostics.at(0).file, QStringLiteral("b.xml"));
    QCOMPARE(diagnostics.at(0).check, QStringLiteral("unknown-element"));
    QCOMPARE(diagnostics.at(1).file, QStringLiteral("a.xml"));
    QCOMPARE(diagnostics.at(1).check, QStringLiteral("subsystem-replaced"));
    QCOMPARE(diagnostics.at(1).severity, VKT_LINT_SEVERITY::ERROR);
    QCOMPARE(diagnostics.at(1).message,
             QStringLiteral("the subsystem \"s\" is also at b.xml:2: this later one replaces it, and the dialogs of "
                            "the earlier one are dropped"));

    // Must forget the subsystems as well as the diagnostics. If "s" were still known from before,
    // the same text would be reported as a replacement again.
    checker.clear();
    checker.check_text(QStringLiteral("a.xml"), "<tasks><subsystem name=\"s\"/></tasks>");
    QCOMPARE(checker.diagnostics().size(), 0);
}

void TST_VKT_LINT_CHECKS::json_string_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("quote and backslash") << QStringLiteral("a \"b\" \\ c\\");
    QTest::newRow("named controls") << QStringLiteral("\b\f\n\r\t");
    QTest::newRow("other controls") << QString::fromUtf8("\x01\x1f\x7f");
    // The literal is split before the "e" because a hex escape takes in all hex digits that follow
    // it, and "e" is one.
    QTest::newRow("non-ASCII") << QString::fromUtf8("Gr\xc3\xb6\xc3\x9f"
                                                    "e \xe2\x80\xa8 \xf0\x9f\x98\x80");
    QTest::newRow("slash and braces") << QStringLiteral("</tcl> {%1} [x]");
}

// Each text written as a JSON string reads back unchanged.
void TST_VKT_LINT_CHECKS::json_string()
{
    QFETCH(QString, text);
    // The string is wrapped in an array so that the parser gets a complete document, and is then
    // read back as element 0.
    const QByteArray json = "[" + vkt_lint_json_string(text) + "]";
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(document.array().at(0).toString(), text);
}

VKT_TEST_MAIN(TST_VKT_LINT_CHECKS)

#include "tst_vkt_lint_checks.moc"
