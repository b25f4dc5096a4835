#include "tests/support/vkt_test_support.h"

#include "host/wexl.h"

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

int run(QObject& test, int argc, char** argv, bool with_interpreter)
{
    QApplication app(argc, argv);
    ZORP_INTERNAL_ERROR::set_handler(&ZORP_INTERNAL_ERROR::throwing_handler);
    if (with_interpreter) {
        std::string error;
        s_interpreter = wexl_create_interpreter(&error);
        if (s_interpreter == nullptr) {
            std::fprintf(stderr, "cannot create the Tcl interpreter: %s\n", error.c_str());
            return 1;
        }
    }
    const int result = QTest::qExec(&test, argc, argv);
    if (s_interpreter != nullptr) {
        wexl_set_interpreter(nullptr);
        Tcl_DeleteInterp(s_interpreter);
        s_interpreter = nullptr;
    }
    return result;
}

}  // namespace vkt_test
