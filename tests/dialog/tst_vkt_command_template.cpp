// SPDX-License-Identifier: BSD-3-Clause
// The command template without a dialog: filling its place markers, the
// two ways of doing it held against each other, and the marker rule that
// readers of definitions outside the module share.

#include "omba/vkt/vkt_command_template.h"
#include "omba/vkt/vkt_vocabulary.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <limits>

using vkt_command_template::CONTRIBUTION;
using vkt_command_template::CONTRIBUTIONS;
using vkt_command_template::PART;
using vkt_command_template::PARTS;

Q_DECLARE_METATYPE(CONTRIBUTIONS)
Q_DECLARE_METATYPE(PARTS)

namespace {

const QChar s_open(0x00AB);   // «
const QChar s_close(0x00BB);  // »

// The parts written in `text`: what stands between « and » is not
// searched, the rest is. "-x %«1»" is "-x %" searched and "1" not.
PARTS parts_of(const QString& text)
{
    PARTS parts;
    PART part;
    for (const QChar c : text) {
        if (c == s_open || c == s_close) {
            parts.append(part);
            part = PART{QString(), c == s_close};
        } else {
            part.text += c;
        }
    }
    parts.append(part);
    return parts;
}

// The other way round: "-x %«1»"; empty parts show as "«»" or are left out
// when searched.
QString written(const PARTS& parts)
{
    QString text;
    for (const PART& part : parts) {
        text += part.searched ? part.text : s_open + part.text + s_close;
    }
    return text;
}

// Present contributions with these texts, written as parts_of reads them,
// except the positions (from 1) named in `absent`, which stand for
// components that are gone.
CONTRIBUTIONS contributions(const QStringList& texts, const QList<int>& absent = {})
{
    CONTRIBUTIONS result;
    for (int i = 0; i < texts.size(); ++i) {
        CONTRIBUTION contribution;
        contribution.parts = parts_of(texts.at(i));
        contribution.present = !absent.contains(i + 1);
        result.append(contribution);
    }
    return result;
}

// "<1>", "<2>", ...: a contribution followed by a digit never reads as
// another one.
CONTRIBUTIONS numbered(int count)
{
    QStringList texts;
    for (int i = 1; i <= count; ++i) {
        texts << QStringLiteral("<%1>").arg(i);
    }
    return contributions(texts);
}

bool one_scan_allowed(const CONTRIBUTIONS& contributions)
{
    for (const CONTRIBUTION& contribution : contributions) {
        if (!contribution.present || !vkt_command_template::joins_no_marker(contribution)) {
            return false;
        }
    }
    return true;
}

// The markers of `text` as their texts, found in code units of type CODE_UNIT.
template <typename CODE_UNIT>
QStringList marker_texts(const CODE_UNIT* text, std::size_t size, QList<qulonglong>* numbers)
{
    QStringList found;
    vkt_vocabulary::MARKER marker{};
    for (std::size_t from = 0; vkt_vocabulary::find_marker(text, size, from, &marker); from = marker.end) {
        QString marker_text;
        for (std::size_t i = marker.begin; i < marker.end; ++i) {
            marker_text += QChar(ushort(text[i]));
        }
        found << marker_text;
        numbers->append(marker.number);
    }
    return found;
}

// A readable form of one case, for failure messages.
QString describe(const QString& command_template, const CONTRIBUTIONS& contributions)
{
    QStringList parts;
    for (const CONTRIBUTION& contribution : contributions) {
        parts << (contribution.present ? QStringLiteral("\"%1\"").arg(written(contribution.parts))
                                       : QStringLiteral("<absent>"));
    }
    return QStringLiteral("template \"%1\", contributions {%2}").arg(command_template, parts.join(QStringLiteral(", ")));
}

// Concatenates `count` pieces drawn from `alphabet`.
QString draw(QRandomGenerator& random, const QStringList& alphabet, int count)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        text += alphabet.at(int(random.bounded(quint32(alphabet.size()))));
    }
    return text;
}

}  // namespace

class TST_VKT_COMMAND_TEMPLATE : public QObject
{
    Q_OBJECT

private slots:
    void fill_data();
    void fill();
    void arg_as_is_data();
    void arg_as_is();
    void framed_as_is_data();
    void framed_as_is();
    void trimmed_data();
    void trimmed();
    void markers_data();
    void markers();
    void limit_data();
    void limit();
    void variants_agree_data();
    void variants_agree();
};

// The substitution rules, one row each. `filled` is the text before blanks
// are collapsed, `command` what the preview shows.
void TST_VKT_COMMAND_TEMPLATE::fill_data()
{
    QTest::addColumn<QString>("tcl_template");
    QTest::addColumn<CONTRIBUTIONS>("given");
    QTest::addColumn<QString>("filled");
    QTest::addColumn<QString>("command");

    QTest::newRow("each marker its contribution") << "run %1 %2" << contributions({"-a", "-b"}) << "run -a -b"
                                                  << "run -a -b";
    QTest::newRow("marker used twice") << "a %1 b %1" << contributions({"x"}) << "a x b x"
                                       << "a x b x";
    QTest::newRow("markers out of order") << "%2 %1" << contributions({"a", "b"}) << "b a"
                                          << "b a";
    QTest::newRow("empty contribution leaves blanks") << "%1 %2" << contributions({"", "x"}) << " x"
                                                      << "x";
    QTest::newRow("blanks kept until collapsed") << "\n cmd\t%1  \r\n"
                                                 << contributions({"a  b"}) << "\n cmd\ta  b  \r\n"
                                                 << "cmd a b";
    QTest::newRow("no contributions") << "run %1" << CONTRIBUTIONS() << "run %1"
                                      << "run %1";
    QTest::newRow("marker beyond the last") << "%1 %4" << contributions({"a", "b", "c"}) << "a %4"
                                            << "a %4";
    QTest::newRow("%10 and %1 with ten") << "%10 %1" << numbered(10) << "<10> <1>"
                                         << "<10> <1>";
    QTest::newRow("%10 %11 %1 packed") << "%10%11%1" << numbered(11) << "<10><11><1>"
                                       << "<10><11><1>";
    QTest::newRow("%10 with two") << "%10 %1" << numbered(2) << "%10 <1>"
                                  << "%10 <1>";
    QTest::newRow("%1 before non-digits") << "-v%1x %1. {%1}" << contributions({"A"}) << "-vAx A. {A}"
                                          << "-vAx A. {A}";
    QTest::newRow("leading zero is no marker") << "%0 %01 %1" << contributions({"A"}) << "%0 %01 A"
                                               << "%0 %01 A";
    QTest::newRow("huge number stays") << "%99999999999999999999 %1" << contributions({"A"})
                                       << "%99999999999999999999 A"
                                       << "%99999999999999999999 A";
    QTest::newRow("percent signs without digits") << "100% %%1 %" << contributions({"A"}) << "100% %A %"
                                                  << "100% %A %";
    QTest::newRow("empty template") << "" << contributions({"x"}) << ""
                                    << "";
    QTest::newRow("non-ASCII kept") << QString::fromUtf8("\xc3\xa9 %1")
                                    << contributions({QString::fromUtf8("\xf0\x9f\x99\x82")})
                                    << QString::fromUtf8("\xc3\xa9 \xf0\x9f\x99\x82")
                                    << QString::fromUtf8("\xc3\xa9 \xf0\x9f\x99\x82");

    // Contributions that take part in later passes: only the passes give these.
    QTest::newRow("contribution 1 holds %2") << "%1" << contributions({"-a %2", "B"}) << "-a B"
                                             << "-a B";
    QTest::newRow("contribution 2 holds %1") << "%2" << contributions({"A", "%1"}) << "%1"
                                             << "%1";
    QTest::newRow("not searched in its own pass") << "%1" << contributions({"%1%1"}) << "%1%1"
                                                  << "%1%1";
    QTest::newRow("inserted digit completes a later marker") << "%%1" << contributions({"2", "X"}) << "X"
                                                             << "X";
    QTest::newRow("inserted digit stops a later marker") << "%2%1" << contributions({"5", "B"}) << "%25"
                                                         << "%25";

    // A position whose component is gone keeps its marker, and a later
    // contribution can still fill the markers it brings.
    QTest::newRow("absent keeps its marker") << "%1 %2" << contributions({"a", "b"}, {1}) << "%1 b"
                                             << "%1 b";
    QTest::newRow("all absent") << "%1 %2" << contributions({"a", "b"}, {1, 2}) << "%1 %2"
                                << "%1 %2";
    QTest::newRow("absent marker brought by an earlier one") << "%1" << contributions({"%2", "b"}, {2}) << "%2"
                                                             << "%2";
    QTest::newRow("later one fills what absent left") << "%2 %1" << contributions({"a", "%1"}, {1}) << "%1 %1"
                                                      << "%1 %1";

    // Parts that are not searched (between « and ») go in as they stand:
    // no pass looks into them, and they end a run of digits.
    CONTRIBUTIONS ten = numbered(10);
    ten[0].parts = parts_of("«%10»");
    CONTRIBUTIONS twenty = numbered(20);
    twenty[0].parts = parts_of("%2«0»");
    QTest::newRow("unsearched marker stays") << "%1" << contributions({"«%2»", "B"}) << "%2"
                                             << "%2";
    QTest::newRow("unsearched %10 with ten") << "%1" << ten << "%10"
                                             << "%10";
    QTest::newRow("searched part after an unsearched one") << "%1" << contributions({"«a»-r %2", "B"}) << "a-r B"
                                                           << "a-r B";
    QTest::newRow("unsearched digit does not lengthen a marker") << "%1" << twenty << "<2>0"
                                                                 << "<2>0";
    QTest::newRow("% before an unsearched digit in the template") << "%%1" << contributions({"«2»", "X"}) << "%2"
                                                                  << "%2";
    QTest::newRow("% before an unsearched digit in a value") << "%1" << contributions({"-x %«2»", "B"}) << "-x %2"
                                                             << "-x %2";
    QTest::newRow("unsearched % before a searched digit") << "%1" << contributions({"«5%»2", "B"}) << "5%2"
                                                          << "5%2";
    QTest::newRow("unsearched text between % and digits") << "%1" << contributions({"%«x»2", "B"}) << "%x2"
                                                          << "%x2";
    QTest::newRow("empty unsearched part separates nothing") << "%1" << contributions({"%«»2", "B"}) << "B"
                                                             << "B";
    QTest::newRow("unsearched digit keeps the marker before it") << "%2%1" << contributions({"«5»", "B"}) << "B5"
                                                                 << "B5";
    QTest::newRow("blanks in unsearched text still collapse")
        << "run %1" << contributions({"-m «a  b»"}) << "run -m a  b"
        << "run -m a b";
}

void TST_VKT_COMMAND_TEMPLATE::fill()
{
    QFETCH(QString, tcl_template);
    QFETCH(CONTRIBUTIONS, given);
    QFETCH(QString, filled);
    QFETCH(QString, command);

    QCOMPARE(vkt_command_template::fill_markers(tcl_template, given), filled);
    QCOMPARE(vkt_command_template::make_command(tcl_template, given), command);
    QCOMPARE(vkt_command_template::fill_pass_by_pass(tcl_template, given), filled);
    if (one_scan_allowed(given)) {
        QCOMPARE(vkt_command_template::fill_in_one_scan(tcl_template, given), filled);
    }
}

// QString::arg with the inserted text told apart: wherever arg puts it, and
// only there, it is not searched.
void TST_VKT_COMMAND_TEMPLATE::arg_as_is_data()
{
    QTest::addColumn<QString>("framed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const QString stand_in(QChar(0xE000));
    QTest::newRow("the pattern's marker") << "-name %2"
                                          << "a %1 b"
                                          << "-name «a %1 b»";
    QTest::newRow("one marker of two digits") << "-x %12y"
                                              << "t"
                                              << "-x «t»y";
    QTest::newRow("one marker, three digits") << "-x %123"
                                              << "t"
                                              << "-x «t»3";
    // An Arabic-Indic three after "%1": Qt before 6.8 reads it as the
    // marker's second digit (marker 13), Qt 6.8 reads ASCII digits only
    // and leaves it after the text of marker 1. Either way the parts join
    // to what that Qt's arg gives.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QTest::newRow("second digit not ASCII")
        << QString::fromUtf8("-x %1\xd9\xa3 y") << "t" << QString::fromUtf8("-x «t»\xd9\xa3 y");
#else
    QTest::newRow("second digit not ASCII") << QString::fromUtf8("-x %1\xd9\xa3 y") << "t"
                                            << "-x «t» y";
#endif
    QTest::newRow("non-ASCII after the marker")
        << QString::fromUtf8("-x %1\xc3\xa9") << "t" << QString::fromUtf8("-x «t»\xc3\xa9");
    QTest::newRow("quotes stay searched") << "-name \"%2\""
                                          << "%2"
                                          << "-name \"«%2»\"";
    QTest::newRow("value holding the marker") << "-range %2 %2"
                                              << "5"
                                              << "-range «5» «5»";
    QTest::newRow("lower marker in the value") << "-x %0 {%2}"
                                               << "t"
                                               << "-x «t» {%2}";
    QTest::newRow("localized marker") << "%L2 %2"
                                      << "t"
                                      << "«t» «t»";
    QTest::newRow("framed holds the first stand-in") << stand_in + " %3 %2"
                                                     << "t" << stand_in + " %3 «t»";
    QTest::newRow("text holds it") << "-x %2" << stand_in + "%1"
                                   << "-x «" + stand_in + "%1»";
    QTest::newRow("empty text") << "-x %2"
                                << ""
                                << "-x ";
}

void TST_VKT_COMMAND_TEMPLATE::arg_as_is()
{
    QFETCH(QString, framed);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    const PARTS parts = vkt_command_template::arg_as_is(framed, text);
    QCOMPARE(written(parts), expected);
    QCOMPARE(vkt_command_template::joined(parts), framed.arg(text));
}

// A component's contribution made from its pattern split once: the very
// parts that filling the pattern and arg_as_is give, for the components'
// own patterns and for patterns and values that take arg_as_is's way.
void TST_VKT_COMMAND_TEMPLATE::framed_as_is_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");

    const QStringList patterns = {QLatin1String(vkt_vocabulary::k_pattern),
                                  QLatin1String(vkt_vocabulary::k_quoted_pattern),
                                  QLatin1String(vkt_vocabulary::k_braced_pattern)};
    const QStringList values = {QString(), QStringLiteral("-name"), QStringLiteral("-x %1"), QStringLiteral("%0 y"),
                                QStringLiteral("-n %3"), QStringLiteral("5")};
    const QStringList texts = {QStringLiteral("a %1 b"), QString(), QStringLiteral(" t ")};
    for (const QString& pattern : patterns) {
        for (const QString& value : values) {
            for (const QString& text : texts) {
                QTest::addRow("%s / %s / %s", qPrintable(pattern), qPrintable(value), qPrintable(text))
                    << pattern << value << text;
            }
        }
    }
    // Patterns that do not split so.
    QTest::newRow("no opening") << "%1%2" << "-v" << "t";
    QTest::newRow("digit after the text's marker") << "%1 %23" << "-v" << "t";
    QTest::newRow("digit after the value's marker") << "%12 %2" << "-v" << "t";
    QTest::newRow("another marker after") << "%1 %2 %3" << "-v" << "t";
    QTest::newRow("not beginning with the value") << "-a %1 %2" << "-v" << "t";
    QTest::newRow("non-ASCII closing") << QString::fromUtf8("%1 %2Ã©") << "-v" << "t";
}

void TST_VKT_COMMAND_TEMPLATE::framed_as_is()
{
    QFETCH(QString, pattern);
    QFETCH(QString, value);
    QFETCH(QString, text);

    const PARTS parts = vkt_command_template::framed_as_is(vkt_command_template::FRAME(pattern), value, text);
    const PARTS expected = vkt_command_template::arg_as_is(pattern.arg(value), text);
    QCOMPARE(written(parts), written(expected));
    QCOMPARE(parts.size(), expected.size());
    for (int i = 0; i < parts.size(); ++i) {
        QCOMPARE(parts.at(i).text, expected.at(i).text);
        QCOMPARE(parts.at(i).searched, expected.at(i).searched);
    }
}

// Trimming the joined text, whichever parts its blanks are in.
void TST_VKT_COMMAND_TEMPLATE::trimmed_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nothing to trim") << "-x «a»"
                                     << "-x «a»";
    QTest::newRow("in searched parts") << " \t-x «a» "
                                       << "-x «a»";
    QTest::newRow("in the unsearched text") << "« a\n»"
                                            << "«a»";
    QTest::newRow("across parts") << " «  » a«  » "
                                  << "a";
    QTest::newRow("inner blanks kept") << " -x « a »"
                                       << "-x « a»";
    QTest::newRow("only blanks") << " «  » "
                                 << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TST_VKT_COMMAND_TEMPLATE::trimmed()
{
    QFETCH(QString, given);
    QFETCH(QString, expected);

    const PARTS parts = parts_of(given);
    const PARTS result = vkt_command_template::trimmed(parts);
    QCOMPARE(written(result), expected);
    QCOMPARE(vkt_command_template::joined(result), vkt_command_template::joined(parts).trimmed());
}

// The marker rule as a reader outside the module uses it, on UTF-16 and on
// UTF-8: the same markers with the same numbers in both.
void TST_VKT_COMMAND_TEMPLATE::markers_data()
{
    QTest::addColumn<QString>("tcl_template");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QList<qulonglong>>("numbers");

    const qulonglong largest = std::numeric_limits<std::size_t>::max();
    QTest::newRow("none") << "run it" << QStringList() << QList<qulonglong>();
    QTest::newRow("empty") << "" << QStringList() << QList<qulonglong>();
    QTest::newRow("one") << "run %1" << QStringList{"%1"} << QList<qulonglong>{1};
    QTest::newRow("whole run of digits") << "%10%2x%345" << QStringList{"%10", "%2", "%345"}
                                         << QList<qulonglong>{10, 2, 345};
    QTest::newRow("zero first") << "%0 %01 %10" << QStringList{"%10"} << QList<qulonglong>{10};
    QTest::newRow("percent runs") << "%%1 %% 5%" << QStringList{"%1"} << QList<qulonglong>{1};
    QTest::newRow("digits after a non-marker") << "%01%2" << QStringList{"%2"} << QList<qulonglong>{2};
    QTest::newRow("at the very end") << "x%" << QStringList() << QList<qulonglong>();
    QTest::newRow("too large") << "%99999999999999999999999" << QStringList{"%99999999999999999999999"}
                               << QList<qulonglong>{largest};
    QTest::newRow("non-ASCII around") << QString::fromUtf8("\xc3\xa9%1\xf0\x9f\x99\x82%2\xe2\x82\xac")
                                      << QStringList{"%1", "%2"} << QList<qulonglong>{1, 2};
    QTest::newRow("full-width digit is no digit")
        << QString::fromUtf8("%\xef\xbc\x91 %\xd9\xa1") << QStringList() << QList<qulonglong>();
}

void TST_VKT_COMMAND_TEMPLATE::markers()
{
    QFETCH(QString, tcl_template);
    QFETCH(QStringList, expected);
    QFETCH(QList<qulonglong>, numbers);

    QList<qulonglong> utf16_numbers;
    const QStringView utf16(tcl_template);
    QCOMPARE(marker_texts(utf16.utf16(), std::size_t(utf16.size()), &utf16_numbers), expected);
    QCOMPARE(utf16_numbers, numbers);

    QList<qulonglong> utf8_numbers;
    const QByteArray utf8 = tcl_template.toUtf8();
    QCOMPARE(marker_texts(utf8.constData(), std::size_t(utf8.size()), &utf8_numbers), expected);
    QCOMPARE(utf8_numbers, numbers);
}

// make_command within a limit; a null `command` stands for a refusal.
void TST_VKT_COMMAND_TEMPLATE::limit_data()
{
    QTest::addColumn<QString>("tcl_template");
    QTest::addColumn<CONTRIBUTIONS>("given");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("command");

    QTest::newRow("fits exactly") << "run %1" << contributions({"abc"}) << 7 << "run abc";
    QTest::newRow("one beyond") << "run %1" << contributions({"abcd"}) << 7 << QString();
    QTest::newRow("template alone beyond") << "run run run" << CONTRIBUTIONS() << 10 << QString();
    QTest::newRow("collapsed blanks make it fit") << "\t%1 %1 %1\n" << contributions({"  a \n "}) << 5 << "a a a";
    // 400,000 markers of blanks: refused or made, it costs no time.
    QTest::newRow("many blank contributions")
        << QStringLiteral("%1").repeated(400000) + QStringLiteral("x") << contributions({QString(50, ' ')}) << 1 << "x";
    QTest::newRow("passes grow beyond") << "%1" << contributions({"%2%2%2%2", "abcdefgh"}) << 20 << QString();
    QTest::newRow("passes fit") << "%1" << contributions({"%2 %2", "abcdefgh"}) << 17 << "abcdefgh abcdefgh";
    // Pass by pass, the text may not outgrow the limit on the way.
    QTest::newRow("passes beyond on the way") << "%1" << contributions({"%2%2%2", ""}) << 3 << QString();
    // Every contribution doubles the markers of the next: 2^40 of them.
    QStringList doubling;
    for (int i = 2; i <= 41; ++i) {
        doubling << QStringLiteral("%%1%%1").arg(i);
    }
    doubling << "x";
    QTest::newRow("doubled forty times") << "%1" << contributions(doubling) << vkt_vocabulary::k_longest_command
                                         << QString();
}

void TST_VKT_COMMAND_TEMPLATE::limit()
{
    QFETCH(QString, tcl_template);
    QFETCH(CONTRIBUTIONS, given);
    QFETCH(int, limit);
    QFETCH(QString, command);

    QString made = QStringLiteral("not touched");
    QCOMPARE(vkt_command_template::make_command(tcl_template, given, limit, &made), !command.isNull());
    QCOMPARE(made, command.isNull() ? QString() : command);
    if (!command.isNull()) {
        QCOMPARE(made, vkt_command_template::make_command(tcl_template, given));
    }
}

void TST_VKT_COMMAND_TEMPLATE::variants_agree_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::newRow("seed 1") << quint32(1);
    QTest::newRow("seed 20261223") << quint32(20261223);
    QTest::newRow("seed 0xC0FFEE") << quint32(0xC0FFEE);
}

/*
 * Random templates and contributions from pieces rich in "%", digits,
 * "%0", "%1x", markers past ten and blanks; a contribution has up to three
 * parts, and those that are not searched are drawn from the template's
 * pieces, markers and digits above all. Wherever the one scan is allowed it
 * must give what the passes give; the public entry must give it in every
 * case; and the UTF-8 reading of the markers must find those of the UTF-16
 * one.
 */
void TST_VKT_COMMAND_TEMPLATE::variants_agree()
{
    QFETCH(quint32, seed);

    const QStringList template_pieces{"%",
                                      "%%",
                                      "%0",
                                      "%01",
                                      "%1",
                                      "%1x",
                                      "%10",
                                      "%11",
                                      "%12",
                                      "%13",
                                      "%2",
                                      "%3",
                                      "%5",
                                      "%9",
                                      "%99",
                                      "0",
                                      "1",
                                      "7",
                                      " ",
                                      "  ",
                                      "\t",
                                      "\n",
                                      "a",
                                      "-x",
                                      "{",
                                      "\"",
                                      "%1%",
                                      "%%1",
                                      "%2%1",
                                      QString::fromUtf8("\xc3\xa9"),
                                      "%99999999999999999999"};
    // Mostly pieces that let the one scan run; a few that do not ("%", or
    // a digit at the start) keep the passes busy for the public entry.
    const QStringList plain_pieces{"a",  "b",   "-v", " ", "  ", "\t",
                                   "x0", "y12", "{",  "}", "\"", QString::fromUtf8("\xc3\xa9")};
    const QStringList joining_pieces{"%", "%1", "%2", "%10", "0", "1", "9"};

    QRandomGenerator random(seed);
    int compared = 0;
    int compared_unsearched = 0;
    for (int round = 0; round < 3000; ++round) {
        const QString command_template = draw(random, template_pieces, int(random.bounded(13)));
        CONTRIBUTIONS given;
        const int count = int(random.bounded(14));
        for (int i = 0; i < count; ++i) {
            CONTRIBUTION contribution;
            if (random.bounded(100) < 2) {
                contribution.present = false;
            }
            const int part_count = 1 + int(random.bounded(3));
            for (int p = 0; p < part_count; ++p) {
                const quint32 kind = random.bounded(100);
                PART part;
                if (kind < 30) {
                    part.searched = false;
                    part.text = draw(random, template_pieces, int(random.bounded(4)));
                } else if (kind < 33) {
                    part.text = draw(random, joining_pieces, 1) + draw(random, plain_pieces, int(random.bounded(3)));
                } else {
                    part.text = draw(random, plain_pieces, int(random.bounded(4)));
                }
                contribution.parts.append(part);
            }
            given.append(contribution);
        }

        const QString reference = vkt_command_template::fill_pass_by_pass(command_template, given);
        const QString entry = vkt_command_template::fill_markers(command_template, given);
        if (entry != reference) {
            QFAIL(qPrintable(QStringLiteral("round %1, %2: fill_markers gives \"%3\", the passes \"%4\"")
                                 .arg(round)
                                 .arg(describe(command_template, given), entry, reference)));
        }
        if (one_scan_allowed(given)) {
            const QString scanned = vkt_command_template::fill_in_one_scan(command_template, given);
            if (scanned != reference) {
                QFAIL(qPrintable(QStringLiteral("round %1, %2: one scan gives \"%3\", the passes \"%4\"")
                                     .arg(round)
                                     .arg(describe(command_template, given), scanned, reference)));
            }
            ++compared;
            if (std::any_of(given.cbegin(), given.cend(), [](const CONTRIBUTION& contribution) {
                    return std::any_of(contribution.parts.cbegin(), contribution.parts.cend(), [](const PART& part) {
                        return !part.searched && part.text.contains(QLatin1Char('%'));
                    });
                })) {
                ++compared_unsearched;
            }
        }

        // Within a limit: the same command up to it, none beyond it, for
        // limits about the command's length and the filled text's, between
        // which only the collapsing of blanks makes it fit.
        const QString command = reference.simplified();
        for (const int limit : {command.size() - 1, command.size(), reference.size() - 1, reference.size()}) {
            if (limit < 0) {
                continue;
            }
            QString within;
            const bool made = vkt_command_template::make_command(command_template, given, limit, &within);
            // Filled pass by pass, a text that outgrows the limit before its
            // last pass is refused even when the command would fit.
            const bool must_make = command.size() <= limit && one_scan_allowed(given);
            const bool right = made ? within == command && command.size() <= limit : within.isEmpty() && !must_make;
            if (!right) {
                QFAIL(qPrintable(QStringLiteral("round ") + QString::number(round) + QStringLiteral(", ")
                                 + describe(command_template, given) + QStringLiteral(", limit ")
                                 + QString::number(limit)
                                 + (made ? QStringLiteral(": made \"") + within + "\"" : QStringLiteral(": refused"))
                                 + QStringLiteral(", the command is \"") + command + QStringLiteral("\"")));
            }
        }

        QList<qulonglong> utf16_numbers;
        QList<qulonglong> utf8_numbers;
        const QStringView utf16(command_template);
        const QByteArray utf8 = command_template.toUtf8();
        const QStringList utf16_markers = marker_texts(utf16.utf16(), std::size_t(utf16.size()), &utf16_numbers);
        const QStringList utf8_markers = marker_texts(utf8.constData(), std::size_t(utf8.size()), &utf8_numbers);
        if (utf16_markers != utf8_markers || utf16_numbers != utf8_numbers) {
            QFAIL(qPrintable(
                QStringLiteral("round %1, template \"%2\": UTF-8 finds {%3}, UTF-16 {%4}")
                    .arg(round)
                    .arg(command_template, utf8_markers.join(QLatin1Char(',')), utf16_markers.join(QLatin1Char(',')))));
        }
    }
    // Most rounds must reach the one scan, or the comparison proves little.
    QVERIFY2(compared > 1000, qPrintable(QStringLiteral("only %1 rounds allowed the one scan").arg(compared)));
    // And many of them with a "%" that only the passes could wrongly read.
    QVERIFY2(compared_unsearched > 300,
             qPrintable(QStringLiteral("only %1 of them held an unsearched \"%\"").arg(compared_unsearched)));
}

QTEST_GUILESS_MAIN(TST_VKT_COMMAND_TEMPLATE)
#include "tst_vkt_command_template.moc"
