// SPDX-License-Identifier: BSD-3-Clause
// Every kind of component as a screen reader meets it in a dialog: its
// input is named after the component, its caption is the input's buddy
// and keeps its text, and a field's "..." button says what it does.

#include "tests/support/vkt_test_scopes.h"
#include "tests/support/vkt_test_support.h"

#include "omba/vkt/vkt_dialog_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

namespace {

// The widgets of the form's last row: its caption (null for a check box)
// and the widgets in its field column that take the focus.
struct ROW
{
    QLabel* caption = nullptr;
    QList<QWidget*> inputs;
};

ROW last_row(VKT_DIALOG_BOX& dialog)
{
    ROW row;
    QFormLayout* form = dialog.findChild<QFormLayout*>(QStringLiteral("formLayout"));
    if (form == nullptr || form->rowCount() == 0) {
        return row;
    }
    const int last = form->rowCount() - 1;
    if (QLayoutItem* caption = form->itemAt(last, QFormLayout::LabelRole)) {
        row.caption = qobject_cast<QLabel*>(caption->widget());
    }
    QLayoutItem* field = form->itemAt(last, QFormLayout::FieldRole);
    if (field == nullptr) {
        field = form->itemAt(last, QFormLayout::SpanningRole);
    }
    QWidget* widget = field != nullptr ? field->widget() : nullptr;
    if (widget != nullptr && (widget->focusPolicy() & Qt::TabFocus) != 0) {
        row.inputs << widget;
    } else if (widget != nullptr) {
        row.inputs << widget->findChild<QLineEdit*>() << widget->findChild<QToolButton*>();
    }
    return row;
}

}  // namespace

class TST_VKT_COMPONENT_ACCESS : public QObject
{
    Q_OBJECT

private slots:
    void names_and_buddies_data();
    void names_and_buddies();
    void picker_button_data();
    void picker_button();
};

// The input's class and accessible name, the caption's text and whether
// it is the input's buddy. A combo box is named after the component, not
// after its current item; a caption with an ampersand stays without buddy,
// which would make the ampersand a mnemonic mark and change what it shows.
void TST_VKT_COMPONENT_ACCESS::names_and_buddies_data()
{
    QTest::addColumn<QString>("component");
    QTest::addColumn<QByteArray>("input_class");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("buddy");

    QTest::newRow("field") << "<field value=\"-file\" default=\"out.txt\">File</field>" << QByteArray("QLineEdit")
                           << "File"
                           << "File:" << true;
    QTest::newRow("field with picker") << "<field show_name_picker=\"true\">User</field>" << QByteArray("QLineEdit")
                                       << "User"
                                       << "User:" << true;
    QTest::newRow("combo box") << "<combobox value=\"-format\" cmd=\"list csv text\">Format</combobox>"
                               << QByteArray("QComboBox") << "Format"
                               << "Format:" << true;
    QTest::newRow("linked combo box")
        << "<field>Table</field><combobox cmd=\"list {%1}\" linked_field=\"Table\">Key column</combobox>"
        << QByteArray("QComboBox") << "Key column"
        << "Key column:" << true;
    QTest::newRow("check box") << "<checkbox value=\"-force\">Overwrite</checkbox>" << QByteArray("QCheckBox")
                               << "Overwrite" << QString() << false;
    QTest::newRow("blanks in the name") << "<field> Two  words </field>" << QByteArray("QLineEdit") << " Two  words "
                                        << " Two  words :" << true;
    QTest::newRow("ampersand in a caption")
        << "<field>Search &amp; replace</field>" << QByteArray("QLineEdit") << "Search & replace"
        << "Search & replace:" << false;
    QTest::newRow("ampersand in a combo box caption")
        << "<combobox cmd=\"list a\">R&amp;D</combobox>" << QByteArray("QComboBox") << "R&D"
        << "R&D:" << false;
}

void TST_VKT_COMPONENT_ACCESS::names_and_buddies()
{
    QFETCH(QString, component);
    QFETCH(QByteArray, input_class);
    QFETCH(QString, caption);
    QFETCH(bool, buddy);

    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(QStringLiteral("<dialog>%1</dialog>").arg(component));
    // A linked combo box's field comes first: the row looked at is the last.
    const ROW row = last_row(dialog);
    QVERIFY(!row.inputs.isEmpty() && row.inputs.first() != nullptr);
    QWidget* input = row.inputs.first();
    QCOMPARE(QByteArray(input->metaObject()->className()), input_class);
    QTEST(input->accessibleName(), "name");

    QCOMPARE(row.caption != nullptr ? row.caption->text() : QString(), caption);
    // The buddy comes with the dialog's first polish, as on its first showing.
    dialog.ensurePolished();
    if (row.caption != nullptr) {
        QCOMPARE(row.caption->buddy(), buddy ? input : nullptr);
    }
}

// The "..." button is named "Choose names" and says so in its tool tip,
// translated like the dialog's texts; its visible text stays "...".
void TST_VKT_COMPONENT_ACCESS::picker_button_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("name");

    QTest::newRow("English") << QString() << "Choose names";
    QTest::newRow("French") << "fr"
                            << "Choisir des noms";
}

void TST_VKT_COMPONENT_ACCESS::picker_button()
{
    QFETCH(QString, language);
    QFETCH(QString, name);

    const VKT_TEST_LANGUAGE_SCOPE translated(language);
    QVERIFY(translated.is_ready());

    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(QStringLiteral("<dialog><field show_name_picker=\"true\">User</field></dialog>"));
    const ROW row = last_row(dialog);
    QCOMPARE(row.inputs.size(), 2);
    auto* button = qobject_cast<QToolButton*>(row.inputs[1]);
    QVERIFY(button != nullptr);
    QCOMPARE(button->text(), QStringLiteral("..."));
    QCOMPARE(button->accessibleName(), name);
    // The tool tip comes with the dialog's first polish.
    dialog.ensurePolished();
    QCOMPARE(button->toolTip(), name);
}

VKT_TEST_MAIN(TST_VKT_COMPONENT_ACCESS)
#include "tst_vkt_component_access.moc"
