// SPDX-License-Identifier: BSD-3-Clause
// The application object: an internal error raised inside the event loop is
// reported.

#include "tests/app/host_fixture.h"

class TST_VKT_HOST_APPLICATION : public VKT_HOST_FIXTURE
{
    Q_OBJECT

private slots:
    void internal_error_in_event_loop_is_reported();
};

// A click on "..." while the picker library cannot be found raises an
// internal error inside the event loop: it is reported and the host goes on.
void TST_VKT_HOST_APPLICATION::internal_error_in_event_loop_is_reported()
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
    {
        const VKT_TEST_LIBRARY_FOLDER_SCOPE library_folder(empty.path().toStdString());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QVERIFY2(output().contains(QStringLiteral("Internal error in VKT (vkt_field:")), qPrintable(output()));
    QVERIFY2(output().contains(QStringLiteral("liblom_stev" VKT_NAME_SUFFIX ".so")), qPrintable(output()));
    QVERIFY(dialog->isVisible());
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("expr {2 + 2}")), TCL_OK);
    QVERIFY(output().endsWith(QStringLiteral("=> 4")));
}

int main(int argc, char** argv)
{
    TST_VKT_HOST_APPLICATION test;
    return vkt_host_test::run(test, argc, argv);
}

#include "tst_vkt_host_application.moc"
