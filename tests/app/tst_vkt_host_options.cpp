// SPDX-License-Identifier: BSD-3-Clause
// The program's options: the translation of the build is found.

#include "tests/app/host_fixture.h"

// Looks up the translation file of two languages, covering both outcomes: a path for "fr" and an
// empty string for "xx".
class TST_VKT_HOST_OPTIONS : public VKT_HOST_FIXTURE
{
    Q_OBJECT

private slots:
    void translation_of_the_build_is_found();
};

void TST_VKT_HOST_OPTIONS::translation_of_the_build_is_found()
{
    const QString file = VKT_HOST_OPTIONS::translation_file(QStringLiteral("fr"));
    // Only the end of the path is compared, so the directory before /share may differ from build
    // to build.
    QVERIFY2(file.endsWith(QStringLiteral("/share/" VKT_PACKAGE_NAME "/translations/omba_vkt_fr.qm")),
             qPrintable(file));
    QVERIFY(VKT_HOST_OPTIONS::translation_file(QStringLiteral("xx")).isEmpty());
}

int main(int argc, char** argv)
{
    TST_VKT_HOST_OPTIONS test;
    return vkt_host_test::run(test, argc, argv);
}

#include "tst_vkt_host_options.moc"
