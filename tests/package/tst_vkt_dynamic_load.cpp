// SPDX-License-Identifier: BSD-3-Clause
// The module loaded by Tcl's own load while the host says that it loads its
// packages dynamically: the module registers no static package then (Tcl
// holds its library lock while it opens the file, so doing so would hang),
// and Vkt_Init provides the package. Built twice: VKT_LOAD_BY_REQUIRE
// loads through the shipped pkgIndex.tcl with package require, otherwise
// with load PATH Vkt. This program does not link the module.

#include "host/keft_initializer.h"
#include "host/wexl.h"
#include "tests/support/vkt_test_support.h"

#include <QFileInfo>
#include <QtTest>

#include <tcl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const QString s_library_dir = QStringLiteral(VKT_LIBRARY_DIR);
// The file that the index loads: the one named by the library's SONAME.
const QString s_library = QFileInfo(s_library_dir).canonicalFilePath() + QStringLiteral("/" VKT_MODULE_SONAME_FILE);

QString eval_text(const QString& script, int* code = nullptr)
{
    const QByteArray utf8 = script.toUtf8();
    const int result = Tcl_EvalEx(vkt_test::interpreter(), utf8.constData(), -1, TCL_EVAL_GLOBAL);
    if (code != nullptr) {
        *code = result;
    }
    return QString::fromUtf8(Tcl_GetStringResult(vkt_test::interpreter()));
}

// A Tcl word holding `text`.
QString braced(const QString& text)
{
    return "{" + text + "}";
}

}  // namespace

class TST_VKT_DYNAMIC_LOAD : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tcl_loads_the_module();
    void tcl_unloads_the_module();
};

void TST_VKT_DYNAMIC_LOAD::initTestCase()
{
    QVERIFY(!s_library.isEmpty());
    wexl_set_dynamically_loading(true);
    QCOMPARE(KEFT_INITIALIZER::live_count("VKT"), 0);
}

void TST_VKT_DYNAMIC_LOAD::tcl_loads_the_module()
{
    std::vector<std::string> journal;
    wexl_set_journal(&journal);
    int code = TCL_ERROR;
#ifdef VKT_LOAD_BY_REQUIRE
    eval_text("lappend auto_path " + braced(s_library_dir), &code);
    QCOMPARE(code, TCL_OK);
    const QString version = eval_text("package require ::morvane::vkt", &code);
#else
    const QString loaded = eval_text("load " + braced(s_library) + " Vkt", &code);
    QVERIFY2(code == TCL_OK, qPrintable(loaded));
    const QString version = eval_text("package require ::morvane::vkt", &code);
#endif
    wexl_set_journal(nullptr);
    QVERIFY2(code == TCL_OK, qPrintable(version));
    QCOMPARE(version, QStringLiteral("1.0"));

    QVERIFY(KEFT_INITIALIZER::live_count("VKT") > 0);
    QCOMPARE(std::count(journal.begin(), journal.end(), "wexl_is_dynamically_loading"), 1L);
    QVERIFY(std::find(journal.begin(), journal.end(), "wexl_register_callbacks") != journal.end());

    // Tcl loaded the file itself; no static package was registered.
    const QString info = eval_text("info loaded");
    QVERIFY2(info.contains(braced(s_library) + " Vkt") || info.contains(s_library + " Vkt"), qPrintable(info));
    QVERIFY2(!info.contains("{} Vkt"), qPrintable(info));

    QCOMPARE(eval_text("info commands vkt_open_dialog"), QStringLiteral("vkt_open_dialog"));
    const QString usage = eval_text("vkt_open_dialog -h", &code);
    QCOMPARE(code, TCL_OK);
    QVERIFY2(usage.startsWith("vkt_open_dialog"), qPrintable(usage));
}

// Tcl's unload calls Vkt_Unload and closes the file; the module's statics go.
void TST_VKT_DYNAMIC_LOAD::tcl_unloads_the_module()
{
    int code = TCL_ERROR;
    const QString result = eval_text("unload " + braced(s_library), &code);
    QVERIFY2(code == TCL_OK, qPrintable(result));
    QCOMPARE(eval_text("info commands vkt_open_dialog"), QString());
    QCOMPARE(eval_text("package provide ::morvane::vkt"), QString());
    const std::vector<std::string> packages = wexl_get_registered_packages();
    QVERIFY(std::find(packages.begin(), packages.end(), "::morvane::vkt") == packages.end());
    QCOMPARE(KEFT_INITIALIZER::live_count("VKT"), 0);
}

VKT_TEST_MAIN(TST_VKT_DYNAMIC_LOAD)

#include "tst_vkt_dynamic_load.moc"
