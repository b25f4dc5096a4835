// SPDX-License-Identifier: BSD-3-Clause
// Check boxes: the default state, the contribution while checked, and
// changed() once per actual change of the state.

#include "tests/components/component_fixture.h"
#include "tests/support/vkt_test_support.h"

#include "omba/vkt/vkt_checkbox.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QtTest>

// Checks how a check box component turns its XML definition into a state, a caption, a command
// argument and changed() signals. Most of it is driven by tables: a _data slot lists definitions
// or steps with the expected outcome, and the slot of the same name builds a fresh component for
// each row. Because nothing is carried from one row to the next, rows can be added or reordered
// freely. The last slot instead places a component in a form and checks which cells it fills.
class TST_VKT_CHECKBOX : public QObject
{
    Q_OBJECT

private slots:
    void definition_data();
    void definition();
    void contribution_data();
    void contribution();
    void changes_data();
    void changes();
    void layout();
};

void TST_VKT_CHECKBOX::definition_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("text");

    QTest::newRow("default true") << "<checkbox default=\"true\">Overwrite</checkbox>" << true << "Overwrite";
    QTest::newRow("no default") << "<checkbox>Overwrite</checkbox>" << false << "Overwrite";
    // Only the exact text "true" switches the box on. Another case, the digit 1 or a leading blank
    // all leave it off, and none of them is an error.
    QTest::newRow("default True") << "<checkbox default=\"True\">a</checkbox>" << false << "a";
    QTest::newRow("default 1") << "<checkbox default=\"1\">a</checkbox>" << false << "a";
    QTest::newRow("default blank true") << "<checkbox default=\" true\">a</checkbox>" << false << "a";
    QTest::newRow("default empty") << "<checkbox default=\"\">a</checkbox>" << false << "a";
    // The element text is used as it stands, with its line breaks and double blanks, both as
    // caption and as name.
    QTest::newRow("text untrimmed") << "<checkbox>\n  Keep  going \n</checkbox>" << false << "\n  Keep  going \n";
    QTest::newRow("no text") << "<checkbox/>" << false << "";
}

// The box starts in its default state with the element text as its text.
void TST_VKT_CHECKBOX::definition()
{
    QFETCH(QString, xml);
    QFETCH(bool, checked);
    QFETCH(QString, text);

    VKT_TEST_BUILT<VKT_CHECKBOX> built(xml);
    VKT_CHECKBOX& checkbox = built.component;
    // Until the component is laid out, the real QCheckBox is its child and can be found through
    // it.
    QCheckBox* box = checkbox.findChild<QCheckBox*>();
    QVERIFY(box != nullptr);
    QCOMPARE(box->isChecked(), checked);
    QCOMPARE(box->text(), text);
    QCOMPARE(checkbox.get_name(), text);
}

void TST_VKT_CHECKBOX::contribution_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("argument");

    QTest::newRow("checked") << "<checkbox value=\"-force\">o</checkbox>" << true << "-force";
    QTest::newRow("unchecked") << "<checkbox value=\"-force\">o</checkbox>" << false << "";
    // Without a value attribute even a checked box contributes nothing.
    QTest::newRow("checked without value") << "<checkbox>o</checkbox>" << true << "";
    QTest::newRow("checked blanks kept") << "<checkbox value=\" -a  b \">o</checkbox>" << true << " -a  b ";
    // The argument follows the current state, not the default: this box starts checked and is then
    // switched off.
    QTest::newRow("unchecked default on") << "<checkbox default=\"true\" value=\"-v\">o</checkbox>" << false << "";
}

void TST_VKT_CHECKBOX::contribution()
{
    QFETCH(QString, xml);
    QFETCH(bool, checked);
    QFETCH(QString, argument);

    VKT_TEST_BUILT<VKT_CHECKBOX> built(xml);
    VKT_CHECKBOX& checkbox = built.component;
    // The state is always set explicitly, so the default in the definition cannot decide the
    // result.
    checkbox.set_checked(checked);
    QCOMPARE(checkbox.get_tcl_argument(), argument);
}

void TST_VKT_CHECKBOX::changes_data()
{
    QTest::addColumn<bool>("default_checked");
    QTest::addColumn<QString>("steps");  // r: reset, 1/0: set_checked, c: click
    QTest::addColumn<int>("changes");
    QTest::addColumn<bool>("checked");

    QTest::newRow("reset unchanged off") << false << "r" << 0 << false;
    QTest::newRow("reset unchanged on") << true << "r" << 0 << true;
    // Starting unchecked, "1" switches the box on (one change) and "r" returns it to its default,
    // off (the second change).
    QTest::newRow("reset after a change") << false << "1r" << 2 << false;
    QTest::newRow("reset back to on") << true << "0r" << 2 << true;
    QTest::newRow("set_checked same state") << false << "0" << 0 << false;
    // The second "1" finds the box already on and must not signal again, so the count stays at 1.
    QTest::newRow("set_checked twice") << false << "11" << 1 << true;
    QTest::newRow("set_checked off") << true << "0" << 1 << false;
    QTest::newRow("click") << false << "c" << 1 << true;
    QTest::newRow("click twice") << false << "cc" << 2 << false;
}

// changed() follows every actual change, from the user, a reset or a
// preset, and nothing else.
void TST_VKT_CHECKBOX::changes()
{
    QFETCH(bool, default_checked);
    QFETCH(QString, steps);
    QFETCH(int, changes);
    QFETCH(bool, checked);

    // Both definitions carry the value "-v", so the argument checked at the end reveals the final
    // state in either case.
    VKT_TEST_BUILT<VKT_CHECKBOX> built(default_checked
                                           ? QStringLiteral("<checkbox default=\"true\" value=\"-v\">o</checkbox>")
                                           : QStringLiteral("<checkbox value=\"-v\">o</checkbox>"));
    VKT_CHECKBOX& checkbox = built.component;
    QCheckBox* box = checkbox.findChild<QCheckBox*>();
    QVERIFY(box != nullptr);
    // The spy is attached after construction, so applying the default state is not counted as a
    // change.
    QSignalSpy changed(&checkbox, &VKT_COMPONENT::changed);
    QVERIFY(changed.isValid());

    for (const QChar step : steps) {
        if (step == QLatin1Char('r')) {
            checkbox.reset_to_default();
        } else if (step == QLatin1Char('c')) {
            // Clicking the inner box stands for the user, the one path here that does not go
            // through the component's own methods.
            box->click();
        } else {
            checkbox.set_checked(step == QLatin1Char('1'));
        }
    }
    QCOMPARE(changed.count(), changes);
    QCOMPARE(box->isChecked(), checked);
    QCOMPARE(checkbox.get_tcl_argument(), checked ? QStringLiteral("-v") : QString());
}

// One row spanning both columns; the box's text is its caption.
void TST_VKT_CHECKBOX::layout()
{
    QWidget window;
    QFormLayout* form = new QFormLayout(&window);
    const VKT_TEST_DEFINITION definition(QStringLiteral("<checkbox>Overwrite</checkbox>"));
    // Locals are destroyed in reverse order: the component goes first, then its definition, then
    // the window that owns the form.
    VKT_CHECKBOX checkbox(definition.element, &window);
    // Laid out, the box belongs to the form's widget.
    QCheckBox* box = checkbox.findChild<QCheckBox*>();
    // The box has to be looked up before this call, because afterwards its parent is the window
    // and a search below the component would not find it.
    checkbox.add_to_layout(form);
    QCOMPARE(form->rowCount(), 1);
    QLayoutItem* item = form->itemAt(0, QFormLayout::SpanningRole);
    QVERIFY(item != nullptr);
    QCOMPARE(item->widget(), box);
    QCOMPARE(box->parentWidget(), &window);
    // An empty label cell confirms that the row has no separate caption beside the box.
    QVERIFY(form->itemAt(0, QFormLayout::LabelRole) == nullptr);
}

VKT_TEST_MAIN_NO_INTERP(TST_VKT_CHECKBOX)

#include "tst_vkt_checkbox.moc"
