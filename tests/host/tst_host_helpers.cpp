// SPDX-License-Identifier: BSD-3-Clause
// The host's small interfaces: initializer counts, text comparison, the Qt
// question, bucket counts, the dialog base and the pushpin icon.

#include "tests/support/vkt_test_support.h"

#include "host/huv_util.h"
#include "host/jop_hash.h"
#include "host/keft_initializer.h"
#include "host/plix_dialog.h"

#include <QChildEvent>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>

#include <memory>

namespace {

// Exposes the protected help topic.
class HELP_DIALOG : public PLIX_DIALOG
{
public:
    using PLIX_DIALOG::PLIX_DIALOG;
    std::string topic() const { return get_help_topic_string(); }
};

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data runs first and fills a
// table, and the slot without the suffix then runs once per row, so the column names in the two
// must agree.
class TST_HOST_HELPERS : public QObject
{
    Q_OBJECT

private slots:
    void keft_counts_live_initializers_per_tag();
    void huv_strcmp_compares_data();
    void huv_strcmp_compares();
    void huv_get_is_qt_while_application_exists();
    void jop_bucket_count_data();
    void jop_bucket_count();
    void plix_dialog_is_a_qdialog_with_its_own_meta_object();
    void plix_dialog_keeps_qdialog_behaviour();
    void plix_help_topic_is_the_object_name();
    void plix_pushpin_icon_is_drawn_data();
    void plix_pushpin_icon_is_drawn();
    void plix_pinned_pushpin_differs_at_every_size();
    void plix_other_icons_are_null();
};

void TST_HOST_HELPERS::keft_counts_live_initializers_per_tag()
{
    // The count is static state shared by the whole process, so the test first makes sure that
    // nothing else holds this tag.
    QCOMPARE(KEFT_INITIALIZER::live_count("HOSTTEST"), 0);
    {
        const KEFT_INITIALIZER first("HOSTTEST");
        // Held by pointer so that one initializer can be destroyed in the middle of the scope,
        // while `first` stays alive.
        auto second = std::make_unique<KEFT_INITIALIZER>("HOSTTEST");
        const KEFT_INITIALIZER other("OTHER");
        QCOMPARE(KEFT_INITIALIZER::live_count("HOSTTEST"), 2);
        QCOMPARE(KEFT_INITIALIZER::live_count("OTHER"), 1);
        // The tag is compared as text, not by its address.
        const std::string copy = "HOSTTEST";
        QCOMPARE(KEFT_INITIALIZER::live_count(copy.c_str()), 2);
        second.reset();
        QCOMPARE(KEFT_INITIALIZER::live_count("HOSTTEST"), 1);
    }
    // The closing brace has destroyed `other` and `first`, which takes both counts from 1 back to
    // 0.
    QCOMPARE(KEFT_INITIALIZER::live_count("HOSTTEST"), 0);
    QCOMPARE(KEFT_INITIALIZER::live_count("OTHER"), 0);
    // A null tag is accepted and counts as having no initializers.
    QCOMPARE(KEFT_INITIALIZER::live_count(nullptr), 0);
}

void TST_HOST_HELPERS::huv_strcmp_compares_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    // The null cases need flags of their own: constData() of a null QByteArray still points to an
    // empty string, so the table's bytes cannot pass a null pointer by themselves.
    QTest::addColumn<bool>("a_null");
    QTest::addColumn<bool>("b_null");
    QTest::addColumn<int>("sign");

    QTest::newRow("equal") << QByteArray("name") << QByteArray("name") << false << false << 0;
    // 'N' is 0x4E and 'n' is 0x6E, so the upper-case name comes first.
    QTest::newRow("case differs") << QByteArray("Name") << QByteArray("name") << false << false << -1;
    QTest::newRow("prefix is less") << QByteArray("nam") << QByteArray("name") << false << false << -1;
    QTest::newRow("greater") << QByteArray("sub") << QByteArray("name") << false << false << 1;
    QTest::newRow("both null") << QByteArray() << QByteArray() << true << true << 0;
    // Null and the empty string count as equal, though null sorts below text that is not empty.
    QTest::newRow("null and empty") << QByteArray() << QByteArray("") << true << false << 0;
    QTest::newRow("null and text") << QByteArray() << QByteArray("a") << true << false << -1;
    QTest::newRow("text and null") << QByteArray("a") << QByteArray() << false << true << 1;
    // Bytes must compare as unsigned: 0xE9 is 233, above 'z' at 122. As a signed char it would be
    // -23 and sort below.
    QTest::newRow("high byte above ascii") << QByteArray("\xe9") << QByteArray("z") << false << false << 1;
}

void TST_HOST_HELPERS::huv_strcmp_compares()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(bool, a_null);
    QFETCH(bool, b_null);
    QFETCH(int, sign);

    const int result = huv_strcmp(a_null ? nullptr : a.constData(), b_null ? nullptr : b.constData());
    // Reduces the result to -1, 0 or 1, since the sign matters here and not the size. A result of
    // -32 gives 0 - 1 = -1.
    QCOMPARE((result > 0) - (result < 0), sign);
}

void TST_HOST_HELPERS::huv_get_is_qt_while_application_exists()
{
    // States the precondition of the next check, so that a missing application object shows up as
    // such.
    QVERIFY(QCoreApplication::instance() != nullptr);
    QVERIFY(huv_get_is_qt());
}

void TST_HOST_HELPERS::jop_bucket_count_data()
{
    QTest::addColumn<quint32>("required");
    QTest::addColumn<quint32>("buckets");

    // Zero is a case of its own: it gives 1, which is no prime. The other rows follow one rule:
    // add half, round up, then take the next prime at or above that.
    QTest::newRow("0") << 0u << 1u;
    QTest::newRow("1") << 1u << 2u;
    QTest::newRow("2: 3 is prime") << 2u << 3u;
    QTest::newRow("3: 4.5 rounds up to 5") << 3u << 5u;
    // 61 * 1.5 = 91.5, rounded up to 92. The first prime from there is 97.
    QTest::newRow("61") << 61u << 97u;
    // 65 * 1.5 = 97.5, which must round up to 98 and so reach 101. Rounding down would stop at the
    // prime 97.
    QTest::newRow("65") << 65u << 101u;
    QTest::newRow("1000") << 1000u << 1511u;
    // 2863311527 * 1.5 = 4294967290.5, rounded up to 4294967291, the largest prime that fits in 32
    // bits.
    QTest::newRow("largest fits") << 2863311527u << 4294967291u;
    // Half as much again does not fit in 32 bits, so the result stays at that largest prime
    // instead of wrapping round to a small number.
    QTest::newRow("beyond 32 bits") << 4294967295u << 4294967291u;
}

void TST_HOST_HELPERS::jop_bucket_count()
{
    QFETCH(quint32, required);
    QFETCH(quint32, buckets);
    QCOMPARE(jop_hash_50_percent_increase_size(required), buckets);
}

void TST_HOST_HELPERS::plix_dialog_is_a_qdialog_with_its_own_meta_object()
{
    PLIX_DIALOG dialog;
    // The name would read "QDialog" if the class had no meta object of its own.
    QCOMPARE(QString::fromLatin1(dialog.metaObject()->className()), QStringLiteral("PLIX_DIALOG"));
    QCOMPARE(PLIX_DIALOG::staticMetaObject.superClass(), &QDialog::staticMetaObject);
    QVERIFY(dialog.qt_metacast("PLIX_DIALOG") == &dialog);
    QVERIFY(qobject_cast<QDialog*>(&dialog) == &dialog);
    QVERIFY(!dialog.isVisible());
}

void TST_HOST_HELPERS::plix_dialog_keeps_qdialog_behaviour()
{
    QWidget parent;
    // The parent owns the dialog and deletes it. The spies are declared after the parent, so they
    // go first when the test ends.
    auto* dialog = new PLIX_DIALOG(&parent);
    QSignalSpy finished(dialog, &QDialog::finished);
    QVERIFY(finished.isValid());
    QSignalSpy accepted(dialog, &QDialog::accepted);
    QVERIFY(accepted.isValid());

    dialog->show();
    QVERIFY(dialog->isVisible());
    dialog->done(QDialog::Accepted);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(accepted.count(), 1);

    // Children come and go as in any QDialog; closing hides the window.
    auto* label = new QLabel(dialog);
    QCOMPARE(label->parentWidget(), dialog);
    // Deleting a child takes it out of the dialog's list of children, so the dialog does not
    // delete it a second time.
    delete label;
    dialog->show();
    QVERIFY(dialog->close());
    QVERIFY(!dialog->isVisible());
    // QDialog turns the closing of a visible dialog into a rejection, which ends in done() and so
    // emits finished a second time.
    QCOMPARE(finished.count(), 2);
}

void TST_HOST_HELPERS::plix_help_topic_is_the_object_name()
{
    HELP_DIALOG dialog;
    // Without an object name the topic is an empty string.
    QCOMPARE(dialog.topic(), std::string());
    dialog.setObjectName(QStringLiteral("VKT_DIALOG_BOX"));
    QCOMPARE(dialog.topic(), std::string("VKT_DIALOG_BOX"));
}

void TST_HOST_HELPERS::plix_pushpin_icon_is_drawn_data()
{
    // The enum travels as an int and is cast back in the test, so it needs no registration as a
    // metatype.
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("file");

    QTest::newRow("pushpin") << int(PLIX_ICON_PUSHPIN) << "pushpin.png";
    QTest::newRow("pinned pushpin") << int(PLIX_ICON_PUSHPIN_PINNED) << "pushpin-pinned.png";
}

void TST_HOST_HELPERS::plix_pushpin_icon_is_drawn()
{
    QFETCH(int, value);
    QFETCH(QString, file);

    const QIcon icon = plix_get_icon(static_cast<PLIX_ICON_ENUM>(value));
    QVERIFY(!icon.isNull());
    // Every size is also drawn at twice its pixels, for a device pixel
    // ratio of 2, rather than stretched from a smaller one.
    for (const int size : {16, 22, 24, 32, 48}) {
        QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
        QVERIFY2(icon.availableSizes().contains(QSize(2 * size, 2 * size)), qPrintable(QString::number(size)));
    }

    // Something is painted, and the corners stay transparent.
    const QImage image = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    // Counts pixels with any opacity at all, so faint edge pixels count too, unlike in the
    // comparison of the two pins below.
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            painted += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    // A 32 by 32 image has 1024 pixels, so a little under a tenth of them must be painted.
    QVERIFY2(painted > 100, qPrintable(QString::number(painted)));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(31, 31)), 0);
    // With the variable set, the icon is also saved for viewing. The outcome of saving is not
    // checked.
    if (qEnvironmentVariableIsSet("VKT_BUILD_DIR")) {
        icon.pixmap(48, 48).save(qEnvironmentVariable("VKT_BUILD_DIR") + QLatin1Char('/') + file);
    }
}

// The pinned pin is told from the loose one by its outline, not its
// colour alone: at every size, a good share of the pixels that one of
// them covers the other leaves empty.
void TST_HOST_HELPERS::plix_pinned_pushpin_differs_at_every_size()
{
    const QIcon loose = plix_get_icon(PLIX_ICON_PUSHPIN);
    const QIcon pinned = plix_get_icon(PLIX_ICON_PUSHPIN_PINNED);
    // 44, 64 and 96 are the doubled forms of 22, 32 and 48, so the drawings for a device pixel
    // ratio of 2 are compared as well.
    for (const int size : {16, 22, 24, 32, 44, 48, 64, 96}) {
        const QImage a = loose.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage b = pinned.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
        // An exact size matters twice: a smaller pixmap would mean that this size is not drawn,
        // and the loops below index pixels up to size - 1.
        QCOMPARE(a.size(), QSize(size, size));
        QCOMPARE(b.size(), QSize(size, size));
        int covered = 0;
        int only_one = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // A pixel counts as covered when more than about half opaque, so that soft edges
                // do not pass for a difference in outline.
                const bool in_a = qAlpha(a.pixel(x, y)) > 0x80;
                const bool in_b = qAlpha(b.pixel(x, y)) > 0x80;
                // `covered` counts the pixels in either pin, `only_one` those in exactly one of
                // them.
                covered += in_a || in_b ? 1 : 0;
                only_one += in_a != in_b ? 1 : 0;
            }
        }
        // More than a third must differ: with 100 pixels covered, 34 differing pass (102 > 100)
        // and 33 fail (99). Two blank icons fail as well, since 0 > 0 is false.
        QVERIFY2(only_one * 3 > covered,
                 qPrintable(QStringLiteral("%1 px: %2 of %3 differ").arg(size).arg(only_one).arg(covered)));
    }

    // Drawn once: every dialog's pin shares the pixmaps, so that the sizes
    // that Qt files in its pixmap cache for them are filed once, not once
    // per dialog made.
    QCOMPARE(plix_get_icon(PLIX_ICON_PUSHPIN).pixmap(16, 16).cacheKey(), loose.pixmap(16, 16).cacheKey());
    // Equal cache keys mean that both icons hand out the same pixmap data, not two equal drawings.
    QCOMPARE(plix_get_icon(PLIX_ICON_PUSHPIN_PINNED).pixmap(16, 16).cacheKey(), pinned.pixmap(16, 16).cacheKey());
}

void TST_HOST_HELPERS::plix_other_icons_are_null()
{
    // Numbers that stand for neither pushpin are cast to the enum on purpose: they must give a
    // null icon, not one of the pins.
    QVERIFY(plix_get_icon(static_cast<PLIX_ICON_ENUM>(0)).isNull());
    QVERIFY(plix_get_icon(static_cast<PLIX_ICON_ENUM>(522)).isNull());
    QVERIFY(plix_get_icon(static_cast<PLIX_ICON_ENUM>(525)).isNull());
}

VKT_TEST_MAIN_NO_INTERP(TST_HOST_HELPERS)

#include "tst_host_helpers.moc"
