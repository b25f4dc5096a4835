// SPDX-License-Identifier: BSD-3-Clause
#include "tests/support/vkt_test_support.h"

#include "tests/support/vkt_host_setup.h"

#include <QFile>

#include <dlfcn.h>
#include <tcl.h>

#include <cstdio>

namespace vkt_test {

namespace {
Tcl_Interp* s_interpreter = nullptr;
}

Tcl_Interp* interpreter()
{
    return s_interpreter;
}

QString evaluate(const QString& script)
{
    const QByteArray utf8 = script.toUtf8();
    const int code = Tcl_EvalEx(s_interpreter, utf8.constData(), utf8.size(), TCL_EVAL_GLOBAL);
    const QString result = QString::fromUtf8(Tcl_GetStringResult(s_interpreter));
    return code == TCL_OK ? result : QStringLiteral("error: ") + result;
}

bool is_library_mapped(const QString& path)
{
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) {
        return false;
    }
    // The probe took a reference of its own; give it back.
    dlclose(handle);
    return true;
}

/*
 * run --
 *	The test suites' main: runs `test` in a QApplication with the host set
 *	up as the host application sets it up.
 *
 * Results:
 *	QTest's result, or 1 when the interpreter cannot be made.
 *
 * Side effects:
 *	Installs the throwing internal-error handler; with `with_interpreter`
 *	makes the host's interpreter for the run and deletes it afterwards.
 */
int run(QObject& test, int argc, char** argv, bool with_interpreter)
{
    QApplication app(argc, argv);
    if (with_interpreter) {
        std::string error;
        s_interpreter = vkt_host_setup::set_up(&error);
        if (s_interpreter == nullptr) {
            std::fprintf(stderr, "cannot create the Tcl interpreter: %s\n", error.c_str());
            return 1;
        }
    } else {
        vkt_host_setup::install_handler();
    }
    const int result = QTest::qExec(&test, argc, argv);
    vkt_host_setup::take_down(s_interpreter);
    s_interpreter = nullptr;
    return result;
}

}  // namespace vkt_test
