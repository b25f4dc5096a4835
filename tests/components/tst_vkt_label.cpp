// SPDX-License-Identifier: BSD-3-Clause
// Labels: the shown text, word wrap only for "true", and a row of the form.

#include "tests/components/component_fixture.h"
#include "tests/support/vkt_test_support.h"

#include "omba/vkt/vkt_label.h"

#include <QFormLayout>
#include <QLabel>
#include <QtTest>

// Builds label components from small XML definitions and checks the QLabel that each one creates.
// The definition test runs once per data row and compares text, wrapping, size policy, text format
// and Tcl argument with the row's expectations. The layout test puts a wrapping and a non-wrapping
// label with the same long text into one form, shows the window and compares their real heights.
// Both reach the visible widget through findChild, since the component itself is not what the form
// displays.
class TST_VKT_LABEL : public QObject
{
    Q_OBJECT

private slots:
    void definition_data();
    void definition();
    void layout();
};

void TST_VKT_LABEL::definition_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wrap");

    QTest::newRow("word_wrap true") << "<label word_wrap=\"true\">Choose the output.</label>"
                                    << "Choose the output." << true;
    QTest::newRow("no word_wrap") << "<label>Choose</label>"
                                  << "Choose" << false;
    // The attribute value is compared exactly: "True", "1" and "true " with a trailing blank all
    // leave wrapping off.
    QTest::newRow("word_wrap True") << "<label word_wrap=\"True\">a</label>"
                                    << "a" << false;
    QTest::newRow("word_wrap 1") << "<label word_wrap=\"1\">a</label>"
                                 << "a" << false;
    QTest::newRow("word_wrap blank after") << "<label word_wrap=\"true \">a</label>"
                                           << "a" << false;
    QTest::newRow("no text") << "<label/>"
                             << "" << false;
    // QLabel::text() returns the string as it was set, not as rendered, so the expected value
    // holds the decoded characters, including a literal <b>.
    QTest::newRow("entities") << "<label>a &lt;b&gt; &amp; c</label>"
                              << "a <b> & c" << false;
}

// Only "true" wraps the text and gives the label a size policy that lets
// its row grow; otherwise the label keeps its defaults.
void TST_VKT_LABEL::definition()
{
    QFETCH(QString, xml);
    QFETCH(QString, text);
    QFETCH(bool, wrap);

    VKT_TEST_BUILT<VKT_LABEL> built(xml);
    VKT_LABEL& label = built.component;
    QLabel* shown = label.findChild<QLabel*>();
    QVERIFY(shown != nullptr);
    QCOMPARE(shown->text(), text);
    QCOMPARE(shown->wordWrap(), wrap);
    // The expected policy for a label without wrapping is read from a fresh QLabel, so the test
    // follows Qt's own defaults instead of repeating them.
    const QSizePolicy expected = wrap ? QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum)
                                      : QLabel().sizePolicy();
    QCOMPARE(shown->sizePolicy().horizontalPolicy(), expected.horizontalPolicy());
    QCOMPARE(shown->sizePolicy().verticalPolicy(), expected.verticalPolicy());
    QCOMPARE(shown->textFormat(), Qt::AutoText);
    QCOMPARE(label.get_tcl_argument(), QString());
}

// A long wrapped text grows in height within the form's width; without
// wrapping it stays on one line.
void TST_VKT_LABEL::layout()
{
    // The text has to need more than two lines at the window width set below, or the height check
    // on the wrapped label would fail.
    const QString long_text = QStringLiteral("Choose where the exported data goes and in which format it is "
                                             "written; existing files are kept unless overwriting is chosen.");
    QWidget window;
    QFormLayout* form = new QFormLayout(&window);
    const VKT_TEST_DEFINITION wrapped(QStringLiteral("<label word_wrap=\"true\">%1</label>").arg(long_text));
    const VKT_TEST_DEFINITION plain(QStringLiteral("<label>%1</label>").arg(long_text));
    // Locals are destroyed in reverse order, so both labels go before the definitions they were
    // built from and before the window.
    VKT_LABEL wrapped_label(wrapped.element, &window);
    VKT_LABEL plain_label(plain.element, &window);
    QLabel* wrapped_shown = wrapped_label.findChild<QLabel*>();
    QLabel* plain_shown = plain_label.findChild<QLabel*>();
    wrapped_label.add_to_layout(form);
    plain_label.add_to_layout(form);
    QCOMPARE(form->rowCount(), 2);
    // The spanning role means that the label takes both columns of its row, and the item is the
    // inner QLabel itself.
    QCOMPARE(form->itemAt(0, QFormLayout::SpanningRole)->widget(), wrapped_shown);
    QCOMPARE(form->itemAt(1, QFormLayout::SpanningRole)->widget(), plain_shown);

    // The width is fixed before showing, because the form gives its widgets their final sizes only
    // once the window is laid out; the sizes below are read after exposure for that reason.
    window.setFixedWidth(300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(wrapped_shown->width() <= 300);
    // Heights are measured against the font: with a line height of 15, the wrapped label must be
    // taller than 30 and the plain one lower than 30.
    QVERIFY(wrapped_shown->height() > 2 * plain_shown->fontMetrics().height());
    QVERIFY(plain_shown->height() < 2 * plain_shown->fontMetrics().height());
}

VKT_TEST_MAIN_NO_INTERP(TST_VKT_LABEL)

#include "tst_vkt_label.moc"
