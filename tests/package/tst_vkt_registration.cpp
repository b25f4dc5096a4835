// SPDX-License-Identifier: BSD-3-Clause
// Registration of the package ::morvane::vkt with the host's command layer
// and with Tcl: the static package made at load, the order of the calls
// against the layer, and the internal errors without an interpreter.

#include "host/wexl.h"
#include "omba/vkt/vkt_package.h"
#include "tests/support/vkt_test_support.h"

#include <QtTest>

#include <tcl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

Tcl_Interp* host()
{
    return vkt_test::interpreter();
}

// Evaluates `script` in `interp`; the result text in *result.
int eval(Tcl_Interp* interp, const char* script, QString* result = nullptr)
{
    const int code = Tcl_EvalEx(interp, script, -1, TCL_EVAL_GLOBAL);
    if (result != nullptr) {
        *result = QString::fromUtf8(Tcl_GetStringResult(interp));
    }
    return code;
}

QString eval_text(Tcl_Interp* interp, const char* script)
{
    QString result;
    eval(interp, script, &result);
    return result;
}

bool has_command(Tcl_Interp* interp)
{
    return eval_text(interp, "info commands vkt_open_dialog") == QLatin1String("vkt_open_dialog");
}

bool layer_has_package()
{
    const std::vector<std::string> packages = wexl_get_registered_packages();
    return std::find(packages.begin(), packages.end(), "::morvane::vkt") != packages.end();
}

QStringList journal_of(const std::vector<std::string>& journal)
{
    QStringList lines;
    for (const std::string& line : journal) {
        lines.append(QString::fromStdString(line));
    }
    return lines;
}

// Records the layer's calls while it lives.
class JOURNAL
{
public:
    JOURNAL() { wexl_set_journal(&m_lines); }
    ~JOURNAL() { wexl_set_journal(nullptr); }
    QStringList lines() const { return journal_of(m_lines); }

private:
    std::vector<std::string> m_lines;
};

const QStringList s_register_calls = {
    "wexl_begin_package_setup ::morvane::vkt",
    "wexl_register_callbacks",
    "wexl_end_package_setup",
    "wexl_get_interpreter",
    "wexl_get_interpreter",
};

const QStringList s_unregister_calls = {
    "wexl_get_interpreter",
    "wexl_begin_package_setup ::morvane::vkt",
    "wexl_unregister_package",
    "wexl_end_package_setup",
};

}  // namespace

class TST_VKT_REGISTRATION : public QObject
{
    Q_OBJECT

private slots:
    void static_package_loads_into_the_host();
    void register_order_of_calls();
    void unregister_order_of_calls();
    void vkt_unload_takes_the_package_away();
    void foreign_interpreter_registers_in_the_host();
    void other_version_provided();
    void register_without_interpreter();
    void init_without_host_interpreter_adopts_tcls();
    void unregister_without_interpreter();
    void cleanup();
};

// Ends every test with the package registered in the host's interpreter.
void TST_VKT_REGISTRATION::cleanup()
{
    if (wexl_get_interpreter() == nullptr) {
        wexl_set_interpreter(host());
    }
    if (!has_command(host()) || eval_text(host(), "package provide ::morvane::vkt") != "1.0") {
        vkt_vkt_register_tcl();
    }
}

// The module registered the static package "Vkt" when the program started;
// Tcl's load from it calls Vkt_Init.
void TST_VKT_REGISTRATION::static_package_loads_into_the_host()
{
    QVERIFY(!layer_has_package());
    QVERIFY(!has_command(host()));
    QVERIFY(eval_text(host(), "info loaded").contains("{} Vkt"));

    QString result;
    QCOMPARE(eval(host(), "load {} Vkt", &result), TCL_OK);
    QCOMPARE(eval(host(), "package require ::morvane::vkt", &result), TCL_OK);
    QCOMPARE(result, QStringLiteral("1.0"));
    QVERIFY(has_command(host()));
    QVERIFY(layer_has_package());
    QCOMPARE(wexl_get_package_commands("::morvane::vkt"), std::vector<std::string>{"vkt_open_dialog"});
    QCOMPARE(eval(host(), "vkt_open_dialog -h", &result), TCL_OK);
    QVERIFY2(result.startsWith("vkt_open_dialog"), qPrintable(result));
}

void TST_VKT_REGISTRATION::register_order_of_calls()
{
    JOURNAL journal;
    QCOMPARE(vkt_vkt_register_tcl(), TCL_OK);  // the same version again
    QCOMPARE(journal.lines(), s_register_calls);
    QVERIFY(has_command(host()));
}

void TST_VKT_REGISTRATION::unregister_order_of_calls()
{
    {
        JOURNAL journal;
        vkt_vkt_unregister_tcl();
        QCOMPARE(journal.lines(), s_unregister_calls);
    }
    QVERIFY(!has_command(host()));
    QVERIFY(!layer_has_package());
    QCOMPARE(eval_text(host(), "package provide ::morvane::vkt"), QString());

    // Registered again, the command is back.
    QCOMPARE(vkt_vkt_register_tcl(), TCL_OK);
    QVERIFY(has_command(host()));
    QCOMPARE(eval_text(host(), "package provide ::morvane::vkt"), QStringLiteral("1.0"));
}

void TST_VKT_REGISTRATION::vkt_unload_takes_the_package_away()
{
    {
        JOURNAL journal;
        QCOMPARE(Vkt_Unload(host(), 0), TCL_OK);
        QCOMPARE(journal.lines(), s_unregister_calls);
    }
    QVERIFY(!has_command(host()));
    QVERIFY(!layer_has_package());

    // Vkt_Init first asks whether the host has an interpreter (one that has
    // none gets the interpreter Tcl initialises the package in), then
    // registers.
    JOURNAL journal;
    QCOMPARE(Vkt_Init(host()), TCL_OK);
    QCOMPARE(journal.lines(), QStringList{"wexl_get_interpreter"} + s_register_calls);
    QVERIFY(has_command(host()));
}

// Whichever interpreter Tcl initialises the package for, the package goes
// into the host's interpreter.
void TST_VKT_REGISTRATION::foreign_interpreter_registers_in_the_host()
{
    vkt_vkt_unregister_tcl();
    QVERIFY(!has_command(host()));

    Tcl_Interp* foreign = Tcl_CreateInterp();
    QString result;
    QCOMPARE(eval(foreign, "load {} Vkt", &result), TCL_OK);
    QVERIFY(has_command(host()));
    QCOMPARE(eval_text(host(), "package provide ::morvane::vkt"), QStringLiteral("1.0"));
    QVERIFY(!has_command(foreign));
    QCOMPARE(eval_text(foreign, "package provide ::morvane::vkt"), QString());

    vkt_vkt_unregister_tcl();
    QCOMPARE(Vkt_Init(foreign), TCL_OK);
    QVERIFY(has_command(host()));
    QVERIFY(!has_command(foreign));
    Tcl_DeleteInterp(foreign);
}

// Another version provided already: Tcl's error comes back from
// vkt_vkt_register_tcl, while Vkt_Init still succeeds.
void TST_VKT_REGISTRATION::other_version_provided()
{
    vkt_vkt_unregister_tcl();
    QCOMPARE(eval(host(), "package provide ::morvane::vkt 2.0"), TCL_OK);

    QCOMPARE(vkt_vkt_register_tcl(), TCL_ERROR);
    QVERIFY2(QString::fromUtf8(Tcl_GetStringResult(host())).contains("conflicting versions"),
             Tcl_GetStringResult(host()));
    QCOMPARE(eval_text(host(), "package provide ::morvane::vkt"), QStringLiteral("2.0"));
    QVERIFY(has_command(host()));  // the layer had the table before Tcl refused

    QCOMPARE(Vkt_Init(host()), TCL_OK);

    QCOMPARE(eval(host(), "package forget ::morvane::vkt"), TCL_OK);
    QCOMPARE(vkt_vkt_register_tcl(), TCL_OK);
    QCOMPARE(eval_text(host(), "package provide ::morvane::vkt"), QStringLiteral("1.0"));
}

// The layer's setup runs before the interpreter is asked for.
void TST_VKT_REGISTRATION::register_without_interpreter()
{
    wexl_set_interpreter(nullptr);
    JOURNAL journal;
    VKT_VERIFY_INTERNAL_ERROR(vkt_vkt_register_tcl(), "A Tcl interpreter must exist before registering ::morvane::vkt!",
                              "vkt_tcl_args_auto");
    QCOMPARE(journal.lines(), s_register_calls.mid(0, 4));
    QVERIFY(layer_has_package());
}

// A process whose host never handed an interpreter to the layer (a plain
// tclsh that loads the package, a host that made its interpreter itself):
// the interpreter Tcl initialises the package in becomes the host's,
// instead of an internal error that would end the process.
void TST_VKT_REGISTRATION::init_without_host_interpreter_adopts_tcls()
{
    Tcl_Interp* const own = Tcl_CreateInterp();
    wexl_set_interpreter(nullptr);
    const auto restore = qScopeGuard([own] {
        wexl_set_interpreter(host());
        Tcl_DeleteInterp(own);
    });
    QCOMPARE(Vkt_Init(own), TCL_OK);
    QCOMPARE(wexl_get_interpreter(), own);
    QVERIFY(has_command(own));
    QCOMPARE(eval_text(own, "package provide ::morvane::vkt"), QStringLiteral("1.0"));
}

// Unregistering asks for the interpreter before anything else.
void TST_VKT_REGISTRATION::unregister_without_interpreter()
{
    wexl_set_interpreter(nullptr);
    JOURNAL journal;
    VKT_VERIFY_INTERNAL_ERROR(vkt_vkt_unregister_tcl(),
                              "A Tcl interpreter must exist before unregistering ::morvane::vkt!", "vkt_tcl_args_auto");
    QCOMPARE(journal.lines(), QStringList{"wexl_get_interpreter"});
    QVERIFY(layer_has_package());
    QVERIFY(has_command(host()));
}

VKT_TEST_MAIN(TST_VKT_REGISTRATION)

#include "tst_vkt_registration.moc"
