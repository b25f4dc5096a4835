// SPDX-License-Identifier: BSD-3-Clause
// Dialogs as a user sees them: each is built, shown at the size that its
// definition gives it and written to <build>/dialog-<name>.png for a look
// (<build>/dialog-<name>@2x.png when the screen's device pixel ratio is 2,
// as in the run under an X server at scale factor 2). The example dialogs
// of examples/ are rendered in English and in French. The checks catch
// what looks broken: a cut or hidden button, a form that needs scrolling at
// its own size, an empty band above the buttons, captions that touch their
// inputs or do not line up with them, a stretched pushpin, a window larger
// than the screen.
//
// The suite enables high-DPI pixmaps, as a host that supports such screens
// does; without them Qt draws every icon at its 1x size and stretches it.

#include "tests/dialog/dialog_fixture.h"
#include "tests/support/vkt_test_scopes.h"
#include "tests/support/vkt_test_support.h"

#include "omba/vkt/vkt_dialog_box.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStyle>
#include <QWindow>
#include <QtTest>

#include <tinyxml2.h>

namespace {

const char* const s_tasks_file = VKT_SOURCE_DIR "/examples/tasks.xml";

QLayoutItem* expanding_spacer(VKT_DIALOG_BOX& dialog)
{
    return dialog.findChild<QLayout*>(QStringLiteral("verticalLayout"))->itemAt(4);
}

// Where `widget` lies in the dialog's coordinates.
QRect rect_in(VKT_DIALOG_BOX& dialog, const QWidget* widget)
{
    return QRect(widget->mapTo(&dialog, QPoint(0, 0)), widget->size());
}

// The dialog shown at the size that its definition gave it, laid out.
bool show_laid_out(VKT_DIALOG_BOX& dialog)
{
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog)) {
        return false;
    }
    dialog.layout()->activate();
    QCoreApplication::processEvents();
    return true;
}

// The names of the example dialogs, "SUBSYSTEM-ID", with their definitions.
QList<QPair<QString, QString>> example_definitions()
{
    QList<QPair<QString, QString>> definitions;
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.LoadFile(s_tasks_file) != tinyxml2::XML_SUCCESS) {
        return definitions;
    }
    for (const tinyxml2::XMLElement* subsystem = document.RootElement()->FirstChildElement("subsystem");
         subsystem != nullptr; subsystem = subsystem->NextSiblingElement("subsystem")) {
        for (const tinyxml2::XMLElement* dialog = subsystem->FirstChildElement("dialog"); dialog != nullptr;
             dialog = dialog->NextSiblingElement("dialog")) {
            tinyxml2::XMLPrinter printer;
            dialog->Accept(&printer);
            definitions.append({QStringLiteral("%1-%2").arg(QString::fromUtf8(subsystem->Attribute("name")),
                                                            QString::fromUtf8(dialog->Attribute("id"))),
                                QString::fromUtf8(printer.CStr())});
        }
    }
    return definitions;
}

// A definition of `rows` fields.
QString many_fields(int rows)
{
    QString xml = QStringLiteral("<dialog pushpin=\"true\"><title>Many Rows</title>");
    for (int i = 1; i <= rows; ++i) {
        xml += QStringLiteral("<field value=\"-f%1\">Field %1</field>").arg(i);
    }
    return xml + QStringLiteral("<tcl>many %1 %2</tcl></dialog>");
}

// A label far wider than any screen, without word wrap.
QString wide_label()
{
    return QStringLiteral("<label>%1</label>").arg(QStringLiteral("A line that does not wrap. ").repeated(60));
}

}  // namespace

class TST_VKT_DIALOG_RENDER : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void render_data();
    void render();
    void spacer_takes_added_height();
    void pushpin_looks_pinned();
    void never_larger_than_the_screen_data();
    void never_larger_than_the_screen();
};

void TST_VKT_DIALOG_RENDER::initTestCase()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)  // Qt 6 always draws them so.
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#endif
    const QString procs = QFileInfo(QString::fromUtf8(s_tasks_file)).dir().filePath(QStringLiteral("procs.tcl"));
    QCOMPARE(vkt_test::evaluate(QStringLiteral("source {%1}; info commands ::vkt_examples::roles").arg(procs)),
             QStringLiteral("::vkt_examples::roles"));
}

void TST_VKT_DIALOG_RENDER::render_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("language");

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
                                   "</dialog>"
                                << QString();
    QTest::newRow("export") << "export" << vkt_test_export_definition() << QString();
    QTest::newRow("empty") << "empty"
                           << "<dialog/>" << QString();
    // The command line marks a command that Tcl cannot parse.
    QTest::newRow("cannot parse") << "cannot-parse"
                                  << "<dialog pushpin=\"true\"><title>Grant Access</title>"
                                     "<field value=\"-user\" braces=\"true\" default=\"bo{b\">User</field>"
                                     "<tcl>grant_access %1 -role reader</tcl></dialog>"
                                  << QString();

    const QList<QPair<QString, QString>> examples = example_definitions();
    QVERIFY(examples.size() >= 4);
    for (const auto& example : examples) {
        for (const QString& language : {QStringLiteral("en"), QStringLiteral("fr")}) {
            const QString name = QStringLiteral("example-%1-%2").arg(example.first, language);
            QTest::newRow(qPrintable(name)) << name << example.second << (language == "en" ? QString() : language);
        }
    }
}

void TST_VKT_DIALOG_RENDER::render()
{
    QFETCH(QString, name);
    QFETCH(QString, xml);
    QFETCH(QString, language);

    const VKT_TEST_LANGUAGE_SCOPE translated(language);
    QVERIFY(translated.is_ready());

    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(xml);
    QVERIFY(dialog.is_valid());
    QVERIFY(show_laid_out(dialog));

    const qreal ratio = dialog.devicePixelRatioF();
    const QString folder = qEnvironmentVariable("VKT_BUILD_DIR", QDir::currentPath());
    const QString suffix = ratio > 1.0 ? QStringLiteral("@%1x").arg(ratio) : QString();
    const QString path = folder + QStringLiteral("/dialog-") + name + suffix + QStringLiteral(".png");
    QVERIFY2(dialog.grab().save(path), qPrintable(path));

    // Every button shows whole, inside the window.
    for (const char* button : {"m_ok_button", "m_close_button", "m_help_button"}) {
        QPushButton* widget = dialog.findChild<QPushButton*>(QString::fromLatin1(button));
        QVERIFY(widget->isVisible());
        QVERIFY2(dialog.rect().contains(rect_in(dialog, widget)), button);
        QVERIFY2(widget->width() >= widget->sizeHint().width(), button);
        QVERIFY2(widget->height() >= widget->sizeHint().height(), button);
    }

    // At its own size the form needs no scrolling, and the expanding spacer
    // gets no height unless the scroll area is at its own minimum.
    QScrollArea* scroll = dialog.findChild<QScrollArea*>(QStringLiteral("main_scroll_area"));
    QVERIFY(!scroll->verticalScrollBar()->isVisible());
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    if (scroll->height() > scroll->minimumSizeHint().height()) {
        QCOMPARE(expanding_spacer(dialog)->geometry().height(), 0);
    }

    // Each caption is centred on its line, and its text keeps the style's
    // spacing from the input, the form's own spacing being 0.
    QFormLayout* form = dialog.findChild<QFormLayout*>(QStringLiteral("formLayout"));
    QCOMPARE(form->horizontalSpacing(), 0);
    const int spacing = dialog.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, &dialog);
    for (int row = 0; row < form->rowCount(); ++row) {
        QLayoutItem* caption = form->itemAt(row, QFormLayout::LabelRole);
        QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
        if (caption == nullptr || field == nullptr) {
            continue;
        }
        const int caption_centre = caption->geometry().center().y();
        const int field_centre = field->geometry().center().y();
        QVERIFY2(qAbs(caption_centre - field_centre) <= 2, qPrintable(QString::number(row)));

        auto* label = qobject_cast<QLabel*>(caption->widget());
        QVERIFY(label != nullptr);
        const int text_end = caption->geometry().left() + label->contentsRect().left()
                             + label->fontMetrics().horizontalAdvance(label->text());
        QVERIFY2(
            field->geometry().left() - text_end >= spacing,
            qPrintable(QStringLiteral("%1: %2 to %3").arg(label->text()).arg(text_end).arg(field->geometry().left())));
    }

    // The pushpin's icon is drawn at the screen's device pixel ratio.
    QPushButton* pushpin = dialog.findChild<QPushButton*>(QStringLiteral("pushpin"));
    if (pushpin->isVisible()) {
        // Qt 6 takes the window's ratio itself, no longer the window.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        const QPixmap icon = pushpin->icon().pixmap(pushpin->iconSize(), dialog.windowHandle()->devicePixelRatio());
#else
        const QPixmap icon = pushpin->icon().pixmap(dialog.windowHandle(), pushpin->iconSize());
#endif
        QCOMPARE(icon.devicePixelRatio(), ratio);
        QCOMPARE(icon.size(), pushpin->iconSize() * ratio);
    }
}

// Height that the user adds goes to the expanding spacer: the rows and the
// command line stay where they are, the buttons move down.
// Pinned, the pushpin shows the pin pushed in, a picture that differs
// from the loose pin's in much of what the pin covers, at 1x as at 2x;
// unpinned again, it looks as before. Written to
// <build>/dialog-pushpin-{loose,pinned}[@2x].png.
void TST_VKT_DIALOG_RENDER::pushpin_looks_pinned()
{
    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(vkt_test_export_definition());
    QVERIFY(show_laid_out(dialog));
    QPushButton* pushpin = dialog.findChild<QPushButton*>(QStringLiteral("pushpin"));
    QVERIFY(pushpin->isVisible());

    const qreal ratio = dialog.devicePixelRatioF();
    const QString folder = qEnvironmentVariable("VKT_BUILD_DIR", QDir::currentPath());
    const QString suffix = ratio > 1.0 ? QStringLiteral("@%1x").arg(ratio) : QString();
    const auto grab = [&](const QString& state) {
        QCoreApplication::processEvents();
        const QPixmap pixmap = pushpin->grab();
        pixmap.save(folder + QStringLiteral("/dialog-pushpin-") + state + suffix + QStringLiteral(".png"));
        return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const QImage loose = grab(QStringLiteral("loose"));
    pushpin->click();
    QVERIFY(pushpin->isChecked());
    const QImage pinned = grab(QStringLiteral("pinned"));
    QCOMPARE(pinned.size(), loose.size());
    // The icon is drawn for the screen's pixels, not stretched.
    QVERIFY(pushpin->icon().availableSizes().contains(pushpin->iconSize() * ratio));

    int differing = 0;
    for (int y = 0; y < loose.height(); ++y) {
        for (int x = 0; x < loose.width(); ++x) {
            differing += loose.pixel(x, y) != pinned.pixel(x, y) ? 1 : 0;
        }
    }
    // A 16 x 16 icon covers about a third of its square; a third of that
    // at least changes.
    const int icon_pixels = int(pushpin->iconSize().width() * pushpin->iconSize().height() * ratio * ratio);
    QVERIFY2(differing * 9 > icon_pixels, qPrintable(QStringLiteral("%1 of %2").arg(differing).arg(icon_pixels)));

    pushpin->click();
    QVERIFY(!pushpin->isChecked());
    QCOMPARE(grab(QStringLiteral("loose")), loose);
}

void TST_VKT_DIALOG_RENDER::spacer_takes_added_height()
{
    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(vkt_test_export_definition());
    QVERIFY(show_laid_out(dialog));
    QLineEdit* command = dialog.findChild<QLineEdit*>(QStringLiteral("tcl_command_line_edit"));
    QPushButton* ok = dialog.findChild<QPushButton*>(QStringLiteral("m_ok_button"));
    const QRect command_before = rect_in(dialog, command);
    const QRect ok_before = rect_in(dialog, ok);
    QCOMPARE(expanding_spacer(dialog)->geometry().height(), 0);

    dialog.resize(dialog.width(), dialog.height() + 100);
    dialog.layout()->activate();
    QCoreApplication::processEvents();
    QCOMPARE(expanding_spacer(dialog)->geometry().height(), 100);
    QCOMPARE(rect_in(dialog, command), command_before);
    QCOMPARE(rect_in(dialog, ok), ok_before.translated(0, 100));
}

// A form larger than the screen's available area opens within it, less a
// window frame: its rows scroll and the buttons stay in the window.
void TST_VKT_DIALOG_RENDER::never_larger_than_the_screen_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("taller");
    QTest::addColumn<bool>("wider");

    QTest::newRow("60 rows") << many_fields(60) << true << false;
    QTest::newRow("a wide label") << "<dialog>" + wide_label() + "<field>File</field><tcl>run %1</tcl></dialog>"
                                  << false << true;
    QTest::newRow("both") << QString(many_fields(60)).replace(QStringLiteral("<title>"), wide_label() + "<title>")
                          << true << true;
}

void TST_VKT_DIALOG_RENDER::never_larger_than_the_screen()
{
    QFETCH(QString, xml);
    QFETCH(bool, taller);
    QFETCH(bool, wider);

    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(xml);
    const QSize available = dialog.screen()->availableGeometry().size();
    QVERIFY(dialog.height() <= available.height() - 40);
    QVERIFY(dialog.width() <= qMax(available.width() - 10, dialog.minimumWidth()));
    QCOMPARE(dialog.height() == available.height() - 40, taller);
    QCOMPARE(dialog.width() == available.width() - 10, wider);

    QVERIFY(show_laid_out(dialog));
    const QString folder = qEnvironmentVariable("VKT_BUILD_DIR", QDir::currentPath());
    const QString suffix = dialog.devicePixelRatioF() > 1.0 ? QStringLiteral("@2x") : QString();
    const QString path = QStringLiteral("%1/dialog-screen-%2%3.png")
                             .arg(folder, QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'), suffix);
    QVERIFY2(dialog.grab().save(path), qPrintable(path));
    QScrollArea* scroll = dialog.findChild<QScrollArea*>(QStringLiteral("main_scroll_area"));
    QCOMPARE(scroll->verticalScrollBar()->isVisible(), taller);
    QCOMPARE(scroll->horizontalScrollBar()->isVisible(), wider);
    for (const char* button : {"m_ok_button", "m_close_button", "m_help_button", "pushpin"}) {
        QPushButton* widget = dialog.findChild<QPushButton*>(QString::fromLatin1(button));
        if (widget->isVisible()) {
            QVERIFY2(dialog.rect().contains(rect_in(dialog, widget)), button);
        }
    }
}

VKT_TEST_MAIN(TST_VKT_DIALOG_RENDER)
#include "tst_vkt_dialog_render.moc"
