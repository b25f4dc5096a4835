// Dialogs as a user sees them: each is built, shown at the size that its
// definition gives it and written to <build>/dialog-<name>.png for a look.
// The checks catch what looks broken: a cut or hidden button, a form that
// needs scrolling at its own size, captions that do not line up with their
// lines.

#include "tests/dialog/dialog_fixture.h"
#include "tests/support/vkt_test_support.h"

#include "omba/vkt/vkt_dialog_box.h"

#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

class TST_VKT_DIALOG_RENDER : public QObject
{
    Q_OBJECT

private slots:
    void render_data();
    void render();
};

void TST_VKT_DIALOG_RENDER::render_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("xml");

    QTest::newRow("components") << "components"
                                << "<dialog pushpin=\"true\">"
                                   "<title>Copy Files</title>"
                                   "<label word_wrap=\"true\">Copies the chosen files into the target folder. "
                                   "Existing files are kept unless you allow overwriting.</label>"
                                   "<field value=\"-from\" quotes=\"true\" show_name_picker=\"true\">Source</field>"
                                   "<field value=\"-to\" braces=\"true\" default=\"/tmp/target\">Target folder</field>"
                                   "<checkbox value=\"-force\">Overwrite existing files</checkbox>"
                                   "<checkbox value=\"-verbose\" default=\"true\">Verbose</checkbox>"
                                   "<field value=\"-pattern\" default=\"*.txt\">Pattern</field>"
                                   "<tcl>copy_files %1 %2 %3 %4 %5</tcl>"
                                   "</dialog>";
    QTest::newRow("export") << "export" << vkt_test_export_definition();
    QTest::newRow("empty") << "empty" << "<dialog/>";
}

void TST_VKT_DIALOG_RENDER::render()
{
    QFETCH(QString, name);
    QFETCH(QString, xml);

    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(xml);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.layout()->activate();
    QCoreApplication::processEvents();

    const QString folder = qEnvironmentVariable("VKT_BUILD_DIR", QDir::currentPath());
    const QString path = folder + QStringLiteral("/dialog-") + name + QStringLiteral(".png");
    QVERIFY2(dialog.grab().save(path), qPrintable(path));

    // Every button shows whole, inside the window.
    for (const char* button : {"m_ok_button", "m_close_button", "m_help_button"}) {
        QPushButton* widget = dialog.findChild<QPushButton*>(QString::fromLatin1(button));
        QVERIFY(widget->isVisible());
        const QRect shown(widget->mapTo(&dialog, QPoint(0, 0)), widget->size());
        QVERIFY2(dialog.rect().contains(shown), button);
        QVERIFY2(widget->width() >= widget->sizeHint().width(), button);
        QVERIFY2(widget->height() >= widget->sizeHint().height(), button);
    }

    // At its own size the form needs no scrolling.
    QScrollArea* scroll = dialog.findChild<QScrollArea*>(QStringLiteral("main_scroll_area"));
    QVERIFY(!scroll->verticalScrollBar()->isVisible());
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());

    // Each caption is centred on its line.
    QFormLayout* form = dialog.findChild<QFormLayout*>(QStringLiteral("formLayout"));
    for (int row = 0; row < form->rowCount(); ++row) {
        QLayoutItem* caption = form->itemAt(row, QFormLayout::LabelRole);
        QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
        if (caption == nullptr || field == nullptr) {
            continue;
        }
        const int caption_centre = caption->geometry().center().y();
        const int field_centre = field->geometry().center().y();
        QVERIFY2(qAbs(caption_centre - field_centre) <= 2, qPrintable(QString::number(row)));
    }
}

VKT_TEST_MAIN(TST_VKT_DIALOG_RENDER)
#include "tst_vkt_dialog_render.moc"
