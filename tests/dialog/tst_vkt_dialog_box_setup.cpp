// SPDX-License-Identifier: BSD-3-Clause
// Building a dialog from its definition: title, components in document
// order, the command template, the pushpin, the filing of components by
// name and the errors of broken definitions. Combo boxes run their item
// commands in the host's real interpreter.

#include "tests/dialog/dialog_fixture.h"
#include "tests/support/vkt_test_scopes.h"
#include "tests/support/vkt_test_support.h"

#include "omba/vkt/vkt_announcer.h"
#include "omba/vkt/vkt_checkbox.h"
#include "omba/vkt/vkt_combobox.h"
#include "omba/vkt/vkt_dialog_box.h"
#include "omba/vkt/vkt_field.h"
#include "omba/vkt/vkt_label.h"
#include "omba/vkt/vkt_xml.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QTextCodec>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include <tinyxml2.h>

#include <memory>

namespace {

// Translates every text of the dialog's context to the text in angle brackets.
class VKT_BRACKET_TRANSLATOR : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "VKT_DIALOG_BOX") != 0) {
            return QString();
        }
        return QStringLiteral("<") + QString::fromUtf8(source) + QStringLiteral(">");
    }
    bool isEmpty() const override { return false; }
};

QFormLayout* form_layout(VKT_DIALOG_BOX& dialog)
{
    return dialog.findChild<QFormLayout*>(QStringLiteral("formLayout"));
}

QFormLayout* label_layout(VKT_DIALOG_BOX& dialog)
{
    return dialog.findChild<QFormLayout*>(QStringLiteral("label_layout"));
}

QPushButton* pin_button(VKT_DIALOG_BOX& dialog)
{
    return dialog.findChild<QPushButton*>(QStringLiteral("pushpin"));
}

// Shown at the size that its definition gave it, the dialog's scroll area
// is exactly as high as its contents want without the expanding spacer's
// preferred height (or as high as a scroll area must be), and as wide or
// wider (the window's minimum width); the size, final once the dialog is
// polished, stays until the window is resized.
void verify_sized_for_contents(VKT_DIALOG_BOX& dialog)
{
    dialog.ensurePolished();
    const QSize before = dialog.size();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.layout()->activate();
    QCOMPARE(dialog.size(), before);
    const QSize wanted = dialog.findChild<QWidget*>(QStringLiteral("main_scroll_area_contents"))->sizeHint();
    QScrollArea* scroll = dialog.findChild<QScrollArea*>(QStringLiteral("main_scroll_area"));
    const int spacer = dialog.findChild<QLayout*>(QStringLiteral("verticalLayout"))->itemAt(4)->sizeHint().height();
    QCOMPARE(scroll->height(), qMax(wanted.height() - spacer, scroll->minimumSizeHint().height()));
    QVERIFY(scroll->width() >= wanted.width());
    QCOMPARE(dialog.width(), qMax(wanted.width(), dialog.minimumWidth()));
}

// Whether `object` is `root` or lies below it.
bool is_inside(const QObject* object, const QObject* root)
{
    for (; object != nullptr; object = object->parent()) {
        if (object == root) {
            return true;
        }
    }
    return false;
}

// While it lives, notes every event of one of `types` that reaches an
// object inside `root`, as "type class name".
class VKT_EVENT_RECORDER : public QObject
{
public:
    VKT_EVENT_RECORDER(const QList<QEvent::Type>& types, const QObject* root, QStringList* seen)
        : m_types(types)
        , m_root(root)
        , m_seen(seen)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~VKT_EVENT_RECORDER() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_types.contains(event->type()) && is_inside(watched, m_root)) {
            m_seen->append(QStringLiteral("%1 %2 %3")
                               .arg(int(event->type()))
                               .arg(QString::fromLatin1(watched->metaObject()->className()), watched->objectName()));
        }
        return false;
    }

private:
    QList<QEvent::Type> m_types;
    const QObject* m_root;
    QStringList* m_seen;
};

// While it lives, notes every object that a polish request reaches.
class VKT_POLISH_REQUESTS : public QObject
{
public:
    VKT_POLISH_REQUESTS() { QCoreApplication::instance()->installEventFilter(this); }
    ~VKT_POLISH_REQUESTS() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PolishRequest) {
            m_reached.insert(watched);
        }
        return false;
    }

    bool reached(const QObject* object) const { return m_reached.contains(object); }

private:
    QSet<const QObject*> m_reached;
};

// A definition with every kind of component: a label, a check box, a field
// with and one without the name picker, an unlinked and a linked combo box.
const char* const s_every_kind = "<dialog><label>note</label><checkbox>box</checkbox>"
                                 "<field show_name_picker=\"true\">picked</field><field default=\"x\">plain</field>"
                                 "<combobox cmd=\"list a b\">choice</combobox>"
                                 "<combobox cmd=\"list %1\" linked_field=\"plain\">linked</combobox>"
                                 "<tcl>run %1 %2 %3 %4 %5</tcl></dialog>";

// Every widget of `dialog`, or with `rows_only` of its form, in the order
// of making, with what showing made of it: polished or not, shown or not,
// and for the whole dialog its place.
QStringList widget_states(VKT_DIALOG_BOX& dialog, bool rows_only)
{
    const bool where = !rows_only;
    QWidget* root = rows_only ? dialog.findChild<QWidget*>(QStringLiteral("main_scroll_area_contents")) : &dialog;
    QStringList states;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        QString state = QStringLiteral("%1 %2 %3%4")
                            .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
                                 widget->testAttribute(Qt::WA_WState_Polished) ? QStringLiteral("polished")
                                                                               : QStringLiteral("unpolished"),
                                 widget->isVisibleTo(&dialog) ? QStringLiteral(" shown") : QString());
        if (where) {
            const QRect place = widget->geometry();
            state +=
                QStringLiteral(" %1,%2 %3x%4").arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height());
        }
        states << state;
    }
    return states;
}

// The text of the widget in `row` and `role` of `form`: a label's or a check
// box's text, or a line's text.
QString cell_text(QFormLayout* form, int row, QFormLayout::ItemRole role)
{
    QLayoutItem* item = form->itemAt(row, role);
    if (item == nullptr || item->widget() == nullptr) {
        return QStringLiteral("<none>");
    }
    if (QLabel* label = qobject_cast<QLabel*>(item->widget())) {
        return label->text();
    }
    if (QCheckBox* box = qobject_cast<QCheckBox*>(item->widget())) {
        return QStringLiteral("[box] ") + box->text();
    }
    if (QComboBox* combo = qobject_cast<QComboBox*>(item->widget())) {
        return QStringLiteral("[combo] ") + combo->currentText();
    }
    if (QLineEdit* edit = item->widget()->findChild<QLineEdit*>()) {
        return QStringLiteral("[line] ") + edit->text();
    }
    return QStringLiteral("<other>");
}
}  // namespace

class TST_VKT_DIALOG_BOX_SETUP : public QObject
{
    Q_OBJECT

private slots:
    void example_definition();
    void components_in_document_order();
    void labels_above_the_form();
    void broken_definitions_data();
    void broken_definitions();
    void duplicate_name_keeps_first_filing_data();
    void duplicate_name_keeps_first_filing();
    void accepted_definitions_data();
    void accepted_definitions();
    void title_and_template_data();
    void title_and_template();
    void title_keeps_untranslated_ok();
    void pushpin_data();
    void pushpin();
    void no_first_element_data();
    void no_first_element();
    void definition_element_from_the_host();
    void non_ascii_text_with_latin1_locale();
    void get_component_data();
    void get_component();
    void linked_combobox_follows_its_field();
    void second_definition_adds_behind();
    void widgets_made_in_place();
    void no_requests_left_queued();
    void ready_for_showing_when_first_polished_data();
    void ready_for_showing_when_first_polished();
    void size_given_by_the_host_stays();
    void built_in_a_running_loop_data();
    void built_in_a_running_loop();
};

// The export dialog end to end, its combo box filled by the interpreter.
void TST_VKT_DIALOG_BOX_SETUP::example_definition()
{
    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(vkt_test_export_definition());

    QCOMPARE(dialog.get_tcl_command(), QStringLiteral("export_data -file \"out.txt\" -format csv"));
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("tcl_command_line_edit"))->toolTip(),
             QStringLiteral("export_data -file \"out.txt\" -format csv"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Export Data"));
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("m_ok_button"))->text(), QStringLiteral("OK"));
    QVERIFY(pin_button(dialog)->isVisibleTo(&dialog));
    QVERIFY(!pin_button(dialog)->icon().isNull());
    QVERIFY(!pin_button(dialog)->isChecked());
    QVERIFY(dialog.is_valid());

    QFormLayout* labels = label_layout(dialog);
    QCOMPARE(labels->rowCount(), 1);
    QLabel* label = qobject_cast<QLabel*>(labels->itemAt(0, QFormLayout::SpanningRole)->widget());
    QVERIFY(label != nullptr);
    QCOMPARE(label->text(), QStringLiteral("Choose the output."));
    QVERIFY(label->wordWrap());

    QFormLayout* form = form_layout(dialog);
    QCOMPARE(form->rowCount(), 3);
    QCOMPARE(cell_text(form, 0, QFormLayout::LabelRole), QStringLiteral("File:"));
    QCOMPARE(cell_text(form, 0, QFormLayout::FieldRole), QStringLiteral("[line] out.txt"));
    QCOMPARE(cell_text(form, 1, QFormLayout::SpanningRole), QStringLiteral("[box] Overwrite"));
    QCOMPARE(cell_text(form, 2, QFormLayout::LabelRole), QStringLiteral("Format:"));
    QCOMPARE(cell_text(form, 2, QFormLayout::FieldRole), QStringLiteral("[combo] csv"));
    QComboBox* combo = dialog.findChild<QComboBox*>();
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(1), QStringLiteral("text"));

    QVERIFY(qobject_cast<VKT_FIELD*>(dialog.get_component(QStringLiteral("File"))) != nullptr);
    QVERIFY(qobject_cast<VKT_CHECKBOX*>(dialog.get_component(QStringLiteral("Overwrite"))) != nullptr);

    verify_sized_for_contents(dialog);

    // The user's changes rebuild the command.
    dialog.findChild<QCheckBox*>()->click();
    combo->setCurrentIndex(1);
    QCOMPARE(dialog.get_tcl_command(), QStringLiteral("export_data -file \"out.txt\" -force -format text"));
}

// Check boxes, combo boxes and fields number the place markers in document
// order; labels are not counted and go into a form of their own.
void TST_VKT_DIALOG_BOX_SETUP::components_in_document_order()
{
    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(QStringLiteral("<dialog>"
                                           "<label>Read me</label>"
                                           "<checkbox value=\"-a\" default=\"true\">A</checkbox>"
                                           "<combobox value=\"-c\" cmd=\"list x y\">C</combobox>"
                                           "<label>Read me too</label>"
                                           "<field value=\"-f\" default=\"v\">F</field>"
                                           "<tcl>%3 %2 %1 %4</tcl>"
                                           "</dialog>"));
    QCOMPARE(dialog.get_tcl_command(), QStringLiteral("-f v -c x -a %4"));

    QFormLayout* form = form_layout(dialog);
    QCOMPARE(form->rowCount(), 3);
    QCOMPARE(cell_text(form, 0, QFormLayout::SpanningRole), QStringLiteral("[box] A"));
    QCOMPARE(cell_text(form, 1, QFormLayout::LabelRole), QStringLiteral("C:"));
    QCOMPARE(cell_text(form, 2, QFormLayout::LabelRole), QStringLiteral("F:"));
    QFormLayout* labels = label_layout(dialog);
    QCOMPARE(labels->rowCount(), 2);
    QCOMPARE(cell_text(labels, 0, QFormLayout::SpanningRole), QStringLiteral("Read me"));
    QCOMPARE(cell_text(labels, 1, QFormLayout::SpanningRole), QStringLiteral("Read me too"));
}

// A label defined last still shows above the first row of the form.
void TST_VKT_DIALOG_BOX_SETUP::labels_above_the_form()
{
    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(QStringLiteral("<dialog><checkbox>first</checkbox><field>second</field>"
                                           "<label>last in the definition</label></dialog>"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget* contents = dialog.findChild<QWidget*>(QStringLiteral("main_scroll_area_contents"));
    QWidget* label = label_layout(dialog)->itemAt(0, QFormLayout::SpanningRole)->widget();
    QWidget* box = form_layout(dialog)->itemAt(0, QFormLayout::SpanningRole)->widget();
    QVERIFY(label->isVisible());
    QVERIFY(box->isVisible());
    QVERIFY(label->mapTo(contents, QPoint(0, label->height())).y() <= box->mapTo(contents, QPoint(0, 0)).y());
}

// Definitions that break the dialog's invariants, by message.
void TST_VKT_DIALOG_BOX_SETUP::broken_definitions_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("message");

    const QString checkbox_message = QStringLiteral(
        "m_component_map.find(checkbox->get_name()) == m_component_map.end()");
    const QString field_message = QStringLiteral("m_component_map.find(field->get_name()) == m_component_map.end()");
    const QString link_message = QStringLiteral("m_field_map.find(linked_field) != m_field_map.end()");

    QTest::newRow("two check boxes") << "<dialog><checkbox>a</checkbox><checkbox>a</checkbox></dialog>"
                                     << checkbox_message;
    QTest::newRow("field after check box")
        << "<dialog><checkbox>a</checkbox><field>a</field></dialog>" << field_message;
    QTest::newRow("check box after field")
        << "<dialog><field>a</field><checkbox>a</checkbox></dialog>" << checkbox_message;
    QTest::newRow("two fields, labels between")
        << "<dialog><field>a</field><label>a</label><field>a</field></dialog>" << field_message;
    QTest::newRow("two unnamed check boxes") << "<dialog><checkbox/><checkbox></checkbox></dialog>" << checkbox_message;
    QTest::newRow("linked field defined after")
        << "<dialog><combobox cmd=\"list\" linked_field=\"f\">c</combobox><field>f</field></dialog>" << link_message;
    QTest::newRow("linked field names nothing")
        << "<dialog><field>f</field><combobox cmd=\"list\" linked_field=\"g\">c</combobox></dialog>" << link_message;
    QTest::newRow("linked field names a check box")
        << "<dialog><checkbox>f</checkbox><combobox cmd=\"list\" linked_field=\"f\">c</combobox></dialog>"
        << link_message;
    QTest::newRow("linked field in other case")
        << "<dialog><field>F</field><combobox cmd=\"list\" linked_field=\"f\">c</combobox></dialog>" << link_message;
    QTest::newRow("linked field names a combo box")
        << "<dialog><combobox cmd=\"list\">f</combobox><combobox cmd=\"list\" linked_field=\"f\">c</combobox></dialog>"
        << link_message;
}

void TST_VKT_DIALOG_BOX_SETUP::broken_definitions()
{
    QFETCH(QString, xml);
    QFETCH(QString, message);

    VKT_DIALOG_BOX dialog;
    VKT_VERIFY_INTERNAL_ERROR(dialog.setup_dialog_box(xml), message.toUtf8().constData(), "vkt_dialog_box");
}

// A name filed twice is refused and the first filing stays: the component
// filed under it is still the one a preset reaches, and the later one is
// neither filed nor laid out.
void TST_VKT_DIALOG_BOX_SETUP::duplicate_name_keeps_first_filing_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QByteArray>("class_name");

    QTest::newRow("field after check box") << "<dialog><checkbox value=\"-a\">a</checkbox><field>a</field>"
                                              "<tcl>%1 %2</tcl></dialog>"
                                           << QByteArray("VKT_CHECKBOX");
    QTest::newRow("check box after field") << "<dialog><field value=\"-a\">a</field><checkbox>a</checkbox>"
                                              "<tcl>%1 %2</tcl></dialog>"
                                           << QByteArray("VKT_FIELD");
}

void TST_VKT_DIALOG_BOX_SETUP::duplicate_name_keeps_first_filing()
{
    QFETCH(QString, xml);
    QFETCH(QByteArray, class_name);

    VKT_DIALOG_BOX dialog;
    vkt_test::catch_internal_error([&]() { dialog.setup_dialog_box(xml); });
    VKT_COMPONENT* filed = dialog.get_component(QStringLiteral("a"));
    QVERIFY(filed != nullptr);
    QCOMPARE(QByteArray(filed->metaObject()->className()), class_name);
    QCOMPARE(form_layout(dialog)->rowCount(), 1);
}

// Definitions that look close to broken ones but are accepted: the
// resulting command shows what was made.
void TST_VKT_DIALOG_BOX_SETUP::accepted_definitions_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("command");

    QTest::newRow("two combo boxes with one name")
        << "<dialog><combobox cmd=\"list x\">c</combobox><combobox cmd=\"list y\">c</combobox>"
           "<tcl>%1 %2</tcl></dialog>"
        << "x y";
    QTest::newRow("combo box named like a check box")
        << "<dialog><checkbox value=\"-a\" default=\"true\">c</checkbox><combobox cmd=\"list y\">c</combobox>"
           "<tcl>%1 %2</tcl></dialog>"
        << "-a y";
    QTest::newRow("label named like a field")
        << "<dialog><field default=\"v\">f</field><label>f</label><tcl>%1 %2</tcl></dialog>"
        << "v %2";
    QTest::newRow("unknown and misspelt elements skipped")
        << "<dialog><Checkbox value=\"-x\" default=\"true\">X</Checkbox><radio>r</radio><check_box>c</check_box>"
           "<!-- a comment -->text<fields>f</fields>"
           "<checkbox value=\"-y\" default=\"true\">Y</checkbox><tcl>%1 %2</tcl></dialog>"
        << "-y %2";
    QTest::newRow("nested components not read")
        << "<dialog><group><checkbox value=\"-x\" default=\"true\">X</checkbox></group><tcl>%1</tcl></dialog>"
        << "%1";
    QTest::newRow("no tcl child") << "<dialog><field default=\"v\">f</field></dialog>"
                                  << "";
    QTest::newRow("tcl among the components")
        << "<dialog><field default=\"v\">f</field><tcl>run %2 %1</tcl><field default=\"w\">g</field></dialog>"
        << "run w v";
}

void TST_VKT_DIALOG_BOX_SETUP::accepted_definitions()
{
    QFETCH(QString, xml);
    QFETCH(QString, command);

    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(xml);
    QCOMPARE(dialog.get_tcl_command(), command);
}

void TST_VKT_DIALOG_BOX_SETUP::title_and_template_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("command");

    QTest::newRow("two titles, two templates")
        << "<dialog><title>First</title><tcl>one</tcl><title>Second</title><tcl>two</tcl></dialog>"
        << "First"
        << "one";
    QTest::newRow("empty first title hides the second") << "<dialog><title/><title>Second</title></dialog>"
                                                        << "Run Tcl Command"
                                                        << "";
    QTest::newRow("no title") << "<dialog><tcl>run</tcl></dialog>"
                              << "Run Tcl Command"
                              << "run";
    QTest::newRow("title of blanks only") << "<dialog><title>  \n  </title></dialog>"
                                          << "Run Tcl Command"
                                          << "";
    QTest::newRow("title over lines kept as written") << "<dialog><title>\n    Export\n</title></dialog>"
                                                      << "\n    Export\n"
                                                      << "";
    QTest::newRow("title after the components") << "<dialog><checkbox>c</checkbox><title>Late</title></dialog>"
                                                << "Late"
                                                << "";
    QTest::newRow("title in other case skipped") << "<dialog><Title>T</Title></dialog>"
                                                 << "Run Tcl Command"
                                                 << "";
    QTest::newRow("entities in title") << "<dialog><title>A &amp; B</title></dialog>"
                                       << "A & B"
                                       << "";
}

void TST_VKT_DIALOG_BOX_SETUP::title_and_template()
{
    QFETCH(QString, xml);
    QFETCH(QString, title);
    QFETCH(QString, command);

    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(xml);
    QCOMPARE(dialog.windowTitle(), title);
    QCOMPARE(dialog.get_tcl_command(), command);
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("m_ok_button"))->text(), QStringLiteral("OK"));
}

// With a translation loaded, a definition's title makes OK read the fixed
// "OK"; without a title the translated texts stay.
void TST_VKT_DIALOG_BOX_SETUP::title_keeps_untranslated_ok()
{
    VKT_BRACKET_TRANSLATOR translator;
    const VKT_TEST_TRANSLATOR_SCOPE installed(&translator);
    QVERIFY(installed.is_installed());

    VKT_DIALOG_BOX untitled;
    untitled.setup_dialog_box(QStringLiteral("<dialog/>"));
    QCOMPARE(untitled.windowTitle(), QStringLiteral("<Run Tcl Command>"));
    QCOMPARE(untitled.findChild<QPushButton*>(QStringLiteral("m_ok_button"))->text(), QStringLiteral("<OK>"));

    VKT_DIALOG_BOX titled;
    titled.setup_dialog_box(QStringLiteral("<dialog><title>T</title></dialog>"));
    QCOMPARE(titled.windowTitle(), QStringLiteral("T"));
    QCOMPARE(titled.findChild<QPushButton*>(QStringLiteral("m_ok_button"))->text(), QStringLiteral("OK"));
    QCOMPARE(titled.findChild<QPushButton*>(QStringLiteral("m_close_button"))->text(), QStringLiteral("<Cancel>"));
}

void TST_VKT_DIALOG_BOX_SETUP::pushpin_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<bool>("shown");

    QTest::newRow("true") << " pushpin=\"true\"" << true;
    QTest::newRow("True") << " pushpin=\"True\"" << false;
    QTest::newRow("1") << " pushpin=\"1\"" << false;
    QTest::newRow("blank before") << " pushpin=\" true\"" << false;
    // Decoding would drop a byte order mark before "true"; the flag is read
    // from the attribute's bytes, which are not exactly "true".
    QTest::newRow("byte order mark before") << QString::fromUtf8(" pushpin=\"\xef\xbb\xbftrue\"") << false;
    QTest::newRow("empty") << " pushpin=\"\"" << false;
    QTest::newRow("absent") << "" << false;
    QTest::newRow("other case name") << " Pushpin=\"true\"" << false;
}

// Only "true" shows the pushpin, with its icon; the dialog starts unpinned.
void TST_VKT_DIALOG_BOX_SETUP::pushpin()
{
    QFETCH(QString, attribute);
    QFETCH(bool, shown);

    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(QStringLiteral("<dialog") + attribute + QStringLiteral("><tcl>x</tcl></dialog>"));
    dialog.show();
    QCOMPARE(pin_button(dialog)->isVisible(), shown);
    QCOMPARE(!pin_button(dialog)->icon().isNull(), shown);
    QVERIFY(!pin_button(dialog)->isChecked());
}

// A text that leaves no element gives the empty dialog: default title, no
// components, an empty preview, no pushpin, sized for the empty form.
void TST_VKT_DIALOG_BOX_SETUP::no_first_element_data()
{
    QTest::addColumn<QString>("xml");

    QTest::newRow("empty text") << "";
    QTest::newRow("blanks") << "  \n ";
    QTest::newRow("plain words") << "not a definition";
    QTest::newRow("only a comment") << "<!-- nothing -->";
    QTest::newRow("only a declaration") << "<?xml version=\"1.0\"?>";
    QTest::newRow("unclosed element") << "<dialog pushpin=\"true\"><title>T</title>";
}

void TST_VKT_DIALOG_BOX_SETUP::no_first_element()
{
    QFETCH(QString, xml);

    VKT_DIALOG_BOX dialog;
    dialog.set_tcl_command(QStringLiteral("before"));
    dialog.setup_dialog_box(xml);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Run Tcl Command"));
    QCOMPARE(dialog.get_tcl_command(), QString());
    QCOMPARE(form_layout(dialog)->rowCount(), 0);
    QCOMPARE(label_layout(dialog)->rowCount(), 0);
    QVERIFY(!pin_button(dialog)->isVisibleTo(&dialog));
    QVERIFY(dialog.is_valid());
    verify_sized_for_contents(dialog);
}

// An element of the host's own document, whatever its name, and a null one.
void TST_VKT_DIALOG_BOX_SETUP::definition_element_from_the_host()
{
    tinyxml2::XMLDocument document;
    QCOMPARE(document.Parse("<tasks><entry pushpin=\"true\"><title>Host</title>"
                            "<checkbox value=\"-v\" default=\"true\">v</checkbox><tcl>run %1</tcl></entry></tasks>"),
             tinyxml2::XML_SUCCESS);
    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(document.FirstChildElement()->FirstChildElement());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Host"));
    QCOMPARE(dialog.get_tcl_command(), QStringLiteral("run -v"));
    QVERIFY(pin_button(dialog)->isVisibleTo(&dialog));

    VKT_DIALOG_BOX empty;
    empty.setup_dialog_box(static_cast<tinyxml2::XMLElement*>(nullptr));
    QCOMPARE(empty.windowTitle(), QStringLiteral("Run Tcl Command"));
    QCOMPARE(empty.get_tcl_command(), QString());
    QCOMPARE(form_layout(empty)->rowCount(), 0);
}

// A definition text is handed to the parser as UTF-8 whatever the local
// encoding, so non-ASCII texts read back unchanged.
void TST_VKT_DIALOG_BOX_SETUP::non_ascii_text_with_latin1_locale()
{
    const VKT_TEST_LOCALE_CODEC_SCOPE latin1("ISO-8859-1");
    QVERIFY(latin1.codec() != nullptr);
    const QString title = QString::fromUtf8("Donn\xc3\xa9"
                                            "es \xe2\x82\xac");
    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(QStringLiteral("<dialog><title>") + title + QStringLiteral("</title><field default=\"")
                            + title + QStringLiteral("\">f</field><tcl>%1</tcl></dialog>"));
    QCOMPARE(dialog.windowTitle(), title);
    QCOMPARE(dialog.get_tcl_command(), title);
}

void TST_VKT_DIALOG_BOX_SETUP::get_component_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("class_name");

    QTest::newRow("check box") << "box" << QByteArray("VKT_CHECKBOX");
    QTest::newRow("field") << "line" << QByteArray("VKT_FIELD");
    QTest::newRow("combo box") << "choice" << QByteArray();
    QTest::newRow("label") << "note" << QByteArray();
    QTest::newRow("unknown name") << "nothing" << QByteArray();
    QTest::newRow("other case") << "Box" << QByteArray();
    QTest::newRow("trailing blank") << "box " << QByteArray();
    QTest::newRow("empty name") << "" << QByteArray();
}

// Check boxes and fields are found by their exact name; combo boxes and
// labels are filed under no name.
void TST_VKT_DIALOG_BOX_SETUP::get_component()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, class_name);

    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(QStringLiteral("<dialog><checkbox>box</checkbox><field>line</field>"
                                           "<combobox cmd=\"list a\">choice</combobox><label>note</label></dialog>"));
    VKT_COMPONENT* component = dialog.get_component(name);
    if (class_name.isEmpty()) {
        QCOMPARE(component, nullptr);
    } else {
        QVERIFY(component != nullptr);
        QCOMPARE(QByteArray(component->metaObject()->className()), class_name);
        QCOMPARE(component->get_name(), name);
    }
}

// A combo box linked to a field runs its command again on every change of
// the field's text, and the preview follows.
void TST_VKT_DIALOG_BOX_SETUP::linked_combobox_follows_its_field()
{
    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(
        QStringLiteral("<dialog><field default=\"a\">f</field>"
                       "<combobox value=\"-k\" cmd=\"list %1-1 %1-2\" linked_field=\"f\">k</combobox>"
                       "<tcl>use %1 %2</tcl></dialog>"));
    QCOMPARE(dialog.get_tcl_command(), QStringLiteral("use a -k a-1"));
    VKT_FIELD* field = qobject_cast<VKT_FIELD*>(dialog.get_component(QStringLiteral("f")));
    QVERIFY(field != nullptr);
    field->set_text(QStringLiteral("b"));
    QComboBox* combo = dialog.findChild<QComboBox*>();
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(1), QStringLiteral("b-2"));
    QCOMPARE(dialog.get_tcl_command(), QStringLiteral("use b -k b-1"));
    dialog.reset();
    QCOMPARE(dialog.get_tcl_command(), QStringLiteral("use a -k a-1"));
}

// A second definition adds its components behind the first one's; its
// names must be new.
void TST_VKT_DIALOG_BOX_SETUP::second_definition_adds_behind()
{
    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(QStringLiteral("<dialog><field default=\"1\">a</field><tcl>first %1</tcl></dialog>"));
    dialog.setup_dialog_box(QStringLiteral("<dialog><field default=\"2\">b</field><tcl>%2 %1</tcl></dialog>"));
    QCOMPARE(dialog.get_tcl_command(), QStringLiteral("2 1"));
    QCOMPARE(form_layout(dialog)->rowCount(), 2);
    VKT_VERIFY_INTERNAL_ERROR(dialog.setup_dialog_box(QStringLiteral("<dialog><checkbox>a</checkbox></dialog>")),
                              "m_component_map.find(checkbox->get_name()) == m_component_map.end()", "vkt_dialog_box");
}

// Every widget that a component lays out is made where the form keeps it:
// in the form's widget, and a field's line and button in the row widget of
// its field column. Building moves none of them; moving a widget costs
// about as much as making it.
void TST_VKT_DIALOG_BOX_SETUP::widgets_made_in_place()
{
    VKT_DIALOG_BOX dialog;
    QStringList moved;
    {
        // A widget that moves leaves its old parent; one being made has none.
        const VKT_EVENT_RECORDER recorder({QEvent::ChildRemoved}, &dialog, &moved);
        dialog.setup_dialog_box(QString::fromLatin1(s_every_kind));
    }
    QCOMPARE(moved, QStringList());

    QWidget* contents = dialog.findChild<QWidget*>(QStringLiteral("main_scroll_area_contents"));
    int widgets = 0;
    int rows_with_line = 0;
    for (QFormLayout* form : {label_layout(dialog), form_layout(dialog)}) {
        for (int i = 0; i < form->count(); ++i) {
            QWidget* widget = form->itemAt(i)->widget();
            QVERIFY(widget != nullptr);
            QCOMPARE(widget->parentWidget(), contents);
            ++widgets;
            if (QLineEdit* line = widget->findChild<QLineEdit*>()) {
                QCOMPARE(line->parentWidget(), widget);
                QCOMPARE(widget->findChild<QToolButton*>()->parentWidget(), widget);
                ++rows_with_line;
            }
        }
    }
    // The label; the box; two captions and rows; two captions and combo boxes.
    QCOMPARE(widgets, 10);
    QCOMPARE(rows_with_line, 2);
}

// Outside an event loop, building leaves none of the dialog's polish or
// layout requests, or the scroll area's queued call, waiting: a host that
// registers thousands of dialogs before its loop runs would keep them all
// queued, and Qt searches that queue for every object destroyed. Shown
// later, every widget of the dialog is polished and the form laid out.
void TST_VKT_DIALOG_BOX_SETUP::no_requests_left_queued()
{
    QCOMPARE(QThread::currentThread()->loopLevel(), 0);
    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(QString::fromLatin1(s_every_kind));
    QStringList delivered;
    {
        const VKT_EVENT_RECORDER recorder({QEvent::PolishRequest, QEvent::LayoutRequest, QEvent::MetaCall}, &dialog,
                                          &delivered);
        QCoreApplication::sendPostedEvents();
    }
    QCOMPARE(delivered, QStringList());

    verify_sized_for_contents(dialog);
    QStringList unpolished;
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (!widget->testAttribute(Qt::WA_WState_Polished)) {
            unpolished << QString::fromLatin1(widget->metaObject()->className());
        }
    }
    QCOMPARE(unpolished, QStringList());
    QCOMPARE(dialog.get_tcl_command(), QStringLiteral("run x a x"));
}

// The inputs of `dialog` in its Tab order from its first input, by name,
// as far as the first that repeats.
QStringList tab_order_of(VKT_DIALOG_BOX& dialog, QWidget* first)
{
    QStringList order;
    QWidget* widget = first;
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) != 0 && !widget->isHidden()) {
            order << (widget->accessibleName().isEmpty() ? widget->objectName() : widget->accessibleName());
        }
        widget = widget->nextInFocusChain();
    } while (widget != first && widget != nullptr && order.size() < 100);
    return order;
}

// A hidden dialog has its inputs named, and what only a shown dialog
// needs (buddies, Tab order, the announcer, the first size's guard) it
// gets when it is first polished: by its first showing, or by a host
// that asks its size hints. The result is the same either way.
void TST_VKT_DIALOG_BOX_SETUP::ready_for_showing_when_first_polished_data()
{
    QTest::addColumn<QString>("polished_by");

    QTest::newRow("show") << "show";
    QTest::newRow("size hint") << "sizeHint";
    QTest::newRow("ensurePolished") << "ensurePolished";
}

void TST_VKT_DIALOG_BOX_SETUP::ready_for_showing_when_first_polished()
{
    QFETCH(QString, polished_by);

    const QString xml = QStringLiteral("<dialog><checkbox>Overwrite</checkbox><field>File</field>"
                                       "<combobox cmd=\"list a b\">Format</combobox><tcl>run %1 %2 %3</tcl></dialog>");
    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(xml);
    QLineEdit* file = nullptr;
    for (QLineEdit* line : dialog.findChildren<QLineEdit*>()) {
        if (line->accessibleName() == QLatin1String("File")) {
            file = line;
        }
    }
    QVERIFY(file != nullptr);
    const auto buddies = [&dialog]() {
        int count = 0;
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            count += label->buddy() != nullptr ? 1 : 0;
        }
        return count;
    };
    QCOMPARE(buddies(), 0);
    QVERIFY(dialog.findChild<VKT_ANNOUNCER*>() == nullptr);

    // The reference: a twin polished the host's way.
    VKT_DIALOG_BOX twin;
    twin.setup_dialog_box(xml);
    twin.ensurePolished();
    const QSize polished_size = twin.size();

    if (polished_by == QLatin1String("show")) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    } else if (polished_by == QLatin1String("sizeHint")) {
        dialog.sizeHint();
    } else {
        dialog.ensurePolished();
    }
    QVERIFY(dialog.findChild<VKT_ANNOUNCER*>() != nullptr);
    QCOMPARE(dialog.size(), polished_size);
    QCheckBox* overwrite = dialog.findChild<QCheckBox*>();
    QVERIFY(overwrite != nullptr);
    const QStringList expected{"Overwrite",   "File",           "Format",       "Tcl command",
                               "m_ok_button", "m_close_button", "m_help_button"};
    QCOMPARE(tab_order_of(dialog, overwrite), expected);
    // "File:", "Format:" and "Tcl command:".
    QCOMPARE(buddies(), 3);
}

// A size that the host gives a dialog before its first polish stands:
// the guard of the first size only grows the size that the definition gave.
void TST_VKT_DIALOG_BOX_SETUP::size_given_by_the_host_stays()
{
    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(QStringLiteral("<dialog/>"));
    dialog.resize(700, 90);
    dialog.ensurePolished();
    QCOMPARE(dialog.size(), QSize(700, 90));
}

// Built while an event loop runs, from a timer or from a call that the
// loop delivers as a posted event, a dialog leaves its polish and layout
// requests and queued calls to the loop, which delivers them as soon as
// the building returns: every widget made gets its polish request, and
// the rows that a second definition adds to a shown dialog show. Either
// way the dialog ends as one built before any loop runs and then shown:
// the same widgets, polished and shown alike, and a hidden one laid out
// alike too. (A shown dialog reckons its size for a second definition
// before the loop shows the new rows, and may scroll then: of a shown
// dialog, the rows are compared, not the places.)
void TST_VKT_DIALOG_BOX_SETUP::built_in_a_running_loop_data()
{
    QTest::addColumn<bool>("posted");
    QTest::addColumn<bool>("shown");

    QTest::newRow("hidden dialog, from a timer") << false << false;
    QTest::newRow("hidden dialog, from a posted call") << true << false;
    QTest::newRow("second definition of a shown dialog, from a timer") << false << true;
    QTest::newRow("second definition of a shown dialog, from a posted call") << true << true;
}

void TST_VKT_DIALOG_BOX_SETUP::built_in_a_running_loop()
{
    QFETCH(bool, posted);
    QFETCH(bool, shown);

    const QString first = QString::fromLatin1(s_every_kind);
    const QString second = QStringLiteral("<dialog><checkbox>more</checkbox><field default=\"y\">other</field>"
                                          "<field show_name_picker=\"true\">who</field></dialog>");
    QCOMPARE(QThread::currentThread()->loopLevel(), 0);
    VKT_DIALOG_BOX reference;
    reference.setup_dialog_box(first);
    if (shown) {
        reference.setup_dialog_box(second);
    }
    reference.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reference));
    const QStringList expected = widget_states(reference, shown);
    reference.hide();

    std::unique_ptr<VKT_DIALOG_BOX> dialog;
    if (shown) {
        dialog.reset(new VKT_DIALOG_BOX);
        dialog->setup_dialog_box(first);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    }
    QSet<const QWidget*> before;
    if (dialog != nullptr) {
        before << dialog.get();
        for (const QWidget* widget : dialog->findChildren<QWidget*>()) {
            before << widget;
        }
    }
    int level = 0;
    QEventLoop loop;
    const auto build = [&] {
        level = QThread::currentThread()->loopLevel();
        if (dialog == nullptr) {
            dialog.reset(new VKT_DIALOG_BOX);
            dialog->setup_dialog_box(first);
        } else {
            dialog->setup_dialog_box(second);
        }
        // Posted behind every request that building left, so that the loop
        // delivers those first.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    };
    QTimer timer;
    if (posted) {
        QMetaObject::invokeMethod(&timer, build, Qt::QueuedConnection);
    } else {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, build);
        timer.start(1);
    }
    QTimer::singleShot(10000, &loop, [&loop] { loop.exit(1); });
    const VKT_POLISH_REQUESTS requests;
    QCOMPARE(loop.exec(), 0);
    QCOMPARE(level, 1);
    QVERIFY(dialog != nullptr);

    // Every widget made in the loop got the polish request that Qt posts
    // for a new widget, from the loop.
    QList<QWidget*> made = dialog->findChildren<QWidget*>();
    made << dialog.get();
    QStringList missed;
    for (QWidget* widget : made) {
        if (!before.contains(widget) && !requests.reached(widget)) {
            missed << QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') + widget->objectName();
        }
    }
    QCOMPARE(missed, QStringList());
    // The loop's next turn: rows shown in a shown dialog lay its form out
    // again.
    QCoreApplication::sendPostedEvents();

    if (!shown) {
        verify_sized_for_contents(*dialog);
    }
    QCOMPARE(widget_states(*dialog, shown), expected);
    QCOMPARE(dialog->get_tcl_command(), reference.get_tcl_command());
}

VKT_TEST_MAIN(TST_VKT_DIALOG_BOX_SETUP)
#include "tst_vkt_dialog_box_setup.moc"
