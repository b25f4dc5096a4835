// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// Loading the module into the application, the way the host does: with
// dlopen, so that the module's static registration makes the Tcl package
// "Vkt" known, or, dynamically, through Tcl's own load and the package index
// shipped beside the library. Either way `package require ::morvane::vkt`
// follows, and then the bridge library through which the application calls
// VKT_MANAGER.

#include <QString>

class QObject;
class QWidget;

namespace tinyxml2 {
class XMLElement;
}

class VKT_HOST_MODULE
{
public:
    VKT_HOST_MODULE() = default;
    VKT_HOST_MODULE(const VKT_HOST_MODULE&) = delete;
    VKT_HOST_MODULE& operator=(const VKT_HOST_MODULE&) = delete;

    // The folder that holds libhost_platform.so, where the build and an
    // installation put libomba_vkt.so, the bridge and the Tcl package folder
    // too (each with "_qt6" in its name in the Qt 6 build).
    static QString default_library_folder();

    // Loads the module from `library_folder` into the process and the
    // host's interpreter, ending with `package require ::morvane::vkt`, and
    // loads the bridge. Returns false with the reason in *error. The module
    // stays loaded for the life of the process.
    bool load(const QString& library_folder, bool dynamically, QString* error);

    bool is_loaded() const { return m_manager != nullptr; }

    // How the module was loaded and the version that package require gave,
    // for the console: "libomba_vkt.so loaded with dlopen; ::morvane::vkt 1.0".
    QString description() const { return m_description; }
    // The version of ::morvane::vkt that package require gave; empty before load.
    QString version() const { return m_version; }

    // The manager, for connecting to its run_cmd; null before load.
    QObject* manager() const { return m_manager; }

    // VKT_MANAGER's operations. Internal errors of the module propagate as
    // ZORP_INTERNAL_ERROR_EXCEPTION when the throwing handler is installed.
    void add_dialogs(const QString& subsystem, tinyxml2::XMLElement* element, QWidget* parent) const;
    void show_dialog(const QString& subsystem, const QString& name, bool reset) const;
    // Whether later registrations build each dialog on first use.
    void set_build_on_first_use(bool on) const;

private:
    using MANAGER_FN = QObject* (*)();
    using ADD_DIALOGS_FN = void (*)(const QString&, tinyxml2::XMLElement*, QWidget*);
    using SHOW_DIALOG_FN = void (*)(const QString&, const QString&, bool);
    using SET_BUILD_ON_FIRST_USE_FN = void (*)(bool);

    // Opens the bridge library and looks up its functions, which makes the
    // manager (VKT_MANAGER::get_vkt_manager). False with the reason in *error.
    bool load_bridge(const QString& library_folder, QString* error);

    void* m_module_handle = nullptr;
    void* m_bridge_handle = nullptr;
    ADD_DIALOGS_FN m_add_dialogs = nullptr;
    SHOW_DIALOG_FN m_show_dialog = nullptr;
    SET_BUILD_ON_FIRST_USE_FN m_set_build_on_first_use = nullptr;
    QObject* m_manager = nullptr;
    QString m_description;
    QString m_version;
};
