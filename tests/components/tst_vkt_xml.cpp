// SPDX-License-Identifier: BSD-3-Clause
// Reading dialog definitions: element texts, attributes, child texts and
// flags, as definitions given as text are parsed.

#include "tests/components/component_fixture.h"
#include "tests/support/vkt_test_scopes.h"
#include "tests/support/vkt_test_support.h"

#include "omba/vkt/vkt_xml.h"

#include <QtTest>

#include <tinyxml2.h>

namespace {

// Selects which reader a data row exercises. The row carries the value in its operation column,
// and check_reading() turns it into a call of get_xml_attribute(), get_xml_text() or
// get_xml_child_text(), so one table can cover all three. A new value needs a matching case in
// that switch, otherwise the result stays an empty string.
enum READ_OPERATION
{
    READ_ATTRIBUTE,
    READ_TEXT,
    READ_CHILD_TEXT,
};

}  // namespace

// Lets the enum be stored in a QVariant, which the addColumn and QFETCH calls for the operation
// column rely on. The macro specialises a Qt template and so has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(READ_OPERATION)

class TST_VKT_XML : public QObject
{
    Q_OBJECT

private:
    // Declared outside the private slots section, because Qt Test would otherwise run it as a test
    // function of its own, without any data rows to fetch from.
    void check_reading();

private slots:
    void reading_data();
    void reading();
    // Qt Test finds the data of a test by the suffix _data, so this forwards to the shared table
    // and each row also runs under the other encoding.
    void reading_under_latin1_local_encoding_data() { reading_data(); }
    void reading_under_latin1_local_encoding();
    void flag_data();
    void flag();
    void null_element_reads_empty();
    void parse_without_element_data();
    void parse_without_element();
};

/*
 * One row per reading rule. `child` names the child of the definition's
 * first element that is read; empty: the first element itself.
 */
void TST_VKT_XML::reading_data()
{
    // The column names and types must match the QFETCH calls in check_reading(), and each row
    // streams its values in this order.
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("child");
    QTest::addColumn<READ_OPERATION>("operation");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // True reads from a tinyxml2 document that the test parses itself, false from the element that
    // the definition helper provides.
    QTest::addColumn<bool>("host_document");

    // Attributes.
    QTest::newRow("attribute") << "<dialog id=\"export\"/>"
                               << "" << READ_ATTRIBUTE << "id"
                               << "export" << false;
    QTest::newRow("attribute absent") << "<dialog/>"
                                      << "" << READ_ATTRIBUTE << "id"
                                      << "" << false;
    QTest::newRow("attribute empty") << "<dialog id=\"\"/>"
                                     << "" << READ_ATTRIBUTE << "id"
                                     << "" << false;
    // Blanks at both ends and the raw line break must survive. General XML attribute normalisation
    // would turn that line break into a blank, so the row pins the reading that keeps it.
    QTest::newRow("attribute untrimmed") << "<f value=\" -a b \n\"/>"
                                         << "" << READ_ATTRIBUTE << "value"
                                         << " -a b \n"
                                         << false;
    QTest::newRow("attribute ampersand entity") << "<f value=\"a &amp;&amp; b\"/>"
                                                << "" << READ_ATTRIBUTE << "value"
                                                << "a && b" << false;
    QTest::newRow("attribute entities") << "<f value=\"&lt;&gt;&quot;&apos;\"/>"
                                        << "" << READ_ATTRIBUTE << "value"
                                        << "<>\"'" << false;
    // Decimal 233 is é, in UTF-8 the bytes C3 A9, and hexadecimal 263A is ☺, the bytes E2 98 BA;
    // the expected string is built from these five bytes.
    QTest::newRow("attribute character references")
        << "<f value=\"&#233;&#x263A;\"/>"
        << "" << READ_ATTRIBUTE << "value" << QString::fromUtf8("\xc3\xa9\xe2\x98\xba") << false;
    QTest::newRow("attribute name case-sensitive") << "<f Value=\"x\"/>"
                                                   << "" << READ_ATTRIBUTE << "value"
                                                   << "" << false;
    QTest::newRow("attribute in any order") << "<f a=\"1\" value=\"2\" b=\"3\"/>"
                                            << "" << READ_ATTRIBUTE << "value"
                                            << "2" << false;
    // Names up to 31 characters are converted in place, longer ones not.
    const QString name_31(31, QLatin1Char('n'));
    const QString name_32(32, QLatin1Char('n'));
    // Both rows use the same element, which has both names. The longer name begins with the
    // shorter one, so a lookup that cut 32 characters down to 31 would read "a" where "b" is
    // expected.
    QTest::newRow("attribute name of 31 characters") << "<f " + name_31 + "=\"a\" " + name_32 + "=\"b\"/>"
                                                     << "" << READ_ATTRIBUTE << name_31 << "a" << false;
    QTest::newRow("attribute name of 32 characters") << "<f " + name_31 + "=\"a\" " + name_32 + "=\"b\"/>"
                                                     << "" << READ_ATTRIBUTE << name_32 << "b" << false;

    // Element texts.
    QTest::newRow("text") << "<field>File</field>"
                          << "" << READ_TEXT << ""
                          << "File" << false;
    QTest::newRow("text empty element") << "<field/>"
                                        << "" << READ_TEXT << ""
                                        << "" << false;
    QTest::newRow("text empty content") << "<field></field>"
                                        << "" << READ_TEXT << ""
                                        << "" << false;
    // Markup characters inside CDATA are plain text, and %1 must come through without being taken
    // as a placeholder.
    QTest::newRow("text CDATA") << "<field><![CDATA[a <b> & %1]]></field>"
                                << "" << READ_TEXT << ""
                                << "a <b> & %1" << false;
    QTest::newRow("text entities") << "<field>a &lt;&amp;&gt; b</field>"
                                   << "" << READ_TEXT << ""
                                   << "a <&> b" << false;
    // Text counts only when it is the element's first child: a comment or an element in front of
    // it makes the result empty, even though "File" follows.
    QTest::newRow("text comment first") << "<field><!-- note -->File</field>"
                                        << "" << READ_TEXT << ""
                                        << "" << false;
    QTest::newRow("text element first") << "<field><b>x</b>File</field>"
                                        << "" << READ_TEXT << ""
                                        << "" << false;
    // Reading stops at the first nested element, so "more" is not appended and the nested "x" is
    // not included.
    QTest::newRow("text before nested element") << "<field>File<b>x</b>more</field>"
                                                << "" << READ_TEXT << ""
                                                << "File" << false;
    // Line breaks and indentation around real text are kept, so a caller that wants a trimmed
    // title has to trim it.
    QTest::newRow("text whitespace kept") << "<dialog><title>\n    Export Data\n</title></dialog>"
                                          << "title" << READ_TEXT << ""
                                          << "\n    Export Data\n"
                                          << false;
    QTest::newRow("text inner blanks kept") << "<field> a  b </field>"
                                            << "" << READ_TEXT << ""
                                            << " a  b " << false;
    // Unlike blanks around real text, content made only of blanks, tabs and line breaks reads as
    // empty.
    QTest::newRow("text whitespace only") << "<dialog><title> \n\t \n</title></dialog>"
                                          << "title" << READ_TEXT << ""
                                          << "" << false;
    QTest::newRow("text no case folding") << "<field>TRUE file</field>"
                                          << "" << READ_TEXT << ""
                                          << "TRUE file" << false;

    // Child texts.
    QTest::newRow("child text") << "<dialog><tcl>run %1</tcl></dialog>"
                                << "" << READ_CHILD_TEXT << "tcl"
                                << "run %1" << false;
    // With repeated children the first in document order wins, and other elements between them do
    // not matter.
    QTest::newRow("child text first of two titles")
        << "<dialog><title>One</title><field>f</field><title>Two</title></dialog>"
        << "" << READ_CHILD_TEXT << "title"
        << "One" << false;
    QTest::newRow("child text first of two templates") << "<dialog><tcl>a</tcl><tcl>b</tcl></dialog>"
                                                       << "" << READ_CHILD_TEXT << "tcl"
                                                       << "a" << false;
    QTest::newRow("child text absent") << "<dialog><tcl>x</tcl></dialog>"
                                       << "" << READ_CHILD_TEXT << "title"
                                       << "" << false;
    QTest::newRow("child text name case-sensitive") << "<dialog><Title>x</Title></dialog>"
                                                    << "" << READ_CHILD_TEXT << "title"
                                                    << "" << false;
    // The lookup does not descend: a title inside the group is not found from the dialog.
    QTest::newRow("child text only direct children") << "<dialog><group><title>x</title></group></dialog>"
                                                     << "" << READ_CHILD_TEXT << "title"
                                                     << "" << false;
    QTest::newRow("child text whose first child is an element") << "<dialog><title><b/>x</title></dialog>"
                                                                << "" << READ_CHILD_TEXT << "title"
                                                                << "" << false;
    // The XML declaration and the comment are not elements, so the definition element is the first
    // real one, and its name is not checked.
    QTest::newRow("first element whatever its name")
        << "<?xml version=\"1.0\"?><!-- c --><definition><title>T</title></definition>"
        << "" << READ_CHILD_TEXT << "title"
        << "T" << false;

    // UTF-8 both ways: texts and values decoded, names looked up.
    const QString non_ascii = QString::fromUtf8("Gr\xc3\xb6\xc3\x9f"
                                                "e \xe2\x9c\x93 \xe6\x97\xa5\xe6\x9c\xac");
    QTest::newRow("UTF-8 text") << "<field>" + non_ascii + "</field>"
                                << "" << READ_TEXT << "" << non_ascii << false;
    QTest::newRow("UTF-8 attribute value") << "<f value=\"" + non_ascii + "\"/>"
                                           << "" << READ_ATTRIBUTE << "value" << non_ascii << false;
    // The literal is split before the "e" because a hexadecimal escape takes in every hex digit
    // that follows: \x9f followed directly by e would be read as one overlong escape. In the child
    // name below, \xaf is followed by t, which is no hex digit, so no split is needed.
    QTest::newRow("UTF-8 attribute name") << QString::fromUtf8("<f gr\xc3\xb6\xc3\x9f"
                                                               "e=\"1\"/>")
                                          << "" << READ_ATTRIBUTE
                                          << QString::fromUtf8("gr\xc3\xb6\xc3\x9f"
                                                               "e")
                                          << "1" << false;
    QTest::newRow("UTF-8 child name") << QString::fromUtf8("<dialog><t\xc3\xaftre>x</t\xc3\xaftre></dialog>") << ""
                                      << READ_CHILD_TEXT << QString::fromUtf8("t\xc3\xaftre") << "x" << false;

    // An element handed over by the host, whose document holds UTF-8.
    QTest::newRow("host UTF-8 text") << "<field>" + non_ascii + "</field>"
                                     << "" << READ_TEXT << "" << non_ascii << true;
    // Non-ASCII names are repeated for the host's document because the name is converted
    // separately from the text: a wrong conversion would miss the attribute and give an empty
    // result instead of "1".
    QTest::newRow("host UTF-8 attribute name") << QString::fromUtf8("<f gr\xc3\xb6\xc3\x9f"
                                                                    "e=\"1\"/>")
                                               << "" << READ_ATTRIBUTE
                                               << QString::fromUtf8("gr\xc3\xb6\xc3\x9f"
                                                                    "e")
                                               << "1" << true;
    QTest::newRow("host UTF-8 child name") << QString::fromUtf8("<dialog><t\xc3\xaftre>x</t\xc3\xaftre></dialog>") << ""
                                           << READ_CHILD_TEXT << QString::fromUtf8("t\xc3\xaftre") << "x" << true;
}

void TST_VKT_XML::check_reading()
{
    QFETCH(QString, xml);
    QFETCH(QString, child);
    QFETCH(READ_OPERATION, operation);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QFETCH(bool, host_document);

    const VKT_TEST_DEFINITION definition(xml);
    // The host parses its own document from UTF-8 bytes.
    tinyxml2::XMLDocument host(true, tinyxml2::PRESERVE_WHITESPACE);
    const QByteArray utf8_xml = xml.toUtf8();
    host.Parse(utf8_xml.constData());
    // The element belongs to one of the two local documents, and both stay alive until the final
    // comparison.
    const tinyxml2::XMLElement* element = host_document ? host.FirstChildElement() : definition.element;
    QVERIFY(element != nullptr);
    // Moves on to the named direct child. The check for null makes a misspelt child name fail
    // here; the readers accept null and return an empty string, which would let a row that expects
    // empty pass for the wrong reason.
    if (!child.isEmpty()) {
        element = element->FirstChildElement(child.toUtf8().constData());
        QVERIFY(element != nullptr);
    }

    QString actual;
    switch (operation) {
    case READ_ATTRIBUTE: actual = get_xml_attribute(element, name); break;
    // Only this operation ignores the name column, which its rows leave empty.
    case READ_TEXT: actual = get_xml_text(element); break;
    case READ_CHILD_TEXT: actual = get_xml_child_text(element, name); break;
    }
    // QString treats null and empty as equal, so rows that expect "" do not tell a missing
    // attribute from an empty one.
    QCOMPARE(actual, expected);
}

void TST_VKT_XML::reading()
{
    check_reading();
}

// Where the local 8-bit encoding is not UTF-8, definition texts and the
// names looked up must still be converted as UTF-8.
void TST_VKT_XML::reading_under_latin1_local_encoding()
{
    // The scope object has a name so that it lives to the end of the function; an unnamed
    // temporary would be gone before the rows are read.
    const VKT_TEST_LOCALE_CODEC_SCOPE latin1("ISO-8859-1");
    QVERIFY(latin1.codec() != nullptr);
    // The letter ö is C3 B6 in UTF-8 but the single byte F6 in Latin-1, so its local form shows
    // which encoding is really in effect while the row is read.
    const QByteArray local_form = QString::fromUtf8("\xc3\xb6").toLocal8Bit();
    // A failed check inside the helper returns only from the helper, so the comparison of the
    // local form below still runs.
    check_reading();
    // Qt 5 converts to the local encoding with the codec set for the
    // locale, so the set-up takes effect and the rows above ran under
    // Latin-1. Qt 6 takes the local encoding of Unix as UTF-8 whatever codec
    // is set: there the rows ran under UTF-8, and no set-up can make the
    // local encoding anything else.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    QCOMPARE(local_form, QByteArray("\xc3\xb6"));
#else
    QCOMPARE(local_form, QByteArray("\xf6"));
#endif
}

void TST_VKT_XML::flag_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("on");

    // Only the exact lower-case word turns the flag on. Other spellings, "1", "yes" and
    // surrounding blanks count as off, just like a missing attribute.
    QTest::newRow("true") << "<f quotes=\"true\"/>" << true;
    QTest::newRow("absent") << "<f/>" << false;
    QTest::newRow("empty") << "<f quotes=\"\"/>" << false;
    QTest::newRow("True") << "<f quotes=\"True\"/>" << false;
    QTest::newRow("TRUE") << "<f quotes=\"TRUE\"/>" << false;
    QTest::newRow("1") << "<f quotes=\"1\"/>" << false;
    QTest::newRow("yes") << "<f quotes=\"yes\"/>" << false;
    QTest::newRow("blank before") << "<f quotes=\" true\"/>" << false;
    QTest::newRow("blank after") << "<f quotes=\"true \"/>" << false;
    QTest::newRow("false") << "<f quotes=\"false\"/>" << false;
    // Guards against a reader that accepts a true value of whichever attribute is present: the
    // test asks for quotes, not braces.
    QTest::newRow("other attribute true") << "<f braces=\"true\"/>" << false;
}

void TST_VKT_XML::flag()
{
    QFETCH(QString, xml);
    QFETCH(bool, on);

    const VKT_TEST_DEFINITION definition(xml);
    QCOMPARE(get_xml_flag(definition.element, QStringLiteral("quotes")), on);
}

void TST_VKT_XML::null_element_reads_empty()
{
    // Callers may pass on the result of a failed element lookup unchecked: each reader returns
    // empty for a null element, and the flag reads as off.
    QVERIFY(get_xml_attribute(nullptr, QStringLiteral("id")).isEmpty());
    QVERIFY(get_xml_text(nullptr).isEmpty());
    QVERIFY(get_xml_child_text(nullptr, QStringLiteral("title")).isEmpty());
    QVERIFY(!get_xml_flag(nullptr, QStringLiteral("pushpin")));
}

// A text that leaves no first element gives a null definition element; the
// parser's complaint is not reported.
void TST_VKT_XML::parse_without_element_data()
{
    QTest::addColumn<QString>("xml");

    // The rows cover the different ways to have no element: no input, only blanks, characters
    // outside markup, and a well-formed comment with nothing after it.
    QTest::newRow("empty text") << "";
    QTest::newRow("blanks") << " \n ";
    QTest::newRow("plain text") << "not a definition";
    QTest::newRow("comment only") << "<!-- nothing -->";
}

void TST_VKT_XML::parse_without_element()
{
    QFETCH(QString, xml);

    // Building the definition must itself survive such text; the null element is then the only
    // sign of failure that the test looks at.
    const VKT_TEST_DEFINITION definition(xml);
    QVERIFY(definition.element == nullptr);
}

VKT_TEST_MAIN_NO_INTERP(TST_VKT_XML)

#include "tst_vkt_xml.moc"
