// SPDX-License-Identifier: BSD-3-Clause
// The package registry of the host's Tcl command layer: the package in
// setup, the registered packages with their commands, and the commands as
// created in each interpreter, with the dispatch that runs them.

#include "host/wexl_private.h"

#include "host/huv_util.h"
#include "host/zorp_internal_error.h"

#include <QtGlobal>

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

namespace {

// One command of a package as created in one interpreter. It is the Tcl
// client datum of the command; the layer keeps it until the package is
// forgotten, and Tcl's delete callback marks it dead when the command or its
// interpreter goes away first.
struct BINDING
{
    WEXL_CALLBACK* entry = nullptr;
    Tcl_Interp* interp = nullptr;
    Tcl_Command token = nullptr;  // null once the command is gone
};

struct PACKAGE
{
    std::string name;
    std::string version;
    std::string library;
    std::string setup_name;
    std::vector<WEXL_CALLBACK*> entries;  // one per command name
    std::vector<std::unique_ptr<BINDING>> bindings;
};

struct SETUP
{
    bool active = false;
    bool unregistering = false;
    std::string package;
    std::string version;
    std::string library;
    std::string setup_name;
};

struct REGISTRY
{
    SETUP setup;
    std::vector<PACKAGE> packages;  // in order of first registration
};

// Made on first use and never destroyed, so that modules unloaded at process
// exit, after the host layer's own statics, can still unregister.
REGISTRY& registry()
{
    static REGISTRY* s_registry = new REGISTRY;
    return *s_registry;
}

PACKAGE* find_package(const std::string& name)
{
    for (PACKAGE& package : registry().packages) {
        if (package.name == name) {
            return &package;
        }
    }
    return nullptr;
}

// The Tcl procedure of every registered command. Every C++ exception is caught
// here: none may unwind through Tcl's C frames.
int dispatch(ClientData data, Tcl_Interp* interp, int argc, const char** argv)
{
    using wexl_private::set_result;
    WEXL_CALLBACK* const entry = static_cast<BINDING*>(data)->entry;
    const wexl_private::RUNNING_SCOPE running(interp);
    const ZORP_SCOPED_HANDLER handler(&ZORP_INTERNAL_ERROR::throwing_handler);
    try {
        return entry->proc(entry, interp, argc, argv);
    } catch (const ZORP_INTERNAL_ERROR_EXCEPTION& report) {
        Tcl_ResetResult(interp);
        set_result(interp, report.what());
    } catch (const std::exception& error) {
        Tcl_ResetResult(interp);
        set_result(interp, std::string("error in command \"") + huv_text_or_empty(entry->name) + "\": " + error.what());
    } catch (...) {
        Tcl_ResetResult(interp);
        set_result(interp, std::string("error in command \"") + huv_text_or_empty(entry->name) + "\"");
    }
    return TCL_ERROR;
}

// Tcl calls this when a command is deleted, also when its interpreter is.
void command_deleted(ClientData data)
{
    static_cast<BINDING*>(data)->token = nullptr;
}

bool has_live_binding(const PACKAGE& package, const WEXL_CALLBACK* entry, const Tcl_Interp* interp)
{
    for (const auto& binding : package.bindings) {
        if (binding->entry == entry && binding->interp == interp && binding->token != nullptr) {
            return true;
        }
    }
    return false;
}

// Creates the command of `entry` in `interp`, replacing a command of the same
// name there; bindings whose commands have gone are dropped on the way.
void create_command(PACKAGE& package, WEXL_CALLBACK* entry, Tcl_Interp* interp)
{
    auto binding = std::make_unique<BINDING>();
    binding->entry = entry;
    binding->interp = interp;
    binding->token = Tcl_CreateCommand(interp, entry->name, &dispatch, binding.get(), &command_deleted);
    package.bindings.push_back(std::move(binding));
    package.bindings.erase(std::remove_if(package.bindings.begin(), package.bindings.end(),
                                          [](const std::unique_ptr<BINDING>& b) { return b->token == nullptr; }),
                           package.bindings.end());
}

void create_package_commands(PACKAGE& package, Tcl_Interp* interp)
{
    for (WEXL_CALLBACK* entry : package.entries) {
        if (!has_live_binding(package, entry, interp)) {
            create_command(package, entry, interp);
        }
    }
}

// "package forget" drops the "package ifneeded" scripts too; they are put back,
// so that a later "package require" still works. The interpreter's result and
// error state are left as they were.
void forget_provided(Tcl_Interp* interp, const std::string& package)
{
    if (interp == nullptr || Tcl_InterpDeleted(interp) || package.empty()) {
        return;
    }
    static const char* const s_lambda =
        "{p} {set s {}; foreach v [package versions $p] {lappend s $v [package ifneeded $p $v]};"
        " package forget $p; foreach {v c} $s {package ifneeded $p $v $c}}";
    Tcl_InterpState state = Tcl_SaveInterpState(interp, TCL_OK);
    Tcl_Obj* words[3] = {Tcl_NewStringObj("::apply", -1), Tcl_NewStringObj(s_lambda, -1),
                         Tcl_NewStringObj(package.c_str(), -1)};
    for (Tcl_Obj* word : words) {
        Tcl_IncrRefCount(word);
    }
    Tcl_EvalObjv(interp, 3, words, TCL_EVAL_GLOBAL);
    for (Tcl_Obj* word : words) {
        Tcl_DecrRefCount(word);
    }
    Tcl_RestoreInterpState(interp, state);
}

}  // namespace

namespace wexl_private {

void create_registered_commands(Tcl_Interp* interp)
{
    for (PACKAGE& package : registry().packages) {
        create_package_commands(package, interp);
    }
}

}  // namespace wexl_private

void wexl_begin_package_setup(const char* package, const char* version, const char* library, const char* setup_name,
                              bool unregistering)
{
    wexl_private::note("wexl_begin_package_setup", huv_text_or_empty(package));
    SETUP& setup = registry().setup;
    if (setup.active) {
        qWarning("wexl_begin_package_setup: the setup of \"%s\" was not ended", setup.package.c_str());
    }
    setup.active = true;
    setup.unregistering = unregistering;
    setup.package = huv_text_or_empty(package);
    setup.version = huv_text_or_empty(version);
    setup.library = huv_text_or_empty(library);
    setup.setup_name = huv_text_or_empty(setup_name);
}

void wexl_end_package_setup()
{
    wexl_private::note("wexl_end_package_setup");
    registry().setup = SETUP();
}

void wexl_register_callbacks(WEXL_CALLBACK* table)
{
    wexl_private::note("wexl_register_callbacks");
    const SETUP& setup = registry().setup;
    if (!setup.active || setup.unregistering) {
        qWarning("wexl_register_callbacks: no package is being registered");
        return;
    }
    if (table == nullptr) {
        qWarning("wexl_register_callbacks: no table");
        return;
    }
    PACKAGE* package = find_package(setup.package);
    if (package == nullptr) {
        registry().packages.push_back(PACKAGE());
        package = &registry().packages.back();
        package->name = setup.package;
    }
    package->version = setup.version;
    package->library = setup.library;
    package->setup_name = setup.setup_name;

    for (WEXL_CALLBACK* entry = table; entry->proc != nullptr; ++entry) {
        if (entry->name == nullptr || entry->name[0] == '\0') {
            qWarning("wexl_register_callbacks: a command of \"%s\" has no name", package->name.c_str());
            continue;
        }
        auto same_name = std::find_if(
            package->entries.begin(), package->entries.end(),
            [entry](const WEXL_CALLBACK* e) { return huv_strcmp(e->name, entry->name) == 0; });
        if (same_name != package->entries.end()) {
            *same_name = entry;
        } else {
            package->entries.push_back(entry);
        }
        if (Tcl_Interp* interp = wexl_private::host_interpreter()) {
            create_command(*package, entry, interp);
        }
    }
}

void wexl_unregister_package(Tcl_Interp* interp)
{
    wexl_private::note("wexl_unregister_package");
    const SETUP setup = registry().setup;
    if (!setup.active || !setup.unregistering) {
        qWarning("wexl_unregister_package: no package is being unregistered");
        return;
    }
    std::vector<PACKAGE>& packages = registry().packages;
    const auto found = std::find_if(packages.begin(), packages.end(),
                                    [&setup](const PACKAGE& p) { return p.name == setup.package; });
    if (found != packages.end()) {
        // Move the package out first: deleting a command may run Tcl code
        // (delete traces) that calls back into the layer.
        PACKAGE package = std::move(*found);
        packages.erase(found);
        for (const auto& binding : package.bindings) {
            if (binding->token != nullptr) {
                Tcl_DeleteCommandFromToken(binding->interp, binding->token);
            }
        }
    }
    forget_provided(interp, setup.package);
}

std::vector<std::string> wexl_get_registered_packages()
{
    std::vector<std::string> names;
    for (const PACKAGE& package : registry().packages) {
        names.push_back(package.name);
    }
    return names;
}

std::vector<std::string> wexl_get_package_commands(const char* package)
{
    std::vector<std::string> names;
    if (const PACKAGE* found = find_package(huv_text_or_empty(package))) {
        for (const WEXL_CALLBACK* entry : found->entries) {
            names.push_back(entry->name);
        }
    }
    return names;
}
