// SPDX-License-Identifier: BSD-3-Clause
// The component base and what every kind shares with it: the name read from
// the element text, the value, the extra text, the hidden component widget
// and the internal error for a missing form.

#include "tests/components/component_fixture.h"
#include "tests/support/vkt_test_support.h"

#include "omba/vkt/vkt_checkbox.h"
#include "omba/vkt/vkt_component.h"
#include "omba/vkt/vkt_field.h"
#include "omba/vkt/vkt_label.h"

#include <QFormLayout>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {

// Makes the component of `kind` ("component" for the base itself).
VKT_COMPONENT* make_component(const QString& kind, tinyxml2::XMLElement* element, QWidget* parent)
{
    if (kind == QLatin1String("checkbox")) {
        return new VKT_CHECKBOX(element, parent);
    }
    if (kind == QLatin1String("field")) {
        return new VKT_FIELD(element, parent);
    }
    if (kind == QLatin1String("label")) {
        return new VKT_LABEL(element, parent);
    }
    return new VKT_COMPONENT(element, parent, QString());
}

}  // namespace

class TST_VKT_COMPONENT : public QObject
{
    Q_OBJECT

private slots:
    void name_data();
    void name();
    void base_value();
    void kinds_data();
    void kinds();
    void missing_form_data();
    void missing_form();
};

void TST_VKT_COMPONENT::name_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("name");

    for (const QString kind : {"component", "checkbox", "field", "label"}) {
        const QByteArray k = kind.toLatin1();
        QTest::addRow("%s: text", k.constData()) << kind << "<e>Output file</e>"
                                                 << "Output file";
        QTest::addRow("%s: empty element", k.constData()) << kind << "<e/>"
                                                          << "";
        QTest::addRow("%s: element first", k.constData()) << kind << "<e><b/>after</e>"
                                                          << "";
        QTest::addRow("%s: untrimmed", k.constData()) << kind << "<e>\n  path \n</e>"
                                                      << "\n  path \n";
    }
}

// Every kind takes its name from the element text, as it stands.
void TST_VKT_COMPONENT::name()
{
    QFETCH(QString, kind);
    QFETCH(QString, xml);
    QFETCH(QString, name);

    QWidget parent;
    const VKT_TEST_DEFINITION definition(xml);
    VKT_COMPONENT* component = make_component(kind, definition.element, &parent);
    QCOMPARE(component->get_name(), name);
    QCOMPARE(component->parentWidget(), &parent);
}

void TST_VKT_COMPONENT::base_value()
{
    QWidget parent;
    const VKT_TEST_DEFINITION definition(QStringLiteral("<e value=\"ignored\">n</e>"));
    VKT_COMPONENT component(definition.element, &parent, QStringLiteral("extra"));
    // The base reads no attribute: the value starts empty.
    QCOMPARE(component.get_tcl_argument(), QString());

    QSignalSpy changed(&component, &VKT_COMPONENT::changed);
    QVERIFY(changed.isValid());
    component.set_value(QStringLiteral("x"));
    QCOMPARE(component.get_tcl_argument(), QStringLiteral("x"));
    component.reset_to_default();
    QCOMPARE(component.get_tcl_argument(), QString());
    QCOMPARE(component.get_extra_text(), QStringLiteral("extra"));
    // Neither the value nor a reset of the base is a change of a widget.
    QCOMPARE(changed.count(), 0);
}

void TST_VKT_COMPONENT::kinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("class_name");

    QTest::newRow("checkbox") << "checkbox"
                              << "VKT_CHECKBOX";
    QTest::newRow("field") << "field"
                           << "VKT_FIELD";
    QTest::newRow("label") << "label"
                           << "VKT_LABEL";
}

// Each kind has its own meta-object, no extra text, and a component widget
// that stays hidden while the kind's widgets appear in the form.
void TST_VKT_COMPONENT::kinds()
{
    QFETCH(QString, kind);
    QFETCH(QString, class_name);

    QWidget window;
    QFormLayout* form = new QFormLayout(&window);
    const VKT_TEST_DEFINITION definition(QStringLiteral("<e value=\"-v\" default=\"d\">Name</e>"));
    VKT_COMPONENT* component = make_component(kind, definition.element, &window);
    QCOMPARE(QString::fromLatin1(component->metaObject()->className()), class_name);
    QCOMPARE(QString::fromLatin1(component->metaObject()->superClass()->className()), QStringLiteral("VKT_COMPONENT"));
    QCOMPARE(component->get_extra_text(), QString());

    component->add_to_layout(form);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(component->isHidden());
    QVERIFY(form->rowCount() >= 1);
    QLayoutItem* item = form->itemAt(0, QFormLayout::SpanningRole);
    if (item == nullptr) {
        item = form->itemAt(0, QFormLayout::FieldRole);
    }
    QVERIFY(item != nullptr && item->widget() != nullptr);
    QVERIFY(item->widget()->isVisible());
    QVERIFY(item->widget() != component);
}

void TST_VKT_COMPONENT::missing_form_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("checkbox") << "checkbox";
    QTest::newRow("field") << "field";
    QTest::newRow("label") << "label";
}

void TST_VKT_COMPONENT::missing_form()
{
    QFETCH(QString, kind);

    QWidget parent;
    const VKT_TEST_DEFINITION definition(QStringLiteral("<e>n</e>"));
    VKT_COMPONENT* component = make_component(kind, definition.element, &parent);
    VKT_VERIFY_INTERNAL_ERROR(component->add_to_layout(nullptr), "NULL form parameter passed in",
                              (QStringLiteral("vkt_") + kind).toUtf8());
}

VKT_TEST_MAIN_NO_INTERP(TST_VKT_COMPONENT)

#include "tst_vkt_component.moc"
