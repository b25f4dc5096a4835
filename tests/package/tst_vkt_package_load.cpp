// SPDX-License-Identifier: BSD-3-Clause
// The shipped libomba_vkt.so loaded the way the host loads it: dlopen, then
// a script loads the static package "Vkt" and requires ::morvane::vkt; at
// dlclose the module takes the package away and leaves nothing behind.
// This program does not link the module.

#include "host/keft_initializer.h"
#include "host/wexl.h"
#include "tests/support/vkt_test_support.h"

#include <QProcess>
#include <QtTest>

#include <dlfcn.h>
#include <tcl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const QString s_library = QStringLiteral(VKT_LIBRARY_DIR "/libomba_vkt" VKT_NAME_SUFFIX ".so");
const QString s_child = QStringLiteral(VKT_BINARY_DIR "/bin/vkt_package_exit_child");

QString eval_text(const char* script, int* code = nullptr)
{
    const int result = Tcl_EvalEx(vkt_test::interpreter(), script, -1, TCL_EVAL_GLOBAL);
    if (code != nullptr) {
        *code = result;
    }
    return QString::fromUtf8(Tcl_GetStringResult(vkt_test::interpreter()));
}

bool layer_has_package()
{
    const std::vector<std::string> packages = wexl_get_registered_packages();
    return std::find(packages.begin(), packages.end(), "::morvane::vkt") != packages.end();
}

}  // namespace

class TST_VKT_PACKAGE_LOAD : public QObject
{
    Q_OBJECT

private slots:
    void dlopen_registers_static_package();
    void script_loads_and_requires_package();
    void dlclose_unregisters_and_unloads();
    void child_process_data();
    void child_process();

private:
    void* m_handle = nullptr;
};

void TST_VKT_PACKAGE_LOAD::dlopen_registers_static_package()
{
    QCOMPARE(KEFT_INITIALIZER::live_count("VKT"), 0);
    QVERIFY(!eval_text("info loaded").contains("Vkt"));

    std::vector<std::string> journal;
    wexl_set_journal(&journal);
    m_handle = dlopen(s_library.toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
    wexl_set_journal(nullptr);
    QVERIFY2(m_handle != nullptr, dlerror());

    QVERIFY(KEFT_INITIALIZER::live_count("VKT") > 0);
    QCOMPARE(std::count(journal.begin(), journal.end(), "wexl_is_dynamically_loading"), 1L);
    QVERIFY(eval_text("info loaded").contains("{} Vkt"));
    for (const char* name : {"Vkt_Init", "Vkt_Unload", "vkt_vkt_register_tcl", "vkt_vkt_unregister_tcl"}) {
        QVERIFY2(dlsym(m_handle, name) != nullptr, name);
    }
    // Loading registers nothing with the layer yet.
    QVERIFY(!layer_has_package());
}

void TST_VKT_PACKAGE_LOAD::script_loads_and_requires_package()
{
    QVERIFY(m_handle != nullptr);
    int code = TCL_ERROR;
    eval_text("load {} Vkt", &code);
    QCOMPARE(code, TCL_OK);
    QCOMPARE(eval_text("package require ::morvane::vkt", &code), QStringLiteral("1.0"));
    QCOMPARE(code, TCL_OK);
    QCOMPARE(eval_text("info commands vkt_open_dialog"), QStringLiteral("vkt_open_dialog"));
    QVERIFY(layer_has_package());

    // The command answers through the layer (help does not make the manager).
    const QString usage = eval_text("vkt_open_dialog -help", &code);
    QCOMPARE(code, TCL_OK);
    QVERIFY2(usage.startsWith("vkt_open_dialog"), qPrintable(usage));
    QCOMPARE(eval_text("catch {vkt_open_dialog -bogus 1} message; set message"),
             QStringLiteral("bad option \"-bogus\": must be -h, -help, -long_help, -name, -params, or -subsystem"));
}

// With the Qt application running, unloading the module takes the package
// away from the host's interpreter; its destructors all run.
void TST_VKT_PACKAGE_LOAD::dlclose_unregisters_and_unloads()
{
    QVERIFY(m_handle != nullptr);
    std::vector<std::string> journal;
    wexl_set_journal(&journal);
    QCOMPARE(dlclose(m_handle), 0);
    wexl_set_journal(nullptr);
    m_handle = nullptr;

    const std::vector<std::string> expected = {"wexl_get_interpreter", "wexl_begin_package_setup ::morvane::vkt",
                                               "wexl_unregister_package", "wexl_end_package_setup"};
    QCOMPARE(journal, expected);
    QCOMPARE(eval_text("info commands vkt_open_dialog"), QString());
    QCOMPARE(eval_text("package provide ::morvane::vkt"), QString());
    QVERIFY(!layer_has_package());

    QCOMPARE(KEFT_INITIALIZER::live_count("VKT"), 0);
    QVERIFY2(dlopen(s_library.toUtf8().constData(), RTLD_NOW | RTLD_NOLOAD) == nullptr,
             "libomba_vkt.so is still mapped after dlclose");
}

void TST_VKT_PACKAGE_LOAD::child_process_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("crashes");
    QTest::addColumn<QString>("stdout_text");
    QTest::addColumn<QString>("stderr_text");  // must appear when the child crashes

    // An ordinary exit: the Qt application has gone before the module's
    // statics, so the module leaves the package alone.
    QTest::newRow("ordinary exit") << "exit" << false << "required 1.0\n"
                                   << "";
    QTest::newRow("ordinary exit, interpreter deleted") << "exit-without-interpreter" << false << "required 1.0\n"
                                                        << "";
    // Unloaded after the Qt application has gone: the package stays.
    QTest::newRow("unloaded without Qt") << "unload-without-qt" << false
                                         << "required 1.0\nregistered ::morvane::vkt\ncommand vkt_open_dialog\n"
                                         << "";
    // Unloaded while Qt runs but with no interpreter: the internal error.
    QTest::newRow("unloaded without interpreter") << "unload-without-interpreter" << true << "required 1.0\n"
                                                  << "Internal error in VKT (vkt_tcl_args_auto:";
}

void TST_VKT_PACKAGE_LOAD::child_process()
{
    QFETCH(QString, mode);
    QFETCH(bool, crashes);
    QFETCH(QString, stdout_text);
    QFETCH(QString, stderr_text);

    QProcess child;
    child.start(s_child, {s_library, mode});
    QVERIFY2(child.waitForFinished(60000), "the child did not end");
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    const QString err = QString::fromUtf8(child.readAllStandardError());
    QCOMPARE(out, stdout_text);
    if (crashes) {
        QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
        QVERIFY2(err.contains(stderr_text), qPrintable(err));
        QVERIFY2(err.contains("A Tcl interpreter must exist before unregistering ::morvane::vkt!"), qPrintable(err));
    } else {
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY2(!err.contains("Internal error"), qPrintable(err));
    }
}

VKT_TEST_MAIN(TST_VKT_PACKAGE_LOAD)

#include "tst_vkt_package_load.moc"
