// SPDX-License-Identifier: BSD-3-Clause
// Combo boxes filled by the host's real Tcl interpreter: list splitting, the
// selection after a refill, linked commands, failures linked and unlinked,
// results that are not lists, the contribution, resets, and the signals of
// a refill compared with appending the items one by one.

#include "tests/components/component_fixture.h"
#include "tests/support/vkt_test_scopes.h"
#include "tests/support/vkt_test_support.h"

#include "omba/vkt/vkt_combobox.h"
#include "omba/vkt/vkt_dialog_box.h"
#include "omba/vkt/vkt_field.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

#include <tcl.h>

#include <memory>

namespace {

// Sets the text that ::vkt_test::items returns.
void set_items_result(const QString& result)
{
    Tcl_SetVar2(vkt_test::interpreter(), "::vkt_test::result", nullptr, result.toUtf8().constData(), TCL_GLOBAL_ONLY);
}

QStringList items_of(QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i) {
        items << box->itemText(i);
    }
    return items;
}

QString combobox_xml(const QString& cmd, const QString& value = QString(), const QString& linked = QString())
{
    QString xml = QStringLiteral("<combobox cmd=\"%1\"").arg(cmd.toHtmlEscaped());
    if (!value.isEmpty()) {
        xml += QStringLiteral(" value=\"%1\"").arg(value.toHtmlEscaped());
    }
    if (!linked.isEmpty()) {
        xml += QStringLiteral(" linked_field=\"%1\"").arg(linked.toHtmlEscaped());
    }
    return xml + QStringLiteral(">Format</combobox>");
}

// A combo box whose command, ::vkt_test::items, returns what fill() is given.
struct ITEMS_COMBOBOX : VKT_TEST_BUILT<VKT_COMBOBOX>
{
    explicit ITEMS_COMBOBOX(const QString& value = QString())
        : VKT_TEST_BUILT(combobox_xml(QStringLiteral("::vkt_test::items"), value))
        , box(component.findChild<QComboBox*>())
    {
    }

    // Lets the command return `result` and runs it.
    void fill(const QString& result)
    {
        set_items_result(result);
        component.update_combobox();
    }

    QComboBox* box;
};

// A field and a combo box linked to it, wired as a dialog wires them, and
// filled once.
struct LINKED_PAIR
{
    LINKED_PAIR(QWidget* parent, const QString& cmd, const QString& default_text)
        : field_definition(QStringLiteral("<field default=\"%1\">path</field>").arg(default_text.toHtmlEscaped()))
        , combobox_definition(combobox_xml(cmd, QString(), QStringLiteral("path")))
        , field(field_definition.element, parent)
        , combobox(combobox_definition.element, parent)
        // Under a dialog the widgets are made in its form widget, otherwise
        // in the component; either way below `parent`.
        , box(parent->findChild<QComboBox*>())
    {
        combobox.set_linked_field(&field);
        QObject::connect(&field, &VKT_COMPONENT::changed, &combobox, &VKT_COMBOBOX::update_combobox);
        combobox.update_combobox();
    }

    VKT_TEST_DEFINITION field_definition;
    VKT_TEST_DEFINITION combobox_definition;
    VKT_FIELD field;
    VKT_COMBOBOX combobox;
    QComboBox* box;
};

// What a combo box emits while it is refilled, in order, with the selected
// text at each emission.
struct SIGNAL_LOG
{
    void watch(QComboBox* box, VKT_COMPONENT* component)
    {
        QObject::connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), box, [this, box](int index) {
            entries << QStringLiteral("currentIndexChanged(%1) %2").arg(index).arg(box->currentText());
        });
        QObject::connect(box, &QComboBox::currentTextChanged, box, [this](const QString& text) {
            entries << QStringLiteral("currentTextChanged(%1)").arg(text);
        });
        QObject::connect(box, &QComboBox::editTextChanged, box,
                         [this](const QString& text) { entries << QStringLiteral("editTextChanged(%1)").arg(text); });
        QObject::connect(box, QOverload<int>::of(&QComboBox::activated), box,
                         [this](int index) { entries << QStringLiteral("activated(%1)").arg(index); });
        QObject::connect(box, QOverload<int>::of(&QComboBox::highlighted), box,
                         [this](int index) { entries << QStringLiteral("highlighted(%1)").arg(index); });
        if (component != nullptr) {
            QObject::connect(component, &VKT_COMPONENT::changed, box,
                             [this, box]() { entries << QStringLiteral("changed() %1").arg(box->currentText()); });
        }
    }

    QStringList entries;
};

}  // namespace

class TST_VKT_COMBOBOX : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void definition();
    void splitting_data();
    void splitting();
    void contribution_data();
    void contribution();
    void refill_selects_first();
    void linked_command_on_each_change();
    void linked_command_without_marker_data();
    void linked_command_without_marker();
    void failure_data();
    void failure();
    void text_round_trip_data();
    void text_round_trip();
    void reset_data();
    void reset();
    void internal_errors_data();
    void internal_errors();
    void same_signals_as_one_by_one_data();
    void same_signals_as_one_by_one();
};

void TST_VKT_COMBOBOX::initTestCase()
{
    QCOMPARE(vkt_test::evaluate(QStringLiteral(R"tcl(
        namespace eval ::vkt_test {
            variable result {}
            variable calls {}
            proc items {} { variable result; return $result }
            proc fixed {args} { return {a b c} }
            proc echo {text} {
                variable calls
                lappend calls $text
                return [list $text-1 $text-2 $text]
            }
            proc maybe {text} {
                if {$text eq "bad"} { error "no items for bad" }
                if {$text eq "nolist"} { return "\{x y" }
                return [list x-$text y-$text]
            }
            proc fail {} { error "no items here" }
            proc nolist {} { return "a \{b" }
        }
        return
    )tcl")),
             QString());
}

// The caption is the element text with one colon; the combo box starts
// empty and goes into the field column.
void TST_VKT_COMBOBOX::definition()
{
    QWidget window;
    QFormLayout* form = new QFormLayout(&window);
    const VKT_TEST_DEFINITION named(QStringLiteral("<combobox cmd=\"list a\" linked_field=\"f\">Format</combobox>"));
    const VKT_TEST_DEFINITION unnamed(QStringLiteral("<combobox/>"));
    VKT_COMBOBOX combobox(named.element, &window);
    VKT_COMBOBOX empty(unnamed.element, &window);
    QCOMPARE(combobox.findChild<QLabel*>()->text(), QStringLiteral("Format:"));
    QCOMPARE(empty.findChild<QLabel*>()->text(), QStringLiteral(":"));
    QVERIFY(combobox.has_linked_field());
    QCOMPARE(combobox.get_linked_field_name(), QStringLiteral("f"));
    QVERIFY(!empty.has_linked_field());
    QCOMPARE(empty.get_linked_field_name(), QString());

    QComboBox* box = combobox.findChild<QComboBox*>();
    QLabel* caption = combobox.findChild<QLabel*>();
    QCOMPARE(box->count(), 0);
    QVERIFY(!box->isEditable());
    combobox.add_to_layout(form);
    QCOMPARE(form->itemAt(0, QFormLayout::LabelRole)->widget(), caption);
    QCOMPARE(form->itemAt(0, QFormLayout::FieldRole)->widget(), box);
}

void TST_VKT_COMBOBOX::splitting_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("words") << "csv text xml" << QStringList{"csv", "text", "xml"};
    QTest::newRow("braces") << "{comma separated} text" << QStringList{"comma separated", "text"};
    QTest::newRow("quotes") << "\"tab  separated\" text" << QStringList{"tab  separated", "text"};
    QTest::newRow("backslashes") << "a\\ b c\\td \\{e" << QStringList{"a b", "c\td", "{e"};
    QTest::newRow("backslash inside braces") << "{a\\ b}" << QStringList{"a\\ b"};
    QTest::newRow("empty element") << "{} x" << QStringList{"", "x"};
    QTest::newRow("line breaks") << "a\nb\n" << QStringList{"a", "b"};
    QTest::newRow("empty result") << "" << QStringList{};
    QTest::newRow("blank result") << " \n\t" << QStringList{};
    QTest::newRow("non-ASCII") << QString::fromUtf8("Gr\xc3\xb6\xc3\x9f"
                                                    "e {\xe6\x97\xa5 \xe6\x9c\xac}")
                               << QStringList{QString::fromUtf8("Gr\xc3\xb6\xc3\x9f"
                                                                "e"),
                                              QString::fromUtf8("\xe6\x97\xa5 \xe6\x9c\xac")};
}

// The result is split by the Tcl list rules; the first item is selected.
void TST_VKT_COMBOBOX::splitting()
{
    QFETCH(QString, result);
    QFETCH(QStringList, items);

    ITEMS_COMBOBOX combobox;
    QComboBox* box = combobox.box;
    QSignalSpy changed(&combobox.component, &VKT_COMPONENT::changed);
    QVERIFY(changed.isValid());
    combobox.fill(result);
    QCOMPARE(items_of(box), items);
    QCOMPARE(box->currentIndex(), items.isEmpty() ? -1 : 0);
    QCOMPARE(changed.count(), items.isEmpty() ? 0 : 1);
}

void TST_VKT_COMBOBOX::contribution_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("argument");

    QTest::newRow("value and item") << "-format"
                                    << "csv text" << 0 << "-format csv";
    QTest::newRow("second item") << "-format"
                                 << "csv text" << 1 << "-format text";
    QTest::newRow("no value") << ""
                              << "csv text" << 0 << "csv";
    QTest::newRow("no items") << "-format"
                              << "" << -1 << "";
    QTest::newRow("inner blanks kept") << "-f"
                                       << "{ a  b }" << 0 << "-f  a  b";
    QTest::newRow("outer blanks dropped") << " -f "
                                          << "x" << 0 << "-f  x";
    QTest::newRow("item not searched") << "-f"
                                       << "%1" << 0 << "-f %1";
}

void TST_VKT_COMBOBOX::contribution()
{
    QFETCH(QString, value);
    QFETCH(QString, result);
    QFETCH(int, selected);
    QFETCH(QString, argument);

    ITEMS_COMBOBOX combobox(value);
    combobox.fill(result);
    combobox.box->setCurrentIndex(selected);
    QCOMPARE(combobox.box->currentIndex(), selected);
    QCOMPARE(combobox.component.get_tcl_argument(), argument);

    // In parts: the same text, and only the item, trimmed at the ends of
    // the contribution, is not searched.
    const vkt_command_template::PARTS parts = combobox.component.get_tcl_argument_parts();
    QCOMPARE(vkt_command_template::joined(parts), argument);
    for (const vkt_command_template::PART& part : parts) {
        if (!part.searched) {
            QVERIFY(combobox.box->currentText().contains(part.text));
        }
    }
}

// After every refill the first item is selected, even when the item that
// was selected is among the new ones.
void TST_VKT_COMBOBOX::refill_selects_first()
{
    QWidget parent;
    LINKED_PAIR pair(&parent, QStringLiteral("::vkt_test::fixed %1"), QStringLiteral("x"));
    QCOMPARE(items_of(pair.box), QStringList({"a", "b", "c"}));
    pair.box->setCurrentIndex(2);
    QSignalSpy changed(&pair.combobox, &VKT_COMPONENT::changed);
    QVERIFY(changed.isValid());

    pair.field.set_text(QStringLiteral("y"));
    QCOMPARE(items_of(pair.box), QStringList({"a", "b", "c"}));
    QCOMPARE(pair.box->currentIndex(), 0);
    // Emptied (no selection), then the first item.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(pair.combobox.get_tcl_argument(), QStringLiteral("a"));
}

// The linked command runs on every change of the field's text with the
// text in place of %1, an empty text included.
void TST_VKT_COMBOBOX::linked_command_on_each_change()
{
    QCOMPARE(vkt_test::evaluate(QStringLiteral("set ::vkt_test::calls {}")), QString());
    QWidget parent;
    LINKED_PAIR pair(&parent, QStringLiteral("::vkt_test::echo {%1}"), QStringLiteral("start"));
    pair.field.set_text(QStringLiteral("a"));
    QTest::keyClick(pair.field.get_line_edit(), Qt::Key_B);
    pair.field.set_text(QStringLiteral("a b"));
    pair.field.set_text(QString());

    QCOMPARE(vkt_test::evaluate(QStringLiteral("set ::vkt_test::calls")), QStringLiteral("start a ab {a b} {}"));
    QCOMPARE(items_of(pair.box), QStringList({"-1", "-2", ""}));
    QCOMPARE(pair.box->currentIndex(), 0);
}

namespace {

// The warnings that Qt and the module print while one lives.
struct WARNINGS
{
    WARNINGS() { s_warnings = &texts, s_previous = qInstallMessageHandler(record); }
    ~WARNINGS() { qInstallMessageHandler(s_previous), s_warnings = nullptr; }
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg && s_warnings != nullptr) {
            s_warnings->append(text);
        }
    }
    QStringList texts;
    static QStringList* s_warnings;
    static QtMessageHandler s_previous;
};
QStringList* WARNINGS::s_warnings = nullptr;
QtMessageHandler WARNINGS::s_previous = nullptr;

}  // namespace

// A linked command without a place marker runs as written on every change,
// and quietly: QString::arg would warn of the missing argument each time.
// A marker that arg reads ("%L1" too) still takes the field's text.
void TST_VKT_COMBOBOX::linked_command_without_marker_data()
{
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<QString>("calls");
    QTest::newRow("no marker") << "::vkt_test::echo {fixed}"
                               << "fixed fixed";
    QTest::newRow("percent without digit") << "::vkt_test::echo {100% %x %}"
                                           << "{100% %x %} {100% %x %}";
    QTest::newRow("%L1") << "::vkt_test::echo {%L1}"
                         << "start a";
    QTest::newRow("%2 only") << "::vkt_test::echo {%2}"
                             << "start a";
}

void TST_VKT_COMBOBOX::linked_command_without_marker()
{
    QFETCH(QString, cmd);
    QFETCH(QString, calls);

    QCOMPARE(vkt_test::evaluate(QStringLiteral("set ::vkt_test::calls {}")), QString());
    QWidget parent;
    WARNINGS warnings;
    LINKED_PAIR pair(&parent, cmd, QStringLiteral("start"));
    pair.field.set_text(QStringLiteral("a"));
    QCOMPARE(vkt_test::evaluate(QStringLiteral("set ::vkt_test::calls")), calls);
    QCOMPARE(warnings.texts, QStringList());
}

void TST_VKT_COMBOBOX::failure_data()
{
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QString>("cmd_or_text");  // linked: the field's new text; unlinked: the command
    QTest::addColumn<QString>("warning");      // expected warning, empty: none
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("valid");

    QTest::newRow("linked command fails") << true << "bad"
                                          << "" << QStringList{"x-ok", "y-ok"} << true;
    QTest::newRow("linked result not a list")
        << true << "nolist"
        << "VKT_COMBOBOX::update_combobox: the result of ::vkt_test::maybe {nolist} is not a Tcl list: "
           "unmatched open brace in list"
        << QStringList{"x-ok", "y-ok"} << true;
    QTest::newRow("unlinked command fails") << false << "::vkt_test::fail"
                                            << "" << QStringList{} << false;
    QTest::newRow("unlinked result not a list")
        << false << "::vkt_test::nolist"
        << "VKT_COMBOBOX::update_combobox: the result of ::vkt_test::nolist is not a Tcl list: "
           "unmatched open brace in list"
        << QStringList{} << false;
}

// A failed run changes no item. Linked, the old items stay and the dialog
// stays valid; unlinked, the dialog is marked not valid. A result that is
// not a list is treated the same way and also warned about.
void TST_VKT_COMBOBOX::failure()
{
    QFETCH(bool, linked);
    QFETCH(QString, cmd_or_text);
    QFETCH(QString, warning);
    QFETCH(QStringList, items);
    QFETCH(bool, valid);

    VKT_DIALOG_BOX dialog;
    QVERIFY(dialog.is_valid());
    if (!warning.isEmpty()) {
        QTest::ignoreMessage(QtWarningMsg, warning.toUtf8().constData());
    }
    if (linked) {
        LINKED_PAIR pair(&dialog, QStringLiteral("::vkt_test::maybe {%1}"), QStringLiteral("ok"));
        pair.box->setCurrentIndex(1);
        QSignalSpy changed(&pair.combobox, &VKT_COMPONENT::changed);
        QVERIFY(changed.isValid());
        pair.field.set_text(cmd_or_text);
        QCOMPARE(items_of(pair.box), items);
        // The selection is not touched either.
        QCOMPARE(pair.box->currentIndex(), 1);
        QCOMPARE(changed.count(), 0);
    } else {
        const VKT_TEST_DEFINITION definition(combobox_xml(cmd_or_text));
        VKT_COMBOBOX combobox(definition.element, &dialog);
        QComboBox* box = dialog.findChild<QComboBox*>();
        combobox.update_combobox();
        QCOMPARE(items_of(box), items);
        QCOMPARE(combobox.get_tcl_argument(), QString());
    }
    QCOMPARE(dialog.is_valid(), valid);
}

void TST_VKT_COMBOBOX::text_round_trip_data()
{
    QTest::addColumn<bool>("latin1_locale");

    QTest::newRow("local encoding UTF-8") << false;
    QTest::newRow("local encoding Latin-1") << true;
}

// A non-ASCII field text reaches Tcl intact and comes back as an item,
// whatever the local 8-bit encoding.
void TST_VKT_COMBOBOX::text_round_trip()
{
    QFETCH(bool, latin1_locale);

    std::unique_ptr<VKT_TEST_LOCALE_CODEC_SCOPE> latin1;
    if (latin1_locale) {
        latin1 = std::make_unique<VKT_TEST_LOCALE_CODEC_SCOPE>("ISO-8859-1");
        QVERIFY(latin1->codec() != nullptr);
    }
    const QString text = QString::fromUtf8("Gr\xc3\xb6\xc3\x9f"
                                           "e \xe2\x9c\x93 \xe6\x97\xa5");
    const QString reset = vkt_test::evaluate(QStringLiteral("set ::vkt_test::calls {}"));
    QWidget parent;
    LINKED_PAIR pair(&parent, QStringLiteral("::vkt_test::echo {%1}"), QString());
    pair.field.set_text(text);
    const QString length = vkt_test::evaluate(QStringLiteral("string length [lindex $::vkt_test::calls end]"));
    const QStringList items = items_of(pair.box);

    QCOMPARE(reset, QString());
    QCOMPARE(length, QString::number(text.size()));
    QCOMPARE(items, QStringList({text + "-1", text + "-2", text}));
}

void TST_VKT_COMBOBOX::reset_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("changes");

    QTest::newRow("third item") << "a b c" << 2 << 0 << 1;
    QTest::newRow("first item") << "a b c" << 0 << 0 << 0;
    QTest::newRow("no items") << "" << -1 << -1 << 0;
}

// A reset selects the first item again and does not run the command.
void TST_VKT_COMBOBOX::reset()
{
    QFETCH(QString, result);
    QFETCH(int, selected);
    QFETCH(int, after);
    QFETCH(int, changes);

    ITEMS_COMBOBOX combobox;
    combobox.fill(result);
    QComboBox* box = combobox.box;
    box->setCurrentIndex(selected);
    set_items_result(QStringLiteral("other items"));
    QSignalSpy changed(&combobox.component, &VKT_COMPONENT::changed);
    QVERIFY(changed.isValid());
    combobox.component.reset_to_default();
    QCOMPARE(box->currentIndex(), after);
    QCOMPARE(changed.count(), changes);
    QCOMPARE(items_of(box), result.split(' ', Qt::SkipEmptyParts));
}

void TST_VKT_COMBOBOX::internal_errors_data()
{
    QTest::addColumn<QString>("case_name");
    QTest::addColumn<QString>("message");

    QTest::newRow("no form") << "form"
                             << "NULL form parameter passed in";
    QTest::newRow("link not set") << "link"
                                  << "m_linked_field";
    QTest::newRow("failure outside a dialog") << "dialog"
                                              << "dialog != nullptr";
}

void TST_VKT_COMBOBOX::internal_errors()
{
    QFETCH(QString, case_name);
    QFETCH(QString, message);

    VKT_TEST_BUILT<VKT_COMBOBOX> built(
        combobox_xml(case_name == QLatin1String("dialog") ? "::vkt_test::fail" : "::vkt_test::fixed %1", QString(),
                     case_name == QLatin1String("link") ? "path" : QString()));
    VKT_COMBOBOX& combobox = built.component;
    if (case_name == QLatin1String("form")) {
        VKT_VERIFY_INTERNAL_ERROR(combobox.add_to_layout(nullptr), message.toUtf8(), "vkt_combobox");
    } else {
        VKT_VERIFY_INTERNAL_ERROR(combobox.update_combobox(), message.toUtf8(), "vkt_combobox");
    }
}

void TST_VKT_COMBOBOX::same_signals_as_one_by_one_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("first fill") << QStringList{} << QStringList{"a", "b", "c"};
    QTest::newRow("first fill, one item") << QStringList{} << QStringList{"a"};
    QTest::newRow("refill, same items") << QStringList{"a", "b", "c"} << QStringList{"a", "b", "c"};
    QTest::newRow("refill, other items") << QStringList{"a", "b"} << QStringList{"x", "y", "z"};
    QTest::newRow("refill, empty") << QStringList{"a", "b"} << QStringList{};
    QTest::newRow("empty to empty") << QStringList{} << QStringList{};
}

// The items of a refill go in with one call. What the component and the
// dialog see must be what appending them one by one at the end gives: the
// same signals, with the same arguments and the same selected text, in the
// same order.
void TST_VKT_COMBOBOX::same_signals_as_one_by_one()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);

    // The reference: cleared, then each item inserted at the end.
    QComboBox reference;
    for (const QString& item : before) {
        reference.insertItem(reference.count(), item);
    }
    SIGNAL_LOG expected;
    expected.watch(&reference, nullptr);
    QSignalSpy reference_spy(&reference, QOverload<int>::of(&QComboBox::currentIndexChanged));
    QVERIFY(reference_spy.isValid());
    reference.clear();
    for (const QString& item : after) {
        reference.insertItem(reference.count(), item);
    }

    auto tcl_list = [](const QStringList& items) {
        QStringList words;
        for (const QString& item : items) {
            words << QStringLiteral("{%1}").arg(item);
        }
        return words.join(' ');
    };
    ITEMS_COMBOBOX combobox;
    combobox.fill(tcl_list(before));
    QComboBox* box = combobox.box;
    SIGNAL_LOG actual;
    actual.watch(box, &combobox.component);
    QSignalSpy spy(box, QOverload<int>::of(&QComboBox::currentIndexChanged));
    QSignalSpy changed(&combobox.component, &VKT_COMPONENT::changed);
    QVERIFY(spy.isValid());
    QVERIFY(changed.isValid());
    combobox.fill(tcl_list(after));

    QCOMPARE(items_of(box), after);
    QCOMPARE(spy, reference_spy);
    QCOMPARE(changed.count(), reference_spy.count());
    // The component's changed() follows each index change directly.
    QStringList without_changed = actual.entries.filter(QRegularExpression("^(?!changed)"));
    QCOMPARE(without_changed, expected.entries);
    QCOMPARE(actual.entries.filter(QRegularExpression("^changed")).size(), reference_spy.count());
}

VKT_TEST_MAIN(TST_VKT_COMBOBOX)

#include "tst_vkt_combobox.moc"
