// SPDX-License-Identifier: BSD-3-Clause
// The host's internal-error reporter: the report line, the handlers, and
// that a handler which returns does not let processing go on.

#include "tests/support/vkt_test_support.h"

#include "host/zorp_internal_error.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Child-process modes, chosen with the environment variable below.
const char* const s_child_variable = "HOST_INTERNAL_ERROR_CHILD";

// Filled by recording_handler and compared after report() has thrown. The texts are kept as
// strings of its own, so they can be read once the report object is gone.
struct SEEN
{
    int calls = 0;
    std::string message;
    std::string module;
    std::string file;
    int line = 0;
};
// Shared by each use of recording_handler. A test that counts calls must reset it first, as
// installed_handler_sees_the_report does.
SEEN s_seen;

// Copies the report into s_seen, then leaves by an exception. A handler that came back normally
// would end the process, as the "returning" child shows, and the comparisons after it would not
// run.
void recording_handler(const ZORP_INTERNAL_ERROR_EXCEPTION& report)
{
    ++s_seen.calls;
    s_seen.message = report.message();
    s_seen.module = report.module();
    s_seen.file = report.file();
    s_seen.line = report.line();
    throw report;
}

void returning_handler(const ZORP_INTERNAL_ERROR_EXCEPTION& report)
{
    std::printf("handler returned for: %s\n", report.what());
    // The parent reads stdout through a pipe, where stdio buffers whole blocks. The process ends
    // abnormally right after this handler, which does not flush, so the line would be lost without
    // this call.
    std::fflush(stdout);
}

/*
 * run_child --
 *	The work of a child process: reports an internal error with the
 *	default or a returning handler.
 *
 * Results:
 *	Returns 0 only if the report returned, which it must never do.
 */
int run_child(const char* mode)
{
    // The child is meant to crash. A core limit of zero keeps each test run from leaving a core
    // file behind, and it holds for this process alone.
    const rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    if (std::strcmp(mode, "returning") == 0) {
        ZORP_INTERNAL_ERROR::set_handler(&returning_handler);
    } else {
        // Any mode other than "returning" lands here; null selects the default handler.
        ZORP_INTERNAL_ERROR::set_handler(nullptr);
    }
    // These four values reappear in the output that report_never_returns expects, so change both
    // places together.
    ZORP_INTERNAL_ERROR::report("child check", "VKT", "vkt_child", 42);
    // Reached only if report() came back. The parent would then see an extra line and a normal
    // exit, and fail on either.
    std::printf("report returned\n");
    std::fflush(stdout);
    return 0;
}

}  // namespace

class TST_ZORP_INTERNAL_ERROR : public QObject
{
    Q_OBJECT

private slots:
    void format_data();
    void format();
    void throwing_handler_carries_the_fields();
    void installed_handler_sees_the_report();
    void scoped_handler_restores_the_previous_one();
    void null_restores_the_default_handler();
    void report_never_returns_data();
    void report_never_returns();
};

void TST_ZORP_INTERNAL_ERROR::format_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("expected");

    QTest::newRow("field") << "m_line_edit != nullptr"
                           << "VKT"
                           << "vkt_field" << 123 << "Internal error in VKT (vkt_field:123): m_line_edit != nullptr";
    // With no message the line still ends in the colon and its blank.
    QTest::newRow("empty message") << ""
                                   << "VKT"
                                   << "vkt_manager" << 1 << "Internal error in VKT (vkt_manager:1): ";
    QTest::newRow("utf-8 kept") << QString::fromUtf8("Größe") << "VKT"
                                << "vkt_label" << 9 << QString::fromUtf8("Internal error in VKT (vkt_label:9): Größe");
}

void TST_ZORP_INTERNAL_ERROR::format()
{
    QFETCH(QString, message);
    QFETCH(QString, module);
    QFETCH(QString, file);
    QFETCH(int, line);
    QFETCH(QString, expected);

    // The line is built in two ways, by format() and by the exception's what(), and both must give
    // the same text.
    const std::string text = ZORP_INTERNAL_ERROR::format(message.toStdString(), module.toStdString(),
                                                         file.toStdString(), line);
    QCOMPARE(QString::fromStdString(text), expected);
    const ZORP_INTERNAL_ERROR_EXCEPTION report(message.toStdString(), module.toStdString(), file.toStdString(), line);
    QCOMPARE(QString::fromUtf8(report.what()), expected);
}

void TST_ZORP_INTERNAL_ERROR::throwing_handler_carries_the_fields()
{
    // The suite's main installed the throwing handler.
    const ZORP_INTERNAL_ERROR_EXCEPTION report = vkt_test::catch_internal_error(
        [] { ZORP_INTERNAL_ERROR::report("args != 0", "VKT", "vkt_tcl_args_auto", 311); });
    QCOMPARE(report.message(), std::string("args != 0"));
    QCOMPARE(report.module(), std::string("VKT"));
    QCOMPARE(report.file(), std::string("vkt_tcl_args_auto"));
    QCOMPARE(report.line(), 311);
    QCOMPARE(std::string(report.what()), std::string("Internal error in VKT (vkt_tcl_args_auto:311): args != 0"));
}

void TST_ZORP_INTERNAL_ERROR::installed_handler_sees_the_report()
{
    s_seen = SEEN();
    const ZORP_INTERNAL_ERROR::HANDLER previous = ZORP_INTERNAL_ERROR::set_handler(&recording_handler);
    // Stands before the first check because a failing QVERIFY returns from the function at once.
    // Without the guard recording_handler would stay installed for the tests that follow.
    const auto restore = qScopeGuard([previous] { ZORP_INTERNAL_ERROR::set_handler(previous); });
    QVERIFY(previous == &ZORP_INTERNAL_ERROR::throwing_handler);
    QVERIFY(ZORP_INTERNAL_ERROR::get_handler() == &recording_handler);
    bool thrown = false;
    try {
        ZORP_INTERNAL_ERROR::report("out of memory", "VKT", "vkt_checkbox", 77);
    } catch (const ZORP_INTERNAL_ERROR_EXCEPTION&) {
        thrown = true;
    }
    QVERIFY(thrown);
    QCOMPARE(s_seen.calls, 1);
    QCOMPARE(s_seen.message, std::string("out of memory"));
    QCOMPARE(s_seen.module, std::string("VKT"));
    QCOMPARE(s_seen.file, std::string("vkt_checkbox"));
    QCOMPARE(s_seen.line, 77);
}

void TST_ZORP_INTERNAL_ERROR::scoped_handler_restores_the_previous_one()
{
    const auto restore = qScopeGuard([] { ZORP_INTERNAL_ERROR::set_handler(&ZORP_INTERNAL_ERROR::throwing_handler); });
    ZORP_INTERNAL_ERROR::set_handler(&recording_handler);
    {
        // Made without an argument, the scope installs the throwing handler over
        // recording_handler. The inner scope then proves that each level puts back what it found,
        // not a fixed handler.
        const ZORP_SCOPED_HANDLER scoped;
        QVERIFY(ZORP_INTERNAL_ERROR::get_handler() == &ZORP_INTERNAL_ERROR::throwing_handler);
        {
            const ZORP_SCOPED_HANDLER inner(&recording_handler);
            QVERIFY(ZORP_INTERNAL_ERROR::get_handler() == &recording_handler);
        }
        QVERIFY(ZORP_INTERNAL_ERROR::get_handler() == &ZORP_INTERNAL_ERROR::throwing_handler);
    }
    QVERIFY(ZORP_INTERNAL_ERROR::get_handler() == &recording_handler);
}

void TST_ZORP_INTERNAL_ERROR::null_restores_the_default_handler()
{
    const ZORP_INTERNAL_ERROR::HANDLER previous = ZORP_INTERNAL_ERROR::set_handler(nullptr);
    const ZORP_INTERNAL_ERROR::HANDLER fallback = ZORP_INTERNAL_ERROR::get_handler();
    // Put back before the checks, since there is no guard here and a failing QVERIFY would leave
    // the default handler in place for later tests.
    ZORP_INTERNAL_ERROR::set_handler(previous);
    QVERIFY(fallback != nullptr);
    QVERIFY(fallback != &ZORP_INTERNAL_ERROR::throwing_handler);
}

void TST_ZORP_INTERNAL_ERROR::report_never_returns_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("expected_stdout");

    QTest::newRow("default handler") << "default"
                                     << "";
    QTest::newRow("handler that returns")
        << "returning"
        << "handler returned for: Internal error in VKT (vkt_child:42): child check\n";
}

void TST_ZORP_INTERNAL_ERROR::report_never_returns()
{
    QFETCH(QString, mode);
    QFETCH(QString, expected_stdout);

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set in a copy of the environment, so this process itself does not carry the variable. The
    // rest of the system environment is kept for the child to start with.
    environment.insert(QString::fromLatin1(s_child_variable), mode);
    child.setProcessEnvironment(environment);
    // Starts this same executable again; main() sees the variable and goes to run_child() instead
    // of the tests.
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(30000));

    // On Unix, QProcess gives CrashExit for a process ended by a signal. A child that merely
    // called exit(1) would count as NormalExit and fail here.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()), expected_stdout);
    // Expected in both modes: a returning handler does not replace the line on stderr, and the
    // line must come exactly once.
    QCOMPARE(QString::fromUtf8(child.readAllStandardError()),
             QStringLiteral("Internal error in VKT (vkt_child:42): child check\n"));
}

int main(int argc, char** argv)
{
    // Asked before the suite is set up. A child that ran the tests would start children of its own
    // without end.
    if (const char* mode = std::getenv(s_child_variable)) {
        return run_child(mode);
    }
    TST_ZORP_INTERNAL_ERROR test;
    return vkt_test::run(test, argc, argv, false);
}

#include "tst_zorp_internal_error.moc"
