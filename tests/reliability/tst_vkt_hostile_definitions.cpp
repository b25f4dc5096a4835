// SPDX-License-Identifier: BSD-3-Clause
// Large and hostile dialog definitions: megabytes of text, thousands of
// components, deep nesting, bytes that are not UTF-8, entities and a
// DOCTYPE. Each must give a defined outcome within a stated time, and the
// dialog must leave nothing behind when it is destroyed.

#include "host/zorp_internal_error.h"
#include "omba/vkt/vkt_component.h"
#include "omba/vkt/vkt_dialog_box.h"
#include "omba/vkt/vkt_manager.h"
#include "tests/support/vkt_host_setup.h"
#include "tests/support/vkt_test_support.h"
#include "tests/support/vkt_test_tasks.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <tinyxml2.h>

#include <functional>

namespace {

QString repeated(const QString& unit, int count)
{
    QString text;
    text.reserve(unit.size() * count);
    for (int i = 0; i < count; ++i) {
        text += unit;
    }
    return text;
}

// n check boxes named c0 .. c<n-1>, each contributing -c<i>, and a template
// of all their place markers.
QString many_checkboxes(int count)
{
    QString components;
    QString tcl = QStringLiteral("run");
    for (int i = 0; i < count; ++i) {
        components += QStringLiteral("<checkbox value='-c%1' default='true'>c%1</checkbox>").arg(i);
        tcl += QStringLiteral(" %") + QString::number(i + 1);
    }
    return QStringLiteral("<dialog>") + components + QStringLiteral("<tcl>") + tcl + QStringLiteral("</tcl></dialog>");
}

// Elements nested `depth` deep inside the dialog, with a check box at the
// bottom that the dialog never reaches (it reads only its direct children).
QString deeply_nested(int depth)
{
    return QStringLiteral("<dialog><title>Deep</title>") + repeated(QStringLiteral("<a>"), depth)
           + QStringLiteral("<checkbox>deep</checkbox>") + repeated(QStringLiteral("</a>"), depth)
           + QStringLiteral("<tcl>deep</tcl></dialog>");
}

// The classic entity expansion bomb: ten levels of ten references each.
QString entity_bomb()
{
    QString doctype = QStringLiteral("<!DOCTYPE dialog [<!ENTITY l0 \"lol\">");
    for (int i = 1; i <= 9; ++i) {
        doctype += QStringLiteral("<!ENTITY l%1 \"").arg(i);
        for (int j = 0; j < 10; ++j) {
            doctype += QStringLiteral("&l%1;").arg(i - 1);
        }
        doctype += QStringLiteral("\">");
    }
    doctype += QStringLiteral("]>");
    return doctype + QStringLiteral("<dialog><title>&l9;</title><tcl>bomb</tcl></dialog>");
}

// A field whose value holds references to code points that do not exist
// and, after them, one to character 0.
const char* const s_references_field = "<field value='-a&#xFFFFFFFF;&#99999999999;&#0;cut' default='v'>f</field>";

// The field's value as tinyxml2 itself reads it.
QString value_as_read(const char* field)
{
    tinyxml2::XMLDocument document;
    if (document.Parse(field) != tinyxml2::XML_SUCCESS || document.RootElement() == nullptr) {
        return QStringLiteral("(not parsed)");
    }
    return QString::fromUtf8(document.RootElement()->Attribute("value"));
}

}  // namespace

class TST_VKT_HOSTILE_DEFINITIONS : public QObject
{
    Q_OBJECT

private slots:
    void definition_text_data();
    void definition_text();
    void character_references_by_version();
    void undecodable_bytes_from_the_host();
};

// Each row: a definition text, the time it may take at most (generous, for
// the sanitizer build on a busy machine), and what the dialog must show.
// `internal_error` rows must end with an internal error instead.
void TST_VKT_HOSTILE_DEFINITIONS::definition_text_data()
{
    QTest::addColumn<QString>("definition");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("components");  // how many check boxes or fields get_component finds
    QTest::addColumn<bool>("internal_error");

    const QString untitled = QStringLiteral("Run Tcl Command");
    const QString long_text = repeated(QStringLiteral("lorem ipsum "), 400000);  // 4.8 MB
    QTest::newRow("4.8 MB label, wrapped") << QStringLiteral("<dialog><title>Big</title><label word_wrap='true'>")
                                                  + long_text + QStringLiteral("</label><tcl>big</tcl></dialog>")
                                           << 60 << "Big"
                                           << "big" << 0 << false;
    // The field's line holds the whole default: nothing is cut.
    QTest::newRow("4.8 MB field default")
        << QStringLiteral("<dialog><field default='") + long_text
               + QStringLiteral("'>f</field><tcl>x %1</tcl></dialog>")
        << 60 << untitled << (QStringLiteral("x ") + long_text).simplified() << 1 << false;
    QTest::newRow("4.8 MB of comment") << QStringLiteral("<dialog><!--") + long_text
                                              + QStringLiteral("--><title>T</title><tcl>c</tcl></dialog>")
                                       << 30 << "T"
                                       << "c" << 0 << false;
    QString all_set = QStringLiteral("run");
    for (int i = 0; i < 3000; ++i) {
        all_set += QStringLiteral(" -c") + QString::number(i);
    }
    QTest::newRow("3000 check boxes") << many_checkboxes(3000) << 120 << untitled << all_set << 3000 << false;
    // The parser refuses more than 100 levels of elements; a refused text
    // leaves no element, and the dialog stays empty.
    QTest::newRow("nesting 90 deep") << deeply_nested(90) << 30 << "Deep"
                                     << "deep" << 0 << false;
    QTest::newRow("nesting 10000 deep") << deeply_nested(10000) << 30 << untitled << QString() << 0 << false;
    QTest::newRow("unclosed nesting 100000 deep")
        << QStringLiteral("<dialog>") + repeated(QStringLiteral("<a>"), 100000) << 30 << untitled << QString() << 0
        << false;
    // The parser knows no entity declarations: the DOCTYPE is skipped and a
    // reference to a declared entity stays as written.
    QTest::newRow("entity expansion bomb") << entity_bomb() << 30 << "&l9;"
                                           << "bomb" << 0 << false;
    QTest::newRow("DOCTYPE and declaration")
        << QStringLiteral("<?xml version='1.0'?><!DOCTYPE dialog SYSTEM 'file:///etc/passwd'>"
                          "<dialog><title>Doc</title><tcl>doc</tcl></dialog>")
        << 10 << "Doc"
        << "doc" << 0 << false;
    QTest::newRow("external entity is not read")
        << QStringLiteral("<!DOCTYPE dialog [<!ENTITY x SYSTEM 'file:///etc/passwd'>]>"
                          "<dialog><title>&x;</title><tcl>t</tcl></dialog>")
        << 10 << "&x;"
        << "t" << 0 << false;
    // What becomes of references to code points that do not exist depends
    // on tinyxml2's version (character_references_by_version); the value is
    // what the library reads, as the library reads it.
    QTest::newRow("character references")
        << QStringLiteral("<dialog><title>&#233;&#x1F600;&amp;&lt;</title>") + QString::fromUtf8(s_references_field)
               + QStringLiteral("<tcl>%1</tcl></dialog>")
        << 10 << QString::fromUtf8("\u00e9\U0001F600&<") << value_as_read(s_references_field) + QStringLiteral(" v")
        << 1 << false;
    QTest::newRow("two root elements") << QStringLiteral("<dialog><title>A</title><tcl>a</tcl></dialog><dialog>"
                                                         "<title>B</title></dialog>")
                                       << 10 << "A"
                                       << "a" << 0 << false;
    QTest::newRow("text after the root") << QStringLiteral("<dialog><title>A</title><tcl>a</tcl></dialog>garbage<<<")
                                         << 10 << untitled << QString() << 0 << false;
    QTest::newRow("empty text") << QString() << 10 << untitled << QString() << 0 << false;
    QTest::newRow("not XML at all") << QStringLiteral("\x01\x02 <<<>>> &&& ]]>") << 10 << untitled << QString() << 0
                                    << false;
    QTest::newRow("same name twice among 2000")
        << many_checkboxes(2000).replace(QStringLiteral(">c1999<"), QStringLiteral(">c0<")) << 120 << QString()
        << QString() << 0 << true;
}

// Applies the row's definition to a dialog, checks the outcome and the
// time, destroys the dialog and checks that the heap is back where it was.
// The definition is applied once before, untimed: the first dialog of a
// kind fills caches of Qt's that stay (fonts, style, text layouts), which
// is no growth of ours. The heap may then grow by 64 KiB at most (noise of
// the allocator); a dialog that kept its check boxes would keep hundreds
// of kilobytes. Not measured in the sanitizer build, whose allocator holds
// freed memory back and whose leak checker covers this instead.
void TST_VKT_HOSTILE_DEFINITIONS::definition_text()
{
    QFETCH(QString, definition);
    QFETCH(int, seconds);
    QFETCH(QString, title);
    QFETCH(QString, command);
    QFETCH(int, components);
    QFETCH(bool, internal_error);

    auto apply = [&]() {
        VKT_DIALOG_BOX dialog;
        bool raised = false;
        try {
            dialog.setup_dialog_box(definition);
        } catch (const ZORP_INTERNAL_ERROR_EXCEPTION&) {
            raised = true;
        }
        QCOMPARE(raised, internal_error);
        if (internal_error) {
            return;
        }
        QCOMPARE(dialog.windowTitle(), title);
        QCOMPARE(dialog.get_tcl_command(), command);
        if (components == 1) {
            QVERIFY(dialog.get_component(QStringLiteral("f")) != nullptr);
        } else if (components > 1) {
            QVERIFY(dialog.get_component(QStringLiteral("c0")) != nullptr);
            QVERIFY(dialog.get_component(QStringLiteral("c%1").arg(components - 1)) != nullptr);
            QVERIFY(dialog.get_component(QStringLiteral("c%1").arg(components)) == nullptr);
        } else {
            QVERIFY(dialog.get_component(QStringLiteral("deep")) == nullptr);
        }
        dialog.reset(false);
        QCOMPARE(dialog.get_tcl_command(), command);
    };

    apply();
    if (QTest::currentTestFailed()) {
        return;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const std::size_t heap_before = vkt_host_setup::heap_in_use();

    QElapsedTimer timer;
    timer.start();
    apply();
    const qint64 elapsed = timer.elapsed();
    if (QTest::currentTestFailed()) {
        return;
    }
    qInfo("%s: %lld ms (bound %d s)", QTest::currentDataTag(), elapsed, seconds);
    QVERIFY2(elapsed < seconds * 1000LL, qPrintable(QStringLiteral("took %1 ms").arg(elapsed)));

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
#if !defined(__SANITIZE_ADDRESS__)
    const std::size_t heap_after = vkt_host_setup::heap_in_use();
    qInfo("%s: heap %zu -> %zu bytes", QTest::currentDataTag(), heap_before, heap_after);
    QVERIFY2(heap_after <= heap_before + 64 * 1024,
             qPrintable(QStringLiteral("heap grew by %1 bytes").arg(qint64(heap_after) - qint64(heap_before))));
#else
    Q_UNUSED(heap_before);
#endif
}

// What tinyxml2 makes of references to code points that do not exist, by
// version: 9 drops them, 11 keeps them as written. A reference to
// character 0 ends the value in both (the parser writes a zero byte there).
// The "character references" row of definition_text checks that the
// dialog passes on whatever the library reads.
void TST_VKT_HOSTILE_DEFINITIONS::character_references_by_version()
{
    const QString value = value_as_read(s_references_field);
    qInfo("tinyxml2 %d.%d.%d reads %s", TINYXML2_MAJOR_VERSION, TINYXML2_MINOR_VERSION, TINYXML2_PATCH_VERSION,
          qPrintable(value));
#if TINYXML2_MAJOR_VERSION <= 9
    QCOMPARE(value, QStringLiteral("-a"));
#elif TINYXML2_MAJOR_VERSION >= 11
    QCOMPARE(value, QStringLiteral("-a&#xFFFFFFFF;&#99999999999;"));
#else
    QVERIFY(value.startsWith(QStringLiteral("-a")));
    QVERIFY(!value.contains(QStringLiteral("cut")));
#endif
}

// A definition handed over by the host as an element of its own document,
// with bytes that are not UTF-8 in names, texts and attributes: they read
// as replacement characters, and nothing is cut short at them.
void TST_VKT_HOSTILE_DEFINITIONS::undecodable_bytes_from_the_host()
{
    VKT_TEST_TASKS tasks("<tasks><dialog id='bad\xff'><title>T\xc3\x28x</title>"
                         "<field value='-v\xfe'>n\xe9</field><tcl>cmd %1</tcl></dialog></tasks>");
    QVERIFY(tasks.element() != nullptr);
    QWidget parent;
    VKT_MANAGER manager;
    manager.add_dialogs_from_tasks_window(QStringLiteral("s"), tasks.element(), &parent);
    const QString bad_id = QStringLiteral("bad") + QChar(0xfffd);
    manager.set_and_show_dialog_values(QStringLiteral("s"), bad_id,
                                       {QStringLiteral("n") + QChar(0xfffd) + QStringLiteral("=value")});
    VKT_DIALOG_BOX* dialog = parent.findChild<VKT_DIALOG_BOX*>();
    QVERIFY(dialog != nullptr);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("T") + QChar(0xfffd) + QStringLiteral("(x"));
    QCOMPARE(dialog->get_tcl_command(), QStringLiteral("cmd -v") + QChar(0xfffd) + QStringLiteral(" value"));
}

VKT_TEST_MAIN(TST_VKT_HOSTILE_DEFINITIONS)
#include "tst_vkt_hostile_definitions.moc"
