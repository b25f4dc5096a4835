// SPDX-License-Identifier: BSD-3-Clause
// Building dialogs on first use (VKT_MANAGER::set_build_on_first_use): what
// a host that asks for it sees before and at the first request, broken
// definitions, a parent that goes first, replacement, building everything
// early; and the comparison with building at registration over random
// definitions made from the fuzz corpora.

#include "omba/vkt/vkt_manager.h"

#include "omba/vkt/vkt_dialog_box.h"
#include "omba/vkt/vkt_package.h"
#include "tests/support/vkt_test_support.h"
#include "tests/support/vkt_test_tasks.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QWidget>

#include <tcl.h>
#include <tinyxml2.h>

#include <functional>
#include <memory>

namespace {

// Combo box commands that note each run in ::runs.
const char* const s_logging_procs = "set ::runs {}\n"
                                    "proc ::logged {args} { lappend ::runs $args; return [list x y {*}$args] }\n";

QString runs()
{
    return vkt_test::evaluate(QStringLiteral("set ::runs"));
}

void clear_runs()
{
    vkt_test::evaluate(QStringLiteral("set ::runs {}"));
}

QPushButton* ok_button(VKT_DIALOG_BOX* dialog)
{
    return dialog->findChild<QPushButton*>(QStringLiteral("m_ok_button"));
}

// The widget tree of `object`: class, object name and, for the widgets
// whose state a person sees, that state, each child indented under its
// parent in the order of the children.
void describe(const QObject* object, int depth, QStringList* lines)
{
    // The focus frame follows the application's focus from one dialog to
    // the other, not the definition.
    if (object->inherits("QFocusFrame")) {
        return;
    }
    QString line = QString(depth * 2, QLatin1Char(' ')) + QString::fromLatin1(object->metaObject()->className())
                   + QLatin1Char(' ') + object->objectName();
    if (const auto* widget = qobject_cast<const QWidget*>(object)) {
        line += QStringLiteral(" hidden=%1 enabled=%2 tip=%3 name=%4")
                    .arg(widget->isHidden())
                    .arg(widget->isEnabled())
                    .arg(widget->toolTip(), widget->accessibleName());
        if (widget->isWindow()) {
            line += QStringLiteral(" title=%1 size=%2x%3 min=%4")
                        .arg(widget->windowTitle())
                        .arg(widget->width())
                        .arg(widget->height())
                        .arg(widget->minimumWidth());
        }
    }
    if (const auto* label = qobject_cast<const QLabel*>(object)) {
        line += QStringLiteral(" text=%1 buddy=%2")
                    .arg(label->text(), label->buddy() != nullptr ? label->buddy()->objectName() : QString());
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(object)) {
        line += QStringLiteral(" text=%1 checked=%2").arg(button->text()).arg(button->isChecked());
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(object)) {
        line += QStringLiteral(" text=%1 placeholder=%2").arg(edit->text(), edit->placeholderText());
    } else if (const auto* combo = qobject_cast<const QComboBox*>(object)) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) {
            items << combo->itemText(i);
        }
        line += QStringLiteral(" items=%1 current=%2").arg(items.join(QLatin1Char('|'))).arg(combo->currentIndex());
    }
    lines->append(line);
    for (const QObject* child : object->children()) {
        describe(child, depth + 1, lines);
    }
}

QStringList tree_of(const QObject* object)
{
    QStringList lines;
    if (object != nullptr) {
        describe(object, 0, &lines);
    }
    return lines;
}

// The Tab order from the dialog's first input, by object name and class.
QStringList tab_order_of(QWidget* dialog)
{
    QStringList order;
    QWidget* first = dialog->nextInFocusChain();
    for (QWidget* widget = first; widget != nullptr && widget != dialog; widget = widget->nextInFocusChain()) {
        if (widget->inherits("QFocusFrame")) {
            continue;  // it joins the dialog that has the application's focus
        }
        order << QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') + widget->objectName();
        if (order.size() > 1000) {
            break;
        }
    }
    return order;
}

// What a request did: the internal error it raised, or empty.
QString report_of(const std::function<void()>& request)
{
    try {
        request();
    } catch (const ZORP_INTERNAL_ERROR_EXCEPTION& report) {
        return QString::fromStdString(report.message());
    }
    return QString();
}

// ---------------------------------------------------------------------------
// Random definitions. Their parts are the elements of the fuzz corpora's
// definitions and tasks files, and elements made from the definition
// vocabulary with a few names, so that names collide and links hit or miss.

class DEFINITION_MAKER
{
public:
    explicit DEFINITION_MAKER(quint32 seed)
        : m_random(seed)
    {
        for (const char* folder : {"fuzz_definition", "fuzz_tasks_window"}) {
            const QDir dir(QStringLiteral(VKT_SOURCE_DIR "/fuzz/corpus/") + QLatin1String(folder));
            for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
                QFile file(dir.filePath(name));
                if (file.open(QIODevice::ReadOnly)) {
                    collect(file.readAll());
                }
            }
        }
    }

    int seed_parts() const { return m_seed_parts.size(); }

    // A "dialog" element with id "d" and up to nine parts.
    QString make()
    {
        QString text = QStringLiteral("<dialog id=\"d\"");
        if (chance(50)) {
            text += QStringLiteral(" pushpin=\"%1\"").arg(pick({"true", "TRUE", "", "1"}));
        }
        text += QLatin1Char('>');
        const int parts = m_random.bounded(10);
        for (int i = 0; i < parts; ++i) {
            text += chance(30) && !m_seed_parts.isEmpty() ? m_seed_parts.at(m_random.bounded(int(m_seed_parts.size())))
                                                          : made_part();
        }
        if (chance(85)) {
            text += QStringLiteral("<tcl>%1</tcl>")
                        .arg(pick({"run %1 %2 %3 %4", "%2 %1", "x", "r %1%3 {%2}", "%10 %1 %9", " a  b %1 "}));
        }
        return text + QStringLiteral("</dialog>");
    }

    // Presets for the names that the parts use.
    QStringList presets()
    {
        QStringList presets;
        const int count = m_random.bounded(4);
        for (int i = 0; i < count; ++i) {
            presets << pick({"a", "b", "Table", "n", "same", "File", "v"}) + QLatin1Char('=')
                           + pick({"true", "x y", "", "=b", "True", "{", "$x"});
        }
        return presets;
    }

    bool chance(int percent) { return int(m_random.bounded(100)) < percent; }

private:
    QString pick(std::initializer_list<const char*> texts)
    {
        return QString::fromUtf8(*(texts.begin() + m_random.bounded(int(texts.size()))));
    }

    QString made_part()
    {
        const QString kind = pick({"checkbox", "field", "combobox", "label", "title", "combobox", "field", "other"});
        QString attributes;
        auto maybe = [&](const char* name, std::initializer_list<const char*> values) {
            if (chance(50)) {
                attributes += QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), pick(values));
            }
        };
        maybe("value", {"-p", "-q", "", "&amp;&lt;", "x y"});
        maybe("default", {"true", "", "d", "TRUE", "a b"});
        if (kind == QLatin1String("field")) {
            maybe("quotes", {"true", "false"});
            maybe("braces", {"true", "TRUE"});
        } else if (kind == QLatin1String("combobox")) {
            maybe("cmd", {"list a b", "::logged %1", "::logged", "error boom", "list {", "list %1 x"});
            maybe("linked_field", {"a", "b", "Table", "n"});
        } else if (kind == QLatin1String("label")) {
            maybe("word_wrap", {"true", "false"});
        }
        const QString text = pick({"a", "b", "Table", "n", "same", "v", "A &amp; B", ""});
        return QStringLiteral("<%1%2>%3</%1>").arg(kind, attributes, text);
    }

    void collect(const QByteArray& text)
    {
        tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
        document.Parse(text.constData(), std::size_t(text.size()));
        collect(document.FirstChildElement());
    }

    void collect(const tinyxml2::XMLElement* element)
    {
        for (; element != nullptr; element = element->NextSiblingElement()) {
            const QByteArray name(element->Value());
            if (name == "dialog" || name == "subsystem" || name == "tasks") {
                collect(element->FirstChildElement());
                continue;
            }
            tinyxml2::XMLPrinter printer(nullptr, true);
            element->Accept(&printer);
            m_seed_parts << QString::fromUtf8(printer.CStr());
        }
    }

    QRandomGenerator m_random;
    QStringList m_seed_parts;
};

}  // namespace

class TST_VKT_BUILD_ON_FIRST_USE : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void nothing_is_built_before_first_use();
    void every_request_builds_data();
    void every_request_builds();
    void broken_definition_is_reported_at_first_use_data();
    void broken_definition_is_reported_at_first_use();
    void gone_parent_builds_nothing();
    void replacement_of_a_subsystem();
    void switching_off_builds_what_waits_in_order();
    void request_during_its_own_building_finds_nothing();

    void same_dialogs_either_way();
};

void TST_VKT_BUILD_ON_FIRST_USE::initTestCase()
{
    QVERIFY(vkt_test::interpreter() != nullptr);
    QCOMPARE(Vkt_Init(vkt_test::interpreter()), TCL_OK);
    QCOMPARE(vkt_test::evaluate(QString::fromLatin1(s_logging_procs)), QString());
}

void TST_VKT_BUILD_ON_FIRST_USE::init()
{
    clear_runs();
}

// Until a request reaches it, a dialog is only its kept text: no window
// under the parent, no combo box command run. The first request builds it,
// as registration would have (size, minimum width, forwarding), and later
// requests use that one dialog.
void TST_VKT_BUILD_ON_FIRST_USE::nothing_is_built_before_first_use()
{
    QWidget parent;
    VKT_MANAGER manager;
    manager.set_build_on_first_use(true);
    VKT_TEST_TASKS tasks("<s><dialog id='d'><title>D</title><combobox value='-m' cmd='::logged one'>m</combobox>"
                         "<tcl>run %1</tcl></dialog><dialog id='e'><title>E</title></dialog></s>");
    manager.add_dialogs_from_tasks_window(QStringLiteral("s"), tasks.element(), &parent);
    QCOMPARE(vkt_test_dialogs_of(parent).size(), 0);
    QCOMPARE(runs(), QString());

    manager.show_dialog(QStringLiteral("s"), QStringLiteral("d"), false);
    QList<VKT_DIALOG_BOX*> dialogs = vkt_test_dialogs_of(parent);
    QCOMPARE(dialogs.size(), 1);
    VKT_DIALOG_BOX* dialog = dialogs.first();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("D"));
    QCOMPARE(dialog->minimumWidth(), 600);
    QCOMPARE(dialog->get_tcl_command(), QStringLiteral("run -m x"));
    QCOMPARE(runs(), QStringLiteral("one"));

    QSignalSpy forwarded(&manager, &VKT_MANAGER::run_cmd);
    ok_button(dialog)->click();
    QCOMPARE(forwarded.count(), 1);
    QCOMPARE(forwarded.first().first().toString(), QStringLiteral("run -m x"));

    manager.show_dialog(QStringLiteral("s"), QStringLiteral("d"), true);
    QCOMPARE(vkt_test_dialogs_of(parent), dialogs);
    QCOMPARE(runs(), QStringLiteral("one"));
    // Unknown keys build nothing and say nothing, as always.
    manager.show_dialog(QStringLiteral("s"), QStringLiteral("x"), true);
    manager.show_dialog(QStringLiteral("t"), QStringLiteral("d"), true);
    QCOMPARE(vkt_test_dialogs_of(parent), dialogs);
}

void TST_VKT_BUILD_ON_FIRST_USE::every_request_builds_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("command");
    QTest::newRow("show") << "show"
                          << "run -p def";
    QTest::newRow("show, reset") << "reset"
                                 << "run -p def";
    QTest::newRow("presets") << "presets"
                             << "run -p given";
    QTest::newRow("vkt_open_dialog") << "tcl"
                                     << "run -p def";
    QTest::newRow("vkt_open_dialog -params") << "tcl presets"
                                             << "run -p given";
}

// Each way to a dialog builds it first and then does what it asks.
void TST_VKT_BUILD_ON_FIRST_USE::every_request_builds()
{
    QFETCH(QString, request);
    QFETCH(QString, command);

    QWidget parent;
    VKT_MANAGER* manager = VKT_MANAGER::get_vkt_manager();
    manager->set_build_on_first_use(true);
    VKT_TEST_TASKS tasks("<s><dialog id='d'><field value='-p' default='def'>p</field><tcl>run %1</tcl></dialog></s>");
    manager->add_dialogs_from_tasks_window(QStringLiteral("first use"), tasks.element(), &parent);
    QCOMPARE(vkt_test_dialogs_of(parent).size(), 0);

    if (request == QLatin1String("show")) {
        manager->show_dialog(QStringLiteral("first use"), QStringLiteral("d"), false);
    } else if (request == QLatin1String("reset")) {
        manager->show_dialog(QStringLiteral("first use"), QStringLiteral("d"), true);
    } else if (request == QLatin1String("presets")) {
        manager->set_and_show_dialog_values(QStringLiteral("first use"), QStringLiteral("d"), {"p=given"});
    } else if (request == QLatin1String("tcl")) {
        QCOMPARE(vkt_test::evaluate(QStringLiteral("vkt_open_dialog -subsystem {first use} -name d")), QString());
    } else {
        QCOMPARE(vkt_test::evaluate(QStringLiteral("vkt_open_dialog -subsystem {first use} -name d -params p=given")),
                 QString());
    }
    const QList<VKT_DIALOG_BOX*> dialogs = vkt_test_dialogs_of(parent);
    QCOMPARE(dialogs.size(), 1);
    QVERIFY(dialogs.first()->isVisible());
    QCOMPARE(dialogs.first()->get_tcl_command(), command);

    VKT_TEST_TASKS empty("<s/>");
    manager->add_dialogs_from_tasks_window(QStringLiteral("first use"), empty.element(), nullptr);
    manager->set_build_on_first_use(false);
}

void TST_VKT_BUILD_ON_FIRST_USE::broken_definition_is_reported_at_first_use_data()
{
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QString>("report");
    QTest::newRow("check box after a field of its name")
        << "<field>n</field><checkbox>n</checkbox>"
        << "m_component_map.find(checkbox->get_name()) == m_component_map.end()";
    QTest::newRow("link to a later field, after a combo box that ran")
        << "<combobox cmd='::logged ran'>c</combobox><combobox cmd='list' linked_field='g'>c</combobox>"
           "<field>g</field>"
        << "m_field_map.find(linked_field) != m_field_map.end()";
}

// Registration takes a broken definition without a word; each request for
// it reports the internal error that registration would have reported,
// leaves no window behind, and the subsystem's other dialogs work.
void TST_VKT_BUILD_ON_FIRST_USE::broken_definition_is_reported_at_first_use()
{
    QFETCH(QString, definition);
    QFETCH(QString, report);

    QWidget parent;
    VKT_MANAGER manager;
    manager.set_build_on_first_use(true);
    VKT_TEST_TASKS tasks(QStringLiteral("<s><dialog id='ok'><title>OK</title></dialog><dialog id='broken'>%1</dialog>"
                                        "</s>")
                             .arg(definition));
    QCOMPARE(report_of([&]() { manager.add_dialogs_from_tasks_window(QStringLiteral("s"), tasks.element(), &parent); }),
             QString());

    for (int attempt = 0; attempt < 2; ++attempt) {
        QCOMPARE(report_of([&]() { manager.show_dialog(QStringLiteral("s"), QStringLiteral("broken"), true); }),
                 report);
        QCOMPARE(vkt_test_dialogs_of(parent).size(), 0);
        for (QWidget* window : QApplication::topLevelWidgets()) {
            QVERIFY(qobject_cast<VKT_DIALOG_BOX*>(window) == nullptr);
        }
    }
    manager.show_dialog(QStringLiteral("s"), QStringLiteral("ok"), true);
    QCOMPARE(vkt_test_dialogs_of(parent).size(), 1);
    QCOMPARE(vkt_test_dialogs_of(parent).first()->windowTitle(), QStringLiteral("OK"));
}

// A dialog whose parent widget went before its first use would have gone
// with that widget: it is not built, not even without a parent.
void TST_VKT_BUILD_ON_FIRST_USE::gone_parent_builds_nothing()
{
    VKT_MANAGER manager;
    manager.set_build_on_first_use(true);
    auto parent = std::make_unique<QWidget>();
    VKT_TEST_TASKS tasks("<s><dialog id='d'><combobox cmd='::logged'>c</combobox></dialog></s>");
    manager.add_dialogs_from_tasks_window(QStringLiteral("s"), tasks.element(), parent.get());
    parent.reset();
    manager.show_dialog(QStringLiteral("s"), QStringLiteral("d"), true);
    manager.set_build_on_first_use(false);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        QVERIFY(qobject_cast<VKT_DIALOG_BOX*>(window) == nullptr);
    }
    QCOMPARE(runs(), QString());
}

// A registration replaces the subsystem whole, whether it or the one before
// built on first use: a dialog built before stays with its parent out of
// reach, and a definition still kept is dropped unbuilt. Of two dialogs
// with one id, the later is built.
void TST_VKT_BUILD_ON_FIRST_USE::replacement_of_a_subsystem()
{
    QWidget parent;
    VKT_MANAGER manager;
    manager.set_build_on_first_use(true);
    VKT_TEST_TASKS first("<s><dialog id='a'><title>A</title></dialog><dialog id='b'><title>B</title></dialog>"
                         "<dialog id='b'><title>B2</title></dialog></s>");
    manager.add_dialogs_from_tasks_window(QStringLiteral("s"), first.element(), &parent);
    manager.show_dialog(QStringLiteral("s"), QStringLiteral("b"), false);
    QCOMPARE(vkt_test_dialogs_of(parent).size(), 1);
    VKT_DIALOG_BOX* b = vkt_test_dialogs_of(parent).first();
    QCOMPARE(b->windowTitle(), QStringLiteral("B2"));
    b->hide();

    // Built at once this time, replacing both the built and the kept one.
    manager.set_build_on_first_use(false);
    QCOMPARE(vkt_test_dialogs_of(parent).size(), 2);
    manager.set_build_on_first_use(true);
    VKT_TEST_TASKS second("<s><dialog id='c'><title>C</title></dialog></s>");
    manager.add_dialogs_from_tasks_window(QStringLiteral("s"), second.element(), &parent);
    manager.show_dialog(QStringLiteral("s"), QStringLiteral("a"), false);
    manager.show_dialog(QStringLiteral("s"), QStringLiteral("b"), false);
    QCOMPARE(vkt_test_dialogs_of(parent).size(), 2);
    QVERIFY(!b->isVisible());

    VKT_TEST_TASKS third("<s><dialog id='d'><title>D</title></dialog></s>");
    manager.add_dialogs_from_tasks_window(QStringLiteral("s"), third.element(), &parent);
    // "c" was kept, never built, and went with that registration.
    manager.set_build_on_first_use(false);
    QCOMPARE(vkt_test_dialogs_of(parent).size(), 3);
    manager.show_dialog(QStringLiteral("s"), QStringLiteral("c"), false);
    QCOMPARE(vkt_test_dialogs_of(parent).size(), 3);
    manager.show_dialog(QStringLiteral("s"), QStringLiteral("d"), false);
    QCOMPARE(vkt_test_dialogs_of(parent).last()->windowTitle(), QStringLiteral("D"));
    QVERIFY(vkt_test_dialogs_of(parent).last()->isVisible());
}

// Switching building on first use off builds every dialog still kept, in
// the order of registration, and none twice.
void TST_VKT_BUILD_ON_FIRST_USE::switching_off_builds_what_waits_in_order()
{
    QWidget parent;
    VKT_MANAGER manager;
    manager.set_build_on_first_use(true);
    VKT_TEST_TASKS z("<s><dialog id='2'><combobox cmd='::logged z2'>c</combobox></dialog>"
                     "<dialog id='1'><combobox cmd='::logged z1'>c</combobox></dialog></s>");
    VKT_TEST_TASKS a("<s><dialog id='b'><combobox cmd='::logged ab'>c</combobox></dialog>"
                     "<dialog id='a'><combobox cmd='::logged aa'>c</combobox></dialog></s>");
    manager.add_dialogs_from_tasks_window(QStringLiteral("z"), z.element(), &parent);
    manager.add_dialogs_from_tasks_window(QStringLiteral("a"), a.element(), &parent);
    manager.show_dialog(QStringLiteral("z"), QStringLiteral("1"), false);
    QCOMPARE(runs(), QStringLiteral("z1"));

    manager.set_build_on_first_use(false);
    QCOMPARE(runs(), QStringLiteral("z1 z2 ab aa"));
    QCOMPARE(vkt_test_dialogs_of(parent).size(), 4);
    manager.set_build_on_first_use(false);
    manager.show_dialog(QStringLiteral("a"), QStringLiteral("a"), false);
    QCOMPARE(runs(), QStringLiteral("z1 z2 ab aa"));
    QCOMPARE(vkt_test_dialogs_of(parent).size(), 4);
}

// A combo box's command that asks for its own dialog while that dialog is
// being built finds nothing, as it would while registration builds it; the
// outer request then shows the one dialog.
void TST_VKT_BUILD_ON_FIRST_USE::request_during_its_own_building_finds_nothing()
{
    QWidget parent;
    VKT_MANAGER* manager = VKT_MANAGER::get_vkt_manager();
    manager->set_build_on_first_use(true);
    QCOMPARE(vkt_test::evaluate(QStringLiteral("proc ::reenter {} { vkt_open_dialog -subsystem reenter -name d; "
                                               "lappend ::runs inner; return {p q} }")),
             QString());
    VKT_TEST_TASKS tasks("<s><dialog id='d'><combobox cmd='::reenter'>c</combobox></dialog></s>");
    manager->add_dialogs_from_tasks_window(QStringLiteral("reenter"), tasks.element(), &parent);
    manager->set_build_on_first_use(true);
    manager->show_dialog(QStringLiteral("reenter"), QStringLiteral("d"), false);
    QCOMPARE(runs(), QStringLiteral("inner"));
    QCOMPARE(vkt_test_dialogs_of(parent).size(), 1);
    QVERIFY(vkt_test_dialogs_of(parent).first()->isVisible());

    manager->set_build_on_first_use(false);
    VKT_TEST_TASKS empty("<s/>");
    manager->add_dialogs_from_tasks_window(QStringLiteral("reenter"), empty.element(), nullptr);
}

// Random definitions registered both ways and opened with the same
// presets: the same internal error or none, the same combo box commands in
// the same order, the same widget tree with the same states and Tab order,
// the same command, the same refills and command after typing, and the
// same run_cmd on OK.
void TST_VKT_BUILD_ON_FIRST_USE::same_dialogs_either_way()
{
    DEFINITION_MAKER maker(20260426);
    QVERIFY(maker.seed_parts() > 10);
    int built = 0;
    int broken = 0;
    for (int round = 0; round < 300; ++round) {
        const QString definition = maker.make();
        const QStringList presets = maker.presets();
        const bool with_presets = maker.chance(70);
        const QString context = QStringLiteral("round %1: %2 presets %3").arg(round).arg(definition, presets.join(' '));
        VKT_TEST_TASKS tasks(QStringLiteral("<s>%1</s>").arg(definition));

        QWidget eager_parent;
        QWidget lazy_parent;
        VKT_MANAGER eager;
        VKT_MANAGER lazy;
        lazy.set_build_on_first_use(true);
        const auto open = [&](VKT_MANAGER& manager) {
            if (with_presets) {
                manager.set_and_show_dialog_values(QStringLiteral("s"), QStringLiteral("d"), presets);
            } else {
                manager.show_dialog(QStringLiteral("s"), QStringLiteral("d"), true);
            }
        };

        clear_runs();
        const QString eager_registration = report_of(
            [&]() { eager.add_dialogs_from_tasks_window(QStringLiteral("s"), tasks.element(), &eager_parent); });
        const QString eager_open = report_of([&]() { open(eager); });
        const QString eager_runs = runs();

        clear_runs();
        const QString lazy_registration = report_of(
            [&]() { lazy.add_dialogs_from_tasks_window(QStringLiteral("s"), tasks.element(), &lazy_parent); });
        QVERIFY2(lazy_registration.isEmpty(), qPrintable(context));
        QCOMPARE(runs(), QString());
        // A report comes at registration in one way, at the first request
        // in the other.
        const QString lazy_open = report_of([&]() { open(lazy); });
        const QString expected = eager_registration.isEmpty() ? eager_open : eager_registration;
        QVERIFY2(lazy_open == expected, qPrintable(context + " eager: " + expected + " lazy: " + lazy_open));
        if (!eager_registration.isEmpty()) {
            ++broken;
        }
        QVERIFY2(runs() == eager_runs, qPrintable(context));

        const QList<VKT_DIALOG_BOX*> eager_dialogs = vkt_test_dialogs_of(eager_parent);
        const QList<VKT_DIALOG_BOX*> lazy_dialogs = vkt_test_dialogs_of(lazy_parent);
        QCOMPARE(lazy_dialogs.size(), eager_dialogs.size());
        if (eager_dialogs.isEmpty()) {
            continue;
        }
        ++built;
        VKT_DIALOG_BOX* e = eager_dialogs.first();
        VKT_DIALOG_BOX* l = lazy_dialogs.first();
        QCOMPARE(l->isVisible(), e->isVisible());
        QCOMPARE(l->get_tcl_command(), e->get_tcl_command());
        QCOMPARE(tree_of(l), tree_of(e));
        QCOMPARE(tab_order_of(l), tab_order_of(e));

        // Typing into every line: the same refills of linked combo boxes
        // and the same command.
        // Each typed into while it is the active window, as a person does:
        // what the dialog tells a screen reader depends on that.
        clear_runs();
        QApplication::setActiveWindow(e);
        for (QLineEdit* line : e->findChildren<QLineEdit*>()) {
            QTest::keyClicks(line, QStringLiteral("k"));
        }
        const QString eager_typed = runs();
        clear_runs();
        QApplication::setActiveWindow(l);
        for (QLineEdit* line : l->findChildren<QLineEdit*>()) {
            QTest::keyClicks(line, QStringLiteral("k"));
        }
        QCOMPARE(runs(), eager_typed);
        QCOMPARE(l->get_tcl_command(), e->get_tcl_command());
        QCOMPARE(tree_of(l), tree_of(e));

        QStringList eager_emitted;
        QStringList lazy_emitted;
        connect(&eager, &VKT_MANAGER::run_cmd, this, [&](const QString& command) { eager_emitted << command; });
        connect(&lazy, &VKT_MANAGER::run_cmd, this, [&](const QString& command) { lazy_emitted << command; });
        ok_button(e)->click();
        ok_button(l)->click();
        QCOMPARE(lazy_emitted, eager_emitted);
        QCOMPARE(eager_emitted.size(), 1);
        QCOMPARE(l->isVisible(), e->isVisible());
    }
    // The rounds covered both outcomes.
    QVERIFY(built > 100);
    QVERIFY(broken > 10);
}

VKT_TEST_MAIN(TST_VKT_BUILD_ON_FIRST_USE)

#include "tst_vkt_build_on_first_use.moc"
