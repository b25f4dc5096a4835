// SPDX-License-Identifier: BSD-3-Clause
// The names that hosts find the dialog's parts by (vkt_object_names.h) are
// the names that the dialog's form gives them, on widgets of the classes a
// host expects.

#include "tests/support/vkt_test_support.h"

#include "omba/vkt/vkt_dialog_box.h"
#include "omba/vkt/vkt_object_names.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

// Checks the constants of vkt_object_names against a freshly constructed VKT_DIALOG_BOX. No
// definition is given to the dialog, so each part has to exist from construction on. One test
// compares the dialog's own class name; the other runs once per row of a data table and looks a
// part up by its constant.
class TST_VKT_OBJECT_NAMES : public QObject
{
    Q_OBJECT

private slots:
    void dialog_class();
    void fixed_parts_data();
    void fixed_parts();
};

void TST_VKT_OBJECT_NAMES::dialog_class()
{
    VKT_DIALOG_BOX dialog;
    // This comparison pins the exact run-time class. The inherits() check below would also accept
    // a subclass, so it could not do that alone.
    QCOMPARE(QByteArray(dialog.metaObject()->className()), QByteArray(vkt_object_names::k_dialog_class));
    QVERIFY(dialog.inherits(vkt_object_names::k_dialog_class));
}

void TST_VKT_OBJECT_NAMES::fixed_parts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("class_name");
    QTest::addColumn<bool>("checkable");

    using namespace vkt_object_names;
    QTest::newRow("command line") << QString::fromLatin1(k_tcl_command_line_edit) << QByteArray("QLineEdit") << false;
    QTest::newRow("command label") << QString::fromLatin1(k_tcl_command_label) << QByteArray("QLabel") << false;
    // The buttons are held only to QAbstractButton, so a change from one button class to another
    // still passes.
    QTest::newRow("pushpin") << QString::fromLatin1(k_pushpin) << QByteArray("QAbstractButton") << true;
    QTest::newRow("OK") << QString::fromLatin1(k_ok_button) << QByteArray("QAbstractButton") << false;
    QTest::newRow("Close") << QString::fromLatin1(k_close_button) << QByteArray("QAbstractButton") << false;
    QTest::newRow("Help") << QString::fromLatin1(k_help_button) << QByteArray("QAbstractButton") << false;
}

void TST_VKT_OBJECT_NAMES::fixed_parts()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, class_name);
    QFETCH(bool, checkable);

    VKT_DIALOG_BOX dialog;
    const QList<QWidget*> found = dialog.findChildren<QWidget*>(name);
    // findChildren() searches the whole widget tree, so a name used twice fails here as a missing
    // one does. A failed QCOMPARE leaves the function, so first() is never called on an empty
    // list.
    QCOMPARE(found.size(), 1);
    QVERIFY2(found.first()->inherits(class_name.constData()), found.first()->metaObject()->className());
    // The cast gives null for the line edit and the label, so the checkable value of their rows is
    // not used.
    if (auto* button = qobject_cast<QAbstractButton*>(found.first())) {
        QCOMPARE(button->isCheckable(), checkable);
    }
}

VKT_TEST_MAIN(TST_VKT_OBJECT_NAMES)
#include "tst_vkt_object_names.moc"
