// SPDX-License-Identifier: BSD-3-Clause
// A small host for the loading suite: it starts the way the host
// application does, dlopens libomba_vkt.so, loads and requires the package,
// and then ends in the way that its second argument names:
//
//   exit                         returns from main with everything in place
//   exit-without-interpreter     deletes its interpreter, then returns
//   unload-without-qt            ends its Qt application, then dlcloses the
//                                module and prints what is still registered
//   unload-without-interpreter   takes its interpreter away while Qt runs,
//                                then dlcloses the module
//
// The default internal-error handler is kept: a report ends the process.
//
// Usage: vkt_package_exit_child LIBRARY MODE

#include "host/wexl.h"

#include <QApplication>

#include <dlfcn.h>
#include <tcl.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

int fail(const char* what, const char* detail)
{
    std::fprintf(stderr, "%s: %s\n", what, detail != nullptr ? detail : "");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        return fail("usage", "vkt_package_exit_child LIBRARY MODE");
    }
    const std::string mode = argv[2];

    auto app = std::make_unique<QApplication>(argc, argv);
    std::string error;
    Tcl_Interp* interp = wexl_create_interpreter(&error);
    if (interp == nullptr) {
        return fail("no interpreter", error.c_str());
    }
    void* handle = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        return fail("dlopen", dlerror());
    }
    if (Tcl_EvalEx(interp, "load {} Vkt; package require ::morvane::vkt", -1, TCL_EVAL_GLOBAL) != TCL_OK) {
        return fail("package", Tcl_GetStringResult(interp));
    }
    std::printf("required %s\n", Tcl_GetStringResult(interp));
    std::fflush(stdout);

    if (mode == "exit") {
        return 0;
    }
    if (mode == "exit-without-interpreter") {
        wexl_set_interpreter(nullptr);
        Tcl_DeleteInterp(interp);
        return 0;
    }
    if (mode == "unload-without-qt") {
        app.reset();
        dlclose(handle);
        for (const std::string& package : wexl_get_registered_packages()) {
            std::printf("registered %s\n", package.c_str());
        }
        Tcl_EvalEx(interp, "info commands vkt_open_dialog", -1, TCL_EVAL_GLOBAL);
        std::printf("command %s\n", Tcl_GetStringResult(interp));
        std::fflush(stdout);
        // The commands left behind point into the unloaded module; the
        // process ends without running them or deleting the interpreter.
        std::_Exit(0);
    }
    if (mode == "unload-without-interpreter") {
        wexl_set_interpreter(nullptr);
        dlclose(handle);
        std::printf("unloaded\n");
        return 0;
    }
    return fail("unknown mode", mode.c_str());
}
