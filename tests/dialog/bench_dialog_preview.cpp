// Run by hand, not by ctest: the time of one rebuild of the command preview,
// which runs on every keystroke in a field, for a small and a large dialog.

#include "tests/dialog/dialog_fixture.h"
#include "tests/support/vkt_test_support.h"

#include "omba/vkt/vkt_dialog_box.h"

#include <QtTest>

class BENCH_DIALOG_PREVIEW : public QObject
{
    Q_OBJECT

private slots:
    void rebuild_data();
    void rebuild();
};

void BENCH_DIALOG_PREVIEW::rebuild_data()
{
    QTest::addColumn<int>("components");
    QTest::addColumn<int>("argument_length");

    QTest::newRow("3 components") << 3 << 20;
    QTest::newRow("20 components") << 20 << 20;
    QTest::newRow("200 components") << 200 << 20;
    QTest::newRow("3 components, 10000-character text") << 3 << 10000;
}

void BENCH_DIALOG_PREVIEW::rebuild()
{
    QFETCH(int, components);
    QFETCH(int, argument_length);

    QString tcl_template = QStringLiteral("run");
    VKT_DIALOG_BOX dialog;
    for (int i = 1; i <= components; ++i) {
        tcl_template += QStringLiteral(" -o%1 %%1").arg(i);
    }
    dialog.setup_dialog_box(QStringLiteral("<dialog><tcl>") + tcl_template + QStringLiteral("</tcl></dialog>"));
    for (int i = 1; i <= components; ++i) {
        dialog.add_component_to_layout(
            new VKT_TEST_COMPONENT(&dialog, QString(argument_length, QLatin1Char('a' + i % 26))));
    }
    QBENCHMARK {
        dialog.update_tcl_command();
    }
}

VKT_TEST_MAIN(BENCH_DIALOG_PREVIEW)
#include "bench_dialog_preview.moc"
