// SPDX-License-Identifier: BSD-3-Clause
// The package in a plain tclsh8.6, which knows nothing of the host layer and
// has no Qt application: `package require ::morvane::vkt` through the
// shipped pkgIndex.tcl must load it (never hang on Tcl's library lock), the
// command must answer, and nothing it does may abort the process. Each row
// runs a child tclsh with a timeout.

#include "tests/support/vkt_test_support.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

namespace {

const QString s_package_dir = QStringLiteral(VKT_LIBRARY_DIR "/" VKT_PACKAGE_NAME);

// The lines that the child printed, and its exit code; -1 when it did not
// finish within the time (a hang).
struct CHILD_RUN
{
    QStringList lines;
    int exit_code = -1;
    QString errors;
};

CHILD_RUN run_tclsh(const QString& script, const QProcessEnvironment& environment)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral("tclsh8.6"), QStringList());
    CHILD_RUN run;
    if (!child.waitForStarted(10000)) {
        run.errors = child.errorString();
        return run;
    }
    child.write(script.toUtf8());
    child.closeWriteChannel();
    if (!child.waitForFinished(20000)) {
        child.kill();
        child.waitForFinished();
        return run;
    }
    run.exit_code = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -2;
    run.lines = QString::fromUtf8(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    run.errors = QString::fromUtf8(child.readAllStandardError());
    return run;
}

QProcessEnvironment child_environment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
#ifdef VKT_ASAN_RUNTIME
    // tclsh is not instrumented: the sanitizer's runtime must come first.
    // Tcl's own allocations at exit are not this suite's concern.
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VKT_ASAN_RUNTIME));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
#endif
    return environment;
}

}  // namespace

class TST_VKT_TCLSH_PACKAGE : public QObject
{
    Q_OBJECT

private slots:
    void require_in_plain_tclsh_data();
    void require_in_plain_tclsh();
};

void TST_VKT_TCLSH_PACKAGE::require_in_plain_tclsh_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("expected");

    const QString require =
        QStringLiteral("lappend auto_path {%1}\nputs [package require ::morvane::vkt]\n").arg(s_package_dir);

    QTest::newRow("require provides the command") << require + "puts [info commands vkt_open_dialog]\n"
                                                  << QStringList{"1.0", "vkt_open_dialog"};
    QTest::newRow("help answers") << require
                                         + "puts [catch {vkt_open_dialog -help} m]\nputs [lindex [split $m \\n] 1]\n"
                                  << QStringList{"1.0", "0", "Usage: vkt_open_dialog ?-option value ...?"};
    QTest::newRow("open without a Qt application is a Tcl error")
        << require + "puts [catch {vkt_open_dialog -subsystem data -name export} m]\nputs $m\n"
        << QStringList{"1.0", "1",
                       "cannot open dialog \"export\" of subsystem \"data\": this process has no Qt application"};
    QTest::newRow("open with presets likewise")
        << require + "puts [catch {vkt_open_dialog -subsystem s -name n -params {a=1}} m]\nputs $m\n"
        << QStringList{"1.0", "1", "cannot open dialog \"n\" of subsystem \"s\": this process has no Qt application"};
    QTest::newRow("bad words still get the layer's message")
        << require + "puts [catch {vkt_open_dialog -nosuch x} m]\nputs [string match {bad option \"-nosuch\"*} $m]\n"
        << QStringList{"1.0", "1", "1"};
    QTest::newRow("the index leaves the environment as it was")
        << require + "puts [info exists env(WEXL_DYNAMIC_LOAD)]\n"
        << QStringList{"1.0", "0"};
    QTest::newRow("require twice") << require + "puts [package require ::morvane::vkt]\n" << QStringList{"1.0", "1.0"};
}

void TST_VKT_TCLSH_PACKAGE::require_in_plain_tclsh()
{
    QFETCH(QString, script);
    QFETCH(QStringList, expected);

    const CHILD_RUN run = run_tclsh(script + "exit 0\n", child_environment());
    QVERIFY2(run.exit_code != -1, "tclsh did not finish within 20 s (a hang)");
    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.lines, expected);
}

VKT_TEST_MAIN_NO_INTERP(TST_VKT_TCLSH_PACKAGE)
#include "tst_vkt_tclsh_package.moc"
