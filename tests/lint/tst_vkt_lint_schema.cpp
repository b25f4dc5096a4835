// SPDX-License-Identifier: BSD-3-Clause
// The schema as xmllint reads it: the examples and every case that a schema
// can judge validate or fail as the case says.

#include "tests/lint/lint_cases.h"
#include "tests/support/vkt_test_support.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Feeds each XML text to the external xmllint program and compares its verdict with the expected
// one. The data method yields one row per text, and the test method runs once per row, writing the
// text to a file in a shared temporary directory and validating that file against the schema. The
// setup must come first, since it finds the program and can skip the whole run.
class TST_VKT_LINT_SCHEMA : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void schema_data();
    void schema();

private:
    QString m_xmllint;
    QTemporaryDir m_dir;
};

void TST_VKT_LINT_SCHEMA::initTestCase()
{
    m_xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (m_xmllint.isEmpty()) {
        QSKIP("xmllint is not installed (Debian: libxml2-utils); the schema is not checked");
    }
    QVERIFY(m_dir.isValid());
}

void TST_VKT_LINT_SCHEMA::schema_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");

    QFile examples(QStringLiteral(VKT_SOURCE_DIR "/examples/tasks.xml"));
    QVERIFY(examples.open(QIODevice::ReadOnly));
    QTest::newRow("examples/tasks.xml") << examples.readAll() << true;
    for (const vkt_lint_test::CASE& c : vkt_lint_test::cases()) {
        // A case marked NOT_APPLICABLE gets no row, as the schema has no verdict on it.
        if (c.schema != vkt_lint_test::NOT_APPLICABLE) {
            QTest::newRow(c.name) << QByteArray(c.text) << (c.schema == vkt_lint_test::VALID);
        }
    }
}

void TST_VKT_LINT_SCHEMA::schema()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    const QString path = m_dir.filePath(QStringLiteral("case.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    // Closing flushes the buffered text, so that xmllint reads the whole file.
    file.close();

    QProcess xmllint;
    xmllint.start(m_xmllint,
                  {QStringLiteral("--noout"), QStringLiteral("--schema"), QStringLiteral(VKT_LINT_SCHEMA), path});
    QVERIFY(xmllint.waitForFinished(30000));
    const QByteArray said = xmllint.readAllStandardError();
    // Only a normal exit with code 0 counts as valid: code 3 on a row with valid false compares
    // false with false and passes.
    QVERIFY2((xmllint.exitStatus() == QProcess::NormalExit && xmllint.exitCode() == 0) == valid, said.constData());
}

VKT_TEST_MAIN_NO_INTERP(TST_VKT_LINT_SCHEMA)

#include "tst_vkt_lint_schema.moc"
