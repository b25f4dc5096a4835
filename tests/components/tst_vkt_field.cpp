// SPDX-License-Identifier: BSD-3-Clause
// Fields: caption and name, the contribution in its three forms, defaults,
// resets and presets with their changed() signals, the row with its "..."
// button, and the name picker loaded from the host's library on a click.

#include "tests/components/component_fixture.h"
#include "tests/support/vkt_test_scopes.h"
#include "tests/support/vkt_test_support.h"

#include "omba/vkt/vkt_field.h"
#include "host/dask_drl.h"
#include "host/lom_stev/lom_stev.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <string>

namespace {

// The picker library that the loader finds in its default folder.
const QString s_picker_library = QStringLiteral(VKT_LIBRARY_DIR "/liblom_stev" VKT_NAME_SUFFIX ".so");

// A field made from attributes given as name/value pairs; empty values are
// left out, so that they read as absent.
QString field_xml(const QList<QPair<QString, QString>>& attributes, const QString& text = QStringLiteral("Name"))
{
    QString xml = QStringLiteral("<field");
    for (const auto& attribute : attributes) {
        if (!attribute.second.isEmpty()) {
            // Escaping turns the markup characters of a value into entities, so a double quote in
            // a default becomes &quot; and cannot end the attribute early. The two-argument arg()
            // fills both places in one pass, so a value such as "-x=%1" keeps its own marker and
            // reaches the field unchanged.
            xml += QStringLiteral(" %1=\"%2\"").arg(attribute.first, attribute.second.toHtmlEscaped());
        }
    }
    return xml + QStringLiteral(">") + text.toHtmlEscaped() + QStringLiteral("</field>");
}

}  // namespace

// Qt Test runs the private slots in the order of their declaration and calls a test once for each
// row that its _data slot added. The fields are built anew in each call, so no row depends on the
// text left by another. What the calls do share is the list of names defined in initTestCase() and
// the libraries mapped into the process.
class TST_VKT_FIELD : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void definition_data();
    void definition();
    void contribution_data();
    void contribution();
    void changes_data();
    void changes();
    void layout_data();
    void layout();
    void picker_data();
    void picker();
    void picker_failure_data();
    void picker_failure();
};

// Runs once before the first test, and a failure here keeps the tests from running. Tcl's proc
// command returns an empty string and namespace eval passes that on, hence the comparison with an
// empty result. The order of the four names matters: picker_data() refers to them by position,
// from 0 for alpha to 3 for delta, and picker() compares the whole list.
void TST_VKT_FIELD::initTestCase()
{
    // The names the picker offers.
    QCOMPARE(vkt_test::evaluate(QStringLiteral("namespace eval ::lom_stev {"
                                               " proc candidates {} { return {alpha beta gamma delta} } }")),
             QString());
}

// The XML is written by hand here instead of with field_xml(), since these rows need forms which
// that helper cannot produce: nested elements, a comment, an empty default attribute and an
// element without text. In each row the caption is the name with a colon added, even when the name
// is empty.
void TST_VKT_FIELD::definition_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("line");

    QTest::newRow("full") << "<field value=\"-file\" default=\"out.txt\">File</field>"
                          << "File"
                          << "File:"
                          << "out.txt";
    QTest::newRow("no text") << "<field default=\"x\"/>"
                             << ""
                             << ":"
                             << "x";
    // Only text that is the element's first child counts as the name. Here a comment comes first,
    // so the name is empty although "File" follows it.
    QTest::newRow("comment before text") << "<field><!-- c -->File</field>"
                                         << ""
                                         << ":"
                                         << "";
    // The name ends at the first nested element: "more" is not joined to "File".
    QTest::newRow("text before element") << "<field>File<b/>more</field>"
                                         << "File"
                                         << "File:"
                                         << "";
    QTest::newRow("untrimmed") << "<field default=\" a \"> File </field>"
                               << " File "
                               << " File :"
                               << " a ";
    QTest::newRow("empty default") << "<field default=\"\">F</field>"
                                   << "F"
                                   << "F:"
                                   << "";
    // Longer than a line edit keeps by default: nothing may be cut.
    const QString long_text(40000, QLatin1Char('x'));
    // A QLineEdit holds 32,767 characters unless its maxLength is raised, so with that limit the
    // last 7,233 of the 40,000 would be missing from the line.
    QTest::newRow("40,000 characters of default kept") << "<field default=\"" + long_text + "\">F</field>"
                                                       << "F"
                                                       << "F:" << long_text;
}

void TST_VKT_FIELD::definition()
{
    QFETCH(QString, xml);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, line);

    // The built object owns the component, and the field below is only a reference into it, so it
    // has to stay in scope for the whole test.
    VKT_TEST_BUILT<VKT_FIELD> built(xml);
    VKT_FIELD& field = built.component;
    QCOMPARE(field.get_name(), name);
    // add_to_layout() is not called in this test, so the caption and the line are still found as
    // descendants of the field itself.
    QLabel* label = field.findChild<QLabel*>();
    QVERIFY(label != nullptr);
    QCOMPARE(label->text(), caption);
    QCOMPARE(field.get_line_edit()->text(), line);
    QCOMPARE(field.get_line_edit(), field.findChild<QLineEdit*>());
}

// The expected results follow from two replacements in turn. First the value goes into "%1 %2",
// with quotes or braces around %2 when a flag asks for them; then the line's text replaces the
// lowest marker left, wherever that stands. An ordinary value has no marker, so "-name" and "a b"
// give "-name a b". An empty line contributes nothing at all, not even the value.
void TST_VKT_FIELD::contribution_data()
{
    QTest::addColumn<QString>("quotes");
    QTest::addColumn<QString>("braces");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("argument");

    QTest::newRow("quotes") << "true"
                            << ""
                            << "-name"
                            << "a b"
                            << "-name \"a b\"";
    QTest::newRow("braces") << ""
                            << "true"
                            << "-name"
                            << "a b"
                            << "-name {a b}";
    QTest::newRow("plain") << ""
                           << ""
                           << "-name"
                           << "a b"
                           << "-name a b";
    // With both flags set the quotes win, and the braces are not added as well.
    QTest::newRow("both flags: quotes") << "true"
                                        << "true"
                                        << "-name"
                                        << "a b"
                                        << "-name \"a b\"";
    QTest::newRow("empty line quoted") << "true"
                                       << ""
                                       << "-name"
                                       << ""
                                       << "";
    QTest::newRow("empty line braced") << ""
                                       << "true"
                                       << "-name"
                                       << ""
                                       << "";
    QTest::newRow("empty line plain") << ""
                                      << ""
                                      << "-name"
                                      << ""
                                      << "";
    // Blanks count as text: the line is not trimmed before it is tested for being empty, so two
    // blanks still give a contribution.
    QTest::newRow("blanks only quoted") << "true"
                                        << ""
                                        << "-name"
                                        << "  "
                                        << "-name \"  \"";
    // The blank between value and text stays even without a value, so the result starts with it.
    // As field_xml() drops empty attributes, this row also stands for a field that has no value
    // attribute.
    QTest::newRow("empty value quoted") << "true"
                                        << ""
                                        << ""
                                        << "a"
                                        << " \"a\"";
    QTest::newRow("empty value plain") << ""
                                       << ""
                                       << ""
                                       << "a"
                                       << " a";
    QTest::newRow("value untrimmed") << ""
                                     << ""
                                     << " -n "
                                     << "a"
                                     << " -n  a";
    // After the value is in place the string is "-x=%1 %2". The text takes the lowest marker, now
    // the one from the value, and the field's own %2 is left over in the result.
    QTest::newRow("marker 1 in value") << ""
                                       << ""
                                       << "-x=%1"
                                       << "a"
                                       << "-x=a %2";
    QTest::newRow("marker 1 in value quoted") << "true"
                                              << ""
                                              << "-x=%1"
                                              << "a"
                                              << "-x=a \"%2\"";
    // The string is "-x%3 %2" here, so the field's own %2 is the lowest marker and takes the text,
    // while %3 remains as it was.
    QTest::newRow("marker 3 in value") << ""
                                       << ""
                                       << "-x%3"
                                       << "a"
                                       << "-x%3 a";
    // The text goes in last and nothing is replaced after it, so markers typed by the user come
    // out as they were typed.
    QTest::newRow("text %1 not searched") << ""
                                          << ""
                                          << "-n"
                                          << "%1"
                                          << "-n %1";
    QTest::newRow("text %2 not searched quoted") << "true"
                                                 << ""
                                                 << "-n"
                                                 << "%2"
                                                 << "-n \"%2\"";
    // The string becomes "-r %2 {%2}". Both markers have the same number, so one replacement fills
    // the two of them with 5.
    QTest::newRow("marker 2 in value: the text twice") << ""
                                                       << "true"
                                                       << "-r %2"
                                                       << "5"
                                                       << "-r 5 {5}";
    QTest::newRow("text specials plain") << ""
                                         << ""
                                         << "-n"
                                         << "a\"b{c}[d]$e"
                                         << "-n a\"b{c}[d]$e";
    QTest::newRow("text specials quoted") << "true"
                                          << ""
                                          << "-n"
                                          << "a\"b{c}[d]$e"
                                          << "-n \"a\"b{c}[d]$e\"";
    QTest::newRow("text specials braced") << ""
                                          << "true"
                                          << "-n"
                                          << "a\"b{c}[d]$e"
                                          << "-n {a\"b{c}[d]$e}";
    // A flag is on only for the exact text "true". Other capitals, or a blank in front as in the
    // third of these rows, leave it off and give the plain form.
    QTest::newRow("quotes True is off") << "True"
                                        << ""
                                        << "-n"
                                        << "a"
                                        << "-n a";
    QTest::newRow("braces TRUE is off") << ""
                                        << "TRUE"
                                        << "-n"
                                        << "a"
                                        << "-n a";
    QTest::newRow("braces blank true is off") << ""
                                              << " true"
                                              << "-n"
                                              << "a"
                                              << "-n a";
    // Longer than a line edit keeps by default: nothing may be cut.
    const QString long_text(40000, QLatin1Char('x'));
    QTest::newRow("40,000 characters kept") << "true"
                                            << ""
                                            << "-n" << long_text << "-n \"" + long_text + "\"";
}

void TST_VKT_FIELD::contribution()
{
    QFETCH(QString, quotes);
    QFETCH(QString, braces);
    QFETCH(QString, value);
    QFETCH(QString, text);
    QFETCH(QString, argument);

    // The default "start" makes the rows with an empty line meaningful: set_text() has to clear a
    // line that held text, where without a default it would be empty from the beginning.
    VKT_TEST_BUILT<VKT_FIELD> built(
        field_xml({{"quotes", quotes}, {"braces", braces}, {"value", value}, {"default", "start"}}));
    VKT_FIELD& field = built.component;
    field.set_text(text);
    QCOMPARE(field.get_tcl_argument(), argument);

    // In parts: the same text, and the line's text is what is not searched.
    const vkt_command_template::PARTS parts = field.get_tcl_argument_parts();
    QCOMPARE(vkt_command_template::joined(parts), argument);
    // A part that is not searched must be equal to the bare text, so for the text "a b" in braces
    // the braces have to lie in searched parts around it.
    for (const vkt_command_template::PART& part : parts) {
        if (!part.searched) {
            QCOMPARE(part.text, text);
        }
    }
}

// The count is the total over all steps of a row. Setting the text the line already has adds
// nothing, and typing adds one for each key, so "k:ab" gives 2.
void TST_VKT_FIELD::changes_data()
{
    QTest::addColumn<QString>("default_text");
    QTest::addColumn<QStringList>("steps");  // "r": reset, "s:T": set_text(T), "k:T": type T
    QTest::addColumn<int>("changes");
    QTest::addColumn<QString>("line");

    QTest::newRow("reset unchanged") << "out.txt" << QStringList{"r"} << 0 << "out.txt";
    QTest::newRow("set_text") << "out.txt" << QStringList{"s:x"} << 1 << "x";
    QTest::newRow("set_text same text") << "out.txt" << QStringList{"s:out.txt"} << 0 << "out.txt";
    // Two changes: from "out.txt" to "x", and back to the default on the reset.
    QTest::newRow("set_text then reset") << "out.txt" << QStringList{"s:x", "r"} << 2 << "out.txt";
    QTest::newRow("reset without default") << "" << QStringList{"s:x", "r"} << 2 << "";
    QTest::newRow("set_text empty") << "a" << QStringList{"s:"} << 1 << "";
    QTest::newRow("typing") << "" << QStringList{"k:ab"} << 2 << "ab";
}

// changed() follows every actual change of the line's text, and the
// default comes back on a reset.
void TST_VKT_FIELD::changes()
{
    QFETCH(QString, default_text);
    QFETCH(QStringList, steps);
    QFETCH(int, changes);
    QFETCH(QString, line);

    VKT_TEST_BUILT<VKT_FIELD> built(field_xml({{"default", default_text}, {"value", "-v"}}));
    VKT_FIELD& field = built.component;
    // The spy is connected after the field is built, so putting the default into the line at
    // construction is not counted.
    QSignalSpy changed(&field, &VKT_COMPONENT::changed);
    QVERIFY(changed.isValid());

    for (const QString& step : steps) {
        if (step == QLatin1String("r")) {
            field.reset_to_default();
        } else if (step.startsWith(QLatin1String("s:"))) {
            // mid(2) cuts off the two-character prefix, so the step "s:" sets an empty text.
            field.set_text(step.mid(2));
        } else if (step.startsWith(QLatin1String("k:"))) {
            QTest::keyClicks(field.get_line_edit(), step.mid(2));
        }
    }
    QCOMPARE(changed.count(), changes);
    QCOMPARE(field.get_line_edit()->text(), line);
}

void TST_VKT_FIELD::layout_data()
{
    QTest::addColumn<QString>("show_name_picker");
    QTest::addColumn<bool>("button");

    QTest::newRow("picker") << "true" << true;
    QTest::newRow("no picker") << "" << false;
    QTest::newRow("picker True") << "True" << false;
    QTest::newRow("picker 1") << "1" << false;
}

// One row: the caption, then the line with the "..." button right of it
// without a gap; without the button the line takes the whole column.
void TST_VKT_FIELD::layout()
{
    QFETCH(QString, show_name_picker);
    QFETCH(bool, button);

    QWidget window;
    QFormLayout* form = new QFormLayout(&window);
    const VKT_TEST_DEFINITION definition(field_xml({{"show_name_picker", show_name_picker}}, "Path"));
    // The field lives on the stack but has the window as parent. It is declared after the window
    // so that it is destroyed first and leaves the window's list of children; in the other order
    // the window would delete it too.
    VKT_FIELD field(definition.element, &window);
    // The caption and the button are looked up before add_to_layout(), which moves the line and
    // the button into a row widget in the window's form, where a search below the field no longer
    // finds them.
    QLabel* caption = field.findChild<QLabel*>();
    QToolButton* picker = field.findChild<QToolButton*>();
    // The button exists in every row of the table, also when the attribute does not ask for it;
    // only its visibility differs.
    QVERIFY(caption != nullptr && picker != nullptr);
    QCOMPARE(picker->text(), QStringLiteral("..."));
    field.add_to_layout(form);
    window.resize(400, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(form->rowCount(), 1);
    QCOMPARE(form->itemAt(0, QFormLayout::LabelRole)->widget(), caption);
    QWidget* row = form->itemAt(0, QFormLayout::FieldRole)->widget();
    QLineEdit* line = field.get_line_edit();
    QCOMPARE(line->parentWidget(), row);
    QCOMPARE(picker->parentWidget(), row);
    QVERIFY(field.isHidden());
    QCOMPARE(picker->isVisible(), button);
    QCOMPARE(line->x(), 0);
    if (button) {
        // QRect::right() is the last pixel inside the rectangle, not the one after it. A line at x
        // 0 with a width of 300 has right() 299, so a button without a gap starts at 300. The same
        // holds for the row's right edge below.
        QCOMPARE(picker->x(), line->geometry().right() + 1);
        QCOMPARE(picker->geometry().right(), row->width() - 1);
    } else {
        QCOMPARE(line->width(), row->width());
    }
}

// The numbers are positions in the list from initTestCase(). For {3, 1} the test selects delta and
// then beta, and still expects beta, which is higher in the list. OK with nothing selected has the
// same outcome as Cancel: the line keeps "start" and no change is signalled.
void TST_VKT_FIELD::picker_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("changes");

    QTest::newRow("three chosen") << QList<int>{1, 2, 3} << true << "beta" << 1;
    QTest::newRow("chosen out of order") << QList<int>{3, 1} << true << "beta" << 1;
    QTest::newRow("one chosen") << QList<int>{2} << true << "gamma" << 1;
    QTest::newRow("none chosen") << QList<int>{} << true << "start" << 0;
    QTest::newRow("cancelled") << QList<int>{0, 1} << false << "start" << 0;
}

// A click opens the real picker library; a timer picks and presses OK or
// Cancel once its window is open. The first chosen name, in the list's
// order, becomes the line's text. The library is mapped only while its
// window is open: whatever the outcome, the click unloads it again.
void TST_VKT_FIELD::picker()
{
    QFETCH(QList<int>, rows);
    QFETCH(bool, accept);
    QFETCH(QString, line);
    QFETCH(int, changes);

    QWidget window;
    QFormLayout* form = new QFormLayout(&window);
    const VKT_TEST_DEFINITION definition(field_xml({{"show_name_picker", "true"}, {"default", "start"}}));
    VKT_FIELD field(definition.element, &window);
    QToolButton* button = field.findChild<QToolButton*>();
    field.add_to_layout(form);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy changed(&field, &VKT_COMPONENT::changed);
    QVERIFY(changed.isValid());
    // Checked before each click, so that the later checks show that this click mapped the library
    // and that nothing was left over from an earlier row.
    QVERIFY(!vkt_test::is_library_mapped(s_picker_library));

    bool mapped_while_open = false;
    QWidget* picker_parent = nullptr;
    QStringList offered;
    QTimer driver;
    driver.setInterval(10);
    // The click below does not return while the modal picker is open, so the picker has to be
    // operated from a timer that fires in its event loop. The lambda only records what it sees: a
    // failing QCOMPARE in here would leave the lambda, not the test, so the comparisons wait until
    // the click has returned.
    connect(&driver, &QTimer::timeout, this, [&]() {
        QWidget* picker = QApplication::activeModalWidget();
        if (picker == nullptr || picker->objectName() != QLatin1String("lom_stev_picker")) {
            return;
        }
        // Stopped before anything is pressed, so that no further tick can act on the same picker
        // while it closes.
        driver.stop();
        mapped_while_open = vkt_test::is_library_mapped(s_picker_library);
        picker_parent = picker->parentWidget();
        QListWidget* names = picker->findChild<QListWidget*>(QStringLiteral("lom_stev_names"));
        QDialogButtonBox* buttons = picker->findChild<QDialogButtonBox*>(QStringLiteral("lom_stev_buttons"));
        if (names == nullptr || buttons == nullptr) {
            // Closing the picker lets the click return. Left open, it would block the test instead
            // of letting the comparisons below fail.
            picker->close();
            return;
        }
        for (int row = 0; row < names->count(); ++row) {
            offered << names->item(row)->text();
        }
        for (int row : rows) {
            names->item(row)->setSelected(true);
        }
        buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
    driver.start();
    button->click();
    // Needed when no picker appeared: the lambda has then not stopped the timer. In that case the
    // list of offered names is still empty and the first comparison fails.
    driver.stop();

    QCOMPARE(offered, QStringList({"alpha", "beta", "gamma", "delta"}));
    // The picker belongs to the field, even though the field's own widget stays hidden.
    QCOMPARE(picker_parent, static_cast<QWidget*>(&field));
    QCOMPARE(field.get_line_edit()->text(), line);
    QCOMPARE(changed.count(), changes);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(mapped_while_open);
    QVERIFY(!vkt_test::is_library_mapped(s_picker_library));
}

void TST_VKT_FIELD::picker_failure_data()
{
    QTest::addColumn<bool>("with_library");

    QTest::newRow("missing library") << false;
    QTest::newRow("missing function") << true;
}

// Without the picker library, or with a library that lacks the picker, a
// click is an internal error whose message is the loader's own text.
void TST_VKT_FIELD::picker_failure()
{
    QFETCH(bool, with_library);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (with_library) {
        QVERIFY(QFile::copy(QStringLiteral(VKT_TEST_NO_PICKER_LIBRARY),
                            folder.filePath("liblom_stev" VKT_NAME_SUFFIX ".so")));
    }
    // The loader looks in this folder until the scope object goes at the end of the test. It is
    // declared after the temporary folder, so it is gone before the folder is removed.
    const VKT_TEST_LIBRARY_FOLDER_SCOPE library_folder(folder.path().toStdString());

    // What the loader says for this folder.
    std::string expected;
    // The expected message is taken from the loader itself by making the same request by hand, so
    // the test does not depend on the wording of the system's loader errors.
    DASK_DRL_HANDLE handle = dask_drl_load("lom_stev.dll");
    QCOMPARE(handle != nullptr, with_library);
    if (handle != nullptr) {
        QVERIFY(dask_drl_find_function(handle, "stev_dyn_wimlo_dialog_widget") == nullptr);
        // The message is copied into the string before the library is unloaded, so it no longer
        // depends on what that call does to the loader's stored text.
        expected = dask_drl_get_error();
        dask_drl_unload(handle);
    } else {
        expected = dask_drl_get_error();
    }
    // An empty message here would mean that there is nothing definite to compare the field's error
    // with.
    QVERIFY(!expected.empty());

    VKT_TEST_BUILT<VKT_FIELD> built(field_xml({{"show_name_picker", "true"}, {"default", "start"}}));
    VKT_FIELD& field = built.component;
    QToolButton* button = field.findChild<QToolButton*>();
    VKT_VERIFY_INTERNAL_ERROR(button->click(), QByteArray::fromStdString(expected), "vkt_field");
    // The failed click leaves the line as it was, with its default.
    QCOMPARE(field.get_line_edit()->text(), QStringLiteral("start"));
}

VKT_TEST_MAIN(TST_VKT_FIELD)

#include "tst_vkt_field.moc"
