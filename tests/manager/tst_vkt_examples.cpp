// SPDX-License-Identifier: BSD-3-Clause
// The example tasks under examples/: loaded as the host application loads
// them (the root's Tcl file sourced first, then each subsystem element handed
// to the dialog manager), every subsystem registers without an internal
// error, every dialog can be shown by its id, and the commands that OK hands
// on run in the real interpreter with the example procedures. Each dialog is
// also rendered to <build>/example-SUBSYSTEM-ID.png, for looking at, and the
// dialogs of "data" once more with the French translation.

#include "omba/vkt/vkt_manager.h"

#include "omba/vkt/vkt_dialog_box.h"
#include "omba/vkt/vkt_xml.h"
#include "tests/support/vkt_test_scopes.h"
#include "tests/support/vkt_test_support.h"
#include "tests/support/vkt_test_tasks.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>
#include <QWidget>

#include <tinyxml2.h>

#include <memory>

namespace {

// VKT_SOURCE_DIR is joined to the path as a string literal at compile time, so the test finds the
// tasks whatever directory it is started from.
const char* const s_tasks_file = VKT_SOURCE_DIR "/examples/tasks.xml";

// One subsystem of the examples, registered with a parent of its own so
// that its dialogs can be told apart.
struct SUBSYSTEM
{
    // The name registered with the manager and used in later requests. It also appears in the
    // names of the rendered pictures.
    QString name;
    // Ids in document order. dialog() relies on their standing in the same order as the dialogs
    // found under the parent.
    QStringList ids;
    std::unique_ptr<QWidget> parent;
};

}  // namespace

class TST_VKT_EXAMPLES : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void every_dialog_is_shown_by_its_id();
    void commands_data();
    void commands();
    void render();
    void render_french();
    void cleanupTestCase();

private:
    VKT_DIALOG_BOX* dialog(const QString& subsystem, const QString& id) const;

    // Stays loaded for the whole run because render_french() reads the first subsystem from it a
    // second time. Entities are processed and white space in texts is kept.
    tinyxml2::XMLDocument m_document{true, tinyxml2::PRESERVE_WHITESPACE};
    // Made in initTestCase() and shared by the later slots, so each slot hides the dialogs that it
    // has shown.
    std::unique_ptr<VKT_MANAGER> m_manager;
    // Pointers, because SUBSYSTEM holds a unique_ptr and cannot be copied into a QList. The list
    // owns them; cleanupTestCase() deletes them.
    QList<SUBSYSTEM*> m_subsystems;
};

void TST_VKT_EXAMPLES::initTestCase()
{
    QCOMPARE(m_document.LoadFile(s_tasks_file), tinyxml2::XML_SUCCESS);
    tinyxml2::XMLElement* tasks = m_document.RootElement();
    QVERIFY(tasks != nullptr);
    QCOMPARE(QString::fromUtf8(tasks->Value()), QStringLiteral("tasks"));

    const QString source = get_xml_attribute(tasks, QStringLiteral("source"));
    QCOMPARE(source, QStringLiteral("procs.tcl"));
    const QString script = QFileInfo(QString::fromUtf8(s_tasks_file)).dir().filePath(source);
    // The braces keep a path with blanks as one Tcl word. "info commands" answers with the name
    // only if the command exists, so the comparison also proves that the sourced file defined
    // export_data.
    QCOMPARE(vkt_test::evaluate(QStringLiteral("source {%1}; info commands export_data").arg(script)),
             QStringLiteral("export_data"));

    m_manager = std::make_unique<VKT_MANAGER>();
    for (tinyxml2::XMLElement* element = tasks->FirstChildElement("subsystem"); element != nullptr;
         element = element->NextSiblingElement("subsystem")) {
        // Appended to m_subsystems before the next check can return from the function, so
        // cleanupTestCase() can delete it even when the registration below fails.
        auto* subsystem = new SUBSYSTEM{
            get_xml_attribute(element, QStringLiteral("name")), {}, std::make_unique<QWidget>()};
        m_subsystems << subsystem;
        for (tinyxml2::XMLElement* child = element->FirstChildElement("dialog"); child != nullptr;
             child = child->NextSiblingElement("dialog")) {
            subsystem->ids << get_xml_attribute(child, QStringLiteral("id"));
        }
        // The registration runs inside the catcher, which hands back a report in either case. When
        // nothing was raised, the report carries the fixed text compared below; otherwise its
        // message is printed after the subsystem's name.
        const ZORP_INTERNAL_ERROR_EXCEPTION report = vkt_test::catch_internal_error(
            [&]() { m_manager->add_dialogs_from_tasks_window(subsystem->name, element, subsystem->parent.get()); });
        QVERIFY2(QString::fromStdString(report.message()) == QLatin1String("<no internal error was raised>"),
                 qPrintable(subsystem->name + QStringLiteral(": ") + QString::fromStdString(report.message())));
        // One dialog for each "dialog" child. Equal sizes are also what lets dialog() use a
        // position in ids as a position in this list.
        const auto dialogs = vkt_test_dialogs_of(*subsystem->parent);
        QCOMPARE(dialogs.size(), subsystem->ids.size());
    }
    QStringList names;
    for (const SUBSYSTEM* subsystem : qAsConst(m_subsystems)) {
        names << subsystem->name;
    }
    // The order matters too: render_french() takes the first subsystem of the document and the
    // first entry of m_subsystems to be "data".
    QCOMPARE(names, (QStringList{"data", "reports", "access"}));
}

// Finds a dialog without asking the manager, so that the tests can check what the manager did. The
// position of the id picks the dialog: with ids {"a", "b"}, "b" has index 1 and gives the second
// dialog under the parent. value() gives a null pointer if the index is out of range, and an
// unknown subsystem or id gives null as well.
VKT_DIALOG_BOX* TST_VKT_EXAMPLES::dialog(const QString& subsystem, const QString& id) const
{
    for (const SUBSYSTEM* entry : m_subsystems) {
        if (entry->name == subsystem && entry->ids.contains(id)) {
            return vkt_test_dialogs_of(*entry->parent).value(entry->ids.indexOf(id));
        }
    }
    return nullptr;
}

void TST_VKT_EXAMPLES::every_dialog_is_shown_by_its_id()
{
    for (const SUBSYSTEM* subsystem : qAsConst(m_subsystems)) {
        QVERIFY(!subsystem->ids.isEmpty());
        for (const QString& id : subsystem->ids) {
            VKT_DIALOG_BOX* box = dialog(subsystem->name, id);
            QVERIFY(box != nullptr);
            // Hidden beforehand, so that the visibility checked below can come only from the call
            // to show_dialog().
            QVERIFY(!box->isVisible());
            m_manager->show_dialog(subsystem->name, id, true);
            QVERIFY2(box->isVisible(), qPrintable(subsystem->name + QLatin1Char('/') + id));
            QVERIFY(box->is_valid());
            QVERIFY(!box->get_tcl_command().isEmpty());
            box->hide();
        }
    }
}

void TST_VKT_EXAMPLES::commands_data()
{
    // The params are presets of the form name=value. The command is the expected Tcl text, and the
    // result is what the interpreter answers when that text is evaluated.
    QTest::addColumn<QString>("subsystem");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("result");

    QTest::newRow("export as first shown") << "data"
                                           << "export" << QStringList() << "export_data -file \"out.txt\" -format csv"
                                           << "exported 3 tables to out.txt as csv (written)";
    // Two presets change two parts of the command: File puts the new name between the quotes, and
    // Overwrite=true adds -force. The blank in the name shows that the quotes keep it one
    // argument.
    QTest::newRow("export, overwriting") << "data"
                                         << "export" << QStringList{"Overwrite=true", "File=all data.csv"}
                                         << "export_data -file \"all data.csv\" -force -format csv"
                                         << "exported 3 tables to all data.csv as csv (overwritten)";
    QTest::newRow("import, key of the default table")
        << "data"
        << "import" << QStringList() << "import_data -file \"in.csv\" -table orders -key id"
        << "imported in.csv into orders by id, keeping existing rows";
    QTest::newRow("import, the key column follows the table")
        << "data"
        << "import" << QStringList{"Table=customers", "Replace existing rows=true"}
        << "import_data -file \"in.csv\" -table customers -key id -replace"
        << "imported in.csv into customers by id, replacing existing rows";
    QTest::newRow("summary as first shown")
        << "reports"
        << "summary" << QStringList() << "make_report -period this-month -heading {Monthly summary} -pdf"
        << "report \"Monthly summary\" for this-month written as HTML and PDF";
    // A command that fails in the interpreter is expected here: with no user set, -user is absent
    // from the command and the result is the error text.
    QTest::newRow("grant needs a user") << "access"
                                        << "grant" << QStringList() << "grant_access -role reader -notify"
                                        << "error: missing value for -user";
    // The name has a blank, so it reaches the command in braces. The braces are gone from the
    // result, which shows that Tcl took the name as one word. Notify the user=false removes
    // -notify.
    QTest::newRow("grant to a name with a blank") << "access"
                                                  << "grant" << QStringList{"User=eve mallory", "Notify the user=false"}
                                                  << "grant_access -user {eve mallory} -role reader"
                                                  << "eve mallory is now reader";
}

void TST_VKT_EXAMPLES::commands()
{
    QFETCH(QString, subsystem);
    QFETCH(QString, id);
    QFETCH(QStringList, params);
    QFETCH(QString, command);

    VKT_DIALOG_BOX* box = dialog(subsystem, id);
    QVERIFY(box != nullptr);
    // Connected before the click, since a spy records only signals emitted after its creation.
    QSignalSpy spy(m_manager.get(), &VKT_MANAGER::run_cmd);
    QVERIFY(spy.isValid());

    // Starts from the defaults and then applies the presets, so a row does not depend on what the
    // row before it left in the dialog.
    m_manager->set_and_show_dialog_values(subsystem, id, params);
    QVERIFY(box->isVisible());
    QCOMPARE(box->get_tcl_command(), command);

    box->findChild<QPushButton*>(QStringLiteral("m_ok_button"))->click();
    // Exactly one signal for one click; a dialog connected twice would give two.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), command);
    // The spy only records the command, so the test evaluates it itself. QTEST compares the answer
    // with the "result" column of the current row.
    QTEST(vkt_test::evaluate(command), "result");
    box->hide();
}

void TST_VKT_EXAMPLES::render()
{
    const QString folder = QString::fromUtf8(VKT_BINARY_DIR);
    for (const SUBSYSTEM* subsystem : qAsConst(m_subsystems)) {
        for (const QString& id : subsystem->ids) {
            m_manager->show_dialog(subsystem->name, id, true);
            VKT_DIALOG_BOX* box = dialog(subsystem->name, id);
            QVERIFY(box != nullptr);
            // Lets pending layout and paint events run, so that the picture shows the finished
            // dialog.
            QCoreApplication::processEvents();
            const QPixmap picture = box->grab();
            QVERIFY(!picture.isNull());
            // 600 is the minimum width that the manager's dialogs are given.
            QVERIFY(picture.width() >= 600);
            const QString file = QStringLiteral("%1/example-%2-%3.png").arg(folder, subsystem->name, id);
            QVERIFY2(picture.save(file), qPrintable(file));
            box->hide();
        }
    }
}

// The subsystem "data" once more, built with the French translation
// installed, to <build>/example-fr-data-ID.png.
void TST_VKT_EXAMPLES::render_french()
{
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral("omba_vkt_fr"), QStringLiteral(VKT_QM_FOLDER)));
    tinyxml2::XMLElement* data = m_document.RootElement()->FirstChildElement("subsystem");
    QVERIFY(data != nullptr);
    // The parent is declared before the manager, so the manager is destroyed first and can delete
    // its dialogs while their parent still exists.
    QWidget parent;
    VKT_MANAGER manager;
    {
        // The translator is needed only while the dialogs are built. The scope ends before they
        // are shown, so the French text checked below must have been set during registration.
        const VKT_TEST_TRANSLATOR_SCOPE installed(&translator);
        QVERIFY(installed.is_installed());
        manager.add_dialogs_from_tasks_window(QStringLiteral("data"), data, &parent);
    }

    const auto dialogs = vkt_test_dialogs_of(parent);
    QCOMPARE(dialogs.size(), m_subsystems.first()->ids.size());
    for (int i = 0; i < dialogs.size(); ++i) {
        dialogs[i]->show();
        QCoreApplication::processEvents();
        const QString file = QStringLiteral("%1/example-fr-data-%2.png")
                                 .arg(QString::fromUtf8(VKT_BINARY_DIR), m_subsystems.first()->ids[i]);
        QVERIFY2(dialogs[i]->grab().save(file), qPrintable(file));
        // Proves that the translation reached the dialog; the pictures alone would be saved in any
        // language.
        QCOMPARE(dialogs[i]->findChild<QPushButton*>(QStringLiteral("m_close_button"))->text(),
                 QStringLiteral("Annuler"));
    }
}

void TST_VKT_EXAMPLES::cleanupTestCase()
{
    // The manager deletes its dialogs before their parents go.
    m_manager.reset();
    // Each SUBSYSTEM takes its parent widget with it. The list is cleared afterwards because its
    // pointers are then dangling.
    qDeleteAll(m_subsystems);
    m_subsystems.clear();
}

VKT_TEST_MAIN(TST_VKT_EXAMPLES)
#include "tst_vkt_examples.moc"
