// SPDX-License-Identifier: BSD-3-Clause
// Replays every kept input of one fuzz target through the target's own
// entry points: the crashing inputs found so far (fuzz/regressions/<target>)
// and the seed corpus (fuzz/corpus/<target>). A fault shows as a crash or,
// in the sanitizer build, as a sanitizer report.

#include "tests/support/vkt_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

class TST_FUZZ_REPLAY : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void replay_data();
    void replay();
};

void TST_FUZZ_REPLAY::initTestCase()
{
    int argc = 1;
    char name[] = VKT_FUZZ_TARGET;
    char* arguments[] = {name, nullptr};
    char** argv = arguments;
    QCOMPARE(LLVMFuzzerInitialize(&argc, &argv), 0);
}

void TST_FUZZ_REPLAY::replay_data()
{
    QTest::addColumn<QString>("path");
    for (const char* folder : {"regressions", "corpus"}) {
        const QDir dir(QStringLiteral(VKT_SOURCE_DIR "/fuzz/%1/" VKT_FUZZ_TARGET).arg(QLatin1String(folder)));
        for (const QFileInfo& file : dir.entryInfoList(QDir::Files, QDir::Name)) {
            const QByteArray tag = (QLatin1String(folder) + QLatin1Char('/') + file.fileName()).toUtf8();
            QTest::newRow(tag.constData()) << file.absoluteFilePath();
        }
    }
}

void TST_FUZZ_REPLAY::replay()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray input = file.readAll();
    QCOMPARE(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.constData()),
                                    static_cast<std::size_t>(input.size())),
             0);
}

VKT_TEST_MAIN_NO_INTERP(TST_FUZZ_REPLAY)
#include "tst_replay.moc"
