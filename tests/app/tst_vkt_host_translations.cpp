// SPDX-License-Identifier: BSD-3-Clause
// The French texts of the window, the console and the dialogs.

#include "tests/app/host_fixture.h"

// Installs the French texts, builds a window, loads a tasks file with one dialog and compares what
// the menus, tree, status bar and console show. The order matters: the translations come before
// the window that uses them, and that window is destroyed before they are.
class TST_VKT_HOST_TRANSLATIONS : public VKT_HOST_FIXTURE
{
    Q_OBJECT

private slots:
    void french_texts();
};

// What --lang fr installs: the window's own texts, the status bar and Qt's
// texts (the console's context menu) read French.
void TST_VKT_HOST_TRANSLATIONS::french_texts()
{
    write_file(path("tasks.xml"), tasks("fr", "<dialog id=\"d\"><title>D</title><tcl>d</tcl></dialog>\n"));
    // A text set while a widget is built does not change by itself when a translator is added
    // later, so a new window replaces the fixture's.
    m_window.reset();
    VKT_HOST_TRANSLATIONS translations;
    const QList<VKT_HOST_TRANSLATIONS::NOTE> notes = translations.install(QStringLiteral("fr"));
    QCOMPARE(notes.size(), 4);
    for (const VKT_HOST_TRANSLATIONS::NOTE& note : notes) {
        QVERIFY2(note.found, qPrintable(note.text));
    }
    m_window = std::make_unique<VKT_HOST_WINDOW>(vkt_host_test::module());
    m_window->console()->set_echo_to_stdout(false);
    load({path("tasks.xml")});

    const QList<QAction*> menus = m_window->menuBar()->actions();
    QCOMPARE(menus.size(), 3);
    QCOMPARE(menus.at(0)->text(), QStringLiteral("&Fichier"));
    QCOMPARE(menus.last()->text(), QStringLiteral("&Aide"));
    QCOMPARE(m_window->open_action()->text(), QStringLiteral("&Ouvrir..."));
    QCOMPARE(m_window->tree()->headerItem()->text(0), QStringLiteral("Sous-système / boîte de dialogue"));
    QCOMPARE(m_window->statusBar()->currentMessage(),
             QStringLiteral("1 boîte de dialogue dans 1 sous-système, depuis 1 fichier de tâches"));
    QCOMPARE(accessible_name(m_window->console()->input_line()), QStringLiteral("Saisie de la console"));
    QStringList entries;
    {
        // The caller owns the menu that Qt creates here, so the unique_ptr deletes it.
        const std::unique_ptr<QMenu> menu(m_window->console()->output_view()->createStandardContextMenu());
        for (QAction* action : menu->actions()) {
            // An entry may carry its shortcut after a tab; only the part before it is kept.
            entries.append(action->text().section(QLatin1Char('\t'), 0, 0));
        }
    }
    QVERIFY2(entries.contains(QStringLiteral("Cop&ier")), qPrintable(entries.join(QLatin1Char('|'))));
    QCOMPARE(QCoreApplication::translate("LOM_STEV", "Choose Names"), QStringLiteral("Choisir des noms"));
    // m_window outlives this method but translations does not, so the window is destroyed first.
    m_window.reset();
}

int main(int argc, char** argv)
{
    TST_VKT_HOST_TRANSLATIONS test;
    return vkt_host_test::run(test, argc, argv);
}

#include "tst_vkt_host_translations.moc"
