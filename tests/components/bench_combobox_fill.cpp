// Measures filling a combo box with one addItems call against inserting
// the items one by one at the end, as a refill does after clearing. Not a
// test: run it by hand; it asserts nothing about time.

#include <QApplication>
#include <QComboBox>
#include <QStringList>
#include <QtTest>

class BENCH_COMBOBOX_FILL : public QObject
{
    Q_OBJECT

private slots:
    void fill_data()
    {
        QTest::addColumn<bool>("one_call");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("shown");

        for (int count : {3, 10, 100, 1000, 10000}) {
            for (bool shown : {false, true}) {
                QTest::addRow("insertItem, %d items%s", count, shown ? ", shown" : "") << false << count << shown;
                QTest::addRow("addItems, %d items%s", count, shown ? ", shown" : "") << true << count << shown;
            }
        }
    }

    void fill()
    {
        QFETCH(bool, one_call);
        QFETCH(int, count);
        QFETCH(bool, shown);

        QStringList items;
        for (int i = 0; i < count; ++i) {
            items << QStringLiteral("item %1").arg(i);
        }
        QComboBox box;
        int changes = 0;
        connect(&box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [&changes]() { ++changes; });
        if (shown) {
            box.show();
        }
        QBENCHMARK {
            box.clear();
            if (one_call) {
                box.addItems(items);
            } else {
                for (const QString& item : items) {
                    box.insertItem(box.count(), item);
                }
            }
        }
        QVERIFY(changes > 0);
    }
};

QTEST_MAIN(BENCH_COMBOBOX_FILL)

#include "bench_combobox_fill.moc"
