// SPDX-License-Identifier: BSD-3-Clause
// The shipped French translation of the dialog's fixed texts: with it
// installed, a dialog built through the manager shows the translated title,
// caption, tool tip and buttons, except that a definition's own title makes
// the OK button read the untranslated "OK". Without it, the English texts.

#include "omba/vkt/vkt_manager.h"

#include "omba/vkt/vkt_dialog_box.h"
#include "tests/support/vkt_test_scopes.h"
#include "tests/support/vkt_test_support.h"
#include "tests/support/vkt_test_tasks.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>
#include <QWidget>

#include <memory>

namespace {

// Reads the dialog's fixed texts with and without the French translator and compares them with a
// table. build_and_read() makes two dialogs through a manager, and texts_of() copies the title,
// caption, tool tip and button texts of each into this struct. texts() installs the translator
// first when its row asks for it, because the texts are read as soon as the dialogs are built. The
// struct holds strings, not widgets, so the comparison can run after build_and_read() has returned
// and its parent widget is gone.
struct FIXED_TEXTS
{
    QString title;
    QString caption;
    QString pushpin_tip;
    QString ok;
    QString cancel;
    QString help;
};

FIXED_TEXTS texts_of(VKT_DIALOG_BOX* dialog)
{
    // A button that is not found yields a marker such as "<no m_ok_button>" instead of a null
    // dereference, so the failed comparison names the missing widget.
    auto button_text = [dialog](const char* name) {
        QPushButton* button = dialog->findChild<QPushButton*>(QString::fromLatin1(name));
        return button != nullptr ? button->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
    };
    QLabel* caption = dialog->findChild<QLabel*>(QStringLiteral("tcl_command_label"));
    QPushButton* pushpin = dialog->findChild<QPushButton*>(QStringLiteral("pushpin"));
    // Filled by position: the order must follow the fields of FIXED_TEXTS. They are all strings,
    // so a swapped pair would still compile and only show up as a failed comparison.
    return FIXED_TEXTS{dialog->windowTitle(),
                       caption != nullptr ? caption->text() : QStringLiteral("<no caption>"),
                       pushpin != nullptr ? pushpin->toolTip() : QStringLiteral("<no pushpin>"),
                       button_text("m_ok_button"),
                       button_text("m_close_button"),
                       button_text("m_help_button")};
}

// Builds the two dialogs "plain" (no title) and "titled" of one subsystem
// through a manager and returns their texts in that order.
QList<FIXED_TEXTS> build_and_read()
{
    // Both dialogs ask for the pushpin because its tool tip is compared for each. They differ in
    // the title, which is what decides between "Valider" and "OK" in the French rows.
    const char* const tasks =
        "<tasks>"
        "<dialog id=\"plain\" pushpin=\"true\"><tcl>plain_cmd</tcl></dialog>"
        "<dialog id=\"titled\" pushpin=\"true\"><title>Export Data</title><tcl>export_data</tcl></dialog>"
        "</tasks>";
    VKT_TEST_TASKS document(tasks);
    // Declared before the manager, so it is destroyed after it.
    QWidget parent;
    VKT_MANAGER manager;
    manager.add_dialogs_from_tasks_window(QStringLiteral("s"), document.element(), &parent);
    QList<FIXED_TEXTS> texts;
    // texts() picks its entry by position, so "plain" has to come out of this list first and
    // "titled" second.
    for (VKT_DIALOG_BOX* dialog : vkt_test_dialogs_of(parent)) {
        texts << texts_of(dialog);
    }
    return texts;
}

}  // namespace

class TST_VKT_TRANSLATION : public QObject
{
    Q_OBJECT

private slots:
    void french_translation_compiled();
    void texts_data();
    void texts();
};

void TST_VKT_TRANSLATION::french_translation_compiled()
{
    QTranslator translator;
    // The file is loaded but not installed: the lookups below ask this translator directly and
    // leave the application's own texts alone.
    QVERIFY2(translator.load(QStringLiteral("omba_vkt_fr"), QStringLiteral(VKT_QM_FOLDER)),
             "omba_vkt_fr.qm is missing from " VKT_QM_FOLDER);
    // Every fixed text of the dialog has its translation, in the dialog's
    // context; texts() checks what they read.
    for (const char* source : {"Run Tcl Command", "Tcl command:", "Keep Open", "OK", "Cancel", "Help"}) {
        // translate() returns an empty string for a text it does not know. The source text doubles
        // as the failure message.
        QVERIFY2(!translator.translate("VKT_DIALOG_BOX", source).isEmpty(), source);
    }
    // A lookup depends on the context as well as the text: "OK" has a translation under
    // VKT_DIALOG_BOX but none under VKT_MANAGER.
    QVERIFY(translator.translate("VKT_MANAGER", "OK").isEmpty());
}

void TST_VKT_TRANSLATION::texts_data()
{
    // The column names are used again by QFETCH and QTEST in texts(), and each row must supply its
    // values in this order and with these types.
    QTest::addColumn<bool>("translated");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("pushpin_tip");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("help");

    QTest::newRow("English, no title") << false << "plain"
                                       << "Run Tcl Command"
                                       << "Tcl command:"
                                       << "Keep Open"
                                       << "OK"
                                       << "Cancel"
                                       << "Help";
    QTest::newRow("English, title") << false << "titled"
                                    << "Export Data"
                                    << "Tcl command:"
                                    << "Keep Open"
                                    << "OK"
                                    << "Cancel"
                                    << "Help";
    // fromUtf8() decodes the accented letter and the no-break space before the colon; an ordinary
    // space there would not compare equal.
    QTest::newRow("French, no title") << true << "plain" << QString::fromUtf8("Exécuter une commande Tcl")
                                      << QString::fromUtf8("Commande Tcl\u00a0:") << "Garder ouvert"
                                      << "Valider"
                                      << "Annuler"
                                      << "Aide";
    // The definition's own title is not translated, and OK then reads "OK".
    QTest::newRow("French, title") << true << "titled"
                                   << "Export Data" << QString::fromUtf8("Commande Tcl\u00a0:") << "Garder ouvert"
                                   << "OK"
                                   << "Annuler"
                                   << "Aide";
}

void TST_VKT_TRANSLATION::texts()
{
    QFETCH(bool, translated);
    QFETCH(QString, dialog);

    // Must outlive the scope that refers to it. Being declared first, it is destroyed last, also
    // when a QVERIFY returns early.
    QTranslator translator;
    std::unique_ptr<VKT_TEST_TRANSLATOR_SCOPE> installed;
    if (translated) {
        QVERIFY(translator.load(QStringLiteral("omba_vkt_fr"), QStringLiteral(VKT_QM_FOLDER)));
        installed = std::make_unique<VKT_TEST_TRANSLATOR_SCOPE>(&translator);
        QVERIFY(installed->is_installed());
    }
    const QList<FIXED_TEXTS> texts = build_and_read();
    // The texts are already copied, so the scope can end before the comparisons, which may return
    // early.
    installed.reset();
    QCOMPARE(texts.size(), 2);

    // Entry 0 is "plain" and entry 1 is "titled", as in build_and_read(); the size check above
    // keeps both indexes in range.
    const FIXED_TEXTS& actual = texts.at(dialog == QLatin1String("plain") ? 0 : 1);
    // QTEST compares with the current row's value in the named column, so these columns need no
    // QFETCH.
    QTEST(actual.title, "title");
    QTEST(actual.caption, "caption");
    QTEST(actual.pushpin_tip, "pushpin_tip");
    QTEST(actual.ok, "ok");
    QTEST(actual.cancel, "cancel");
    QTEST(actual.help, "help");
}

VKT_TEST_MAIN(TST_VKT_TRANSLATION)
#include "tst_vkt_translation.moc"
