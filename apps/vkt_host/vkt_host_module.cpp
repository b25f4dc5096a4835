// SPDX-License-Identifier: BSD-3-Clause
#include "apps/vkt_host/vkt_host_module.h"

#include <QCoreApplication>

#include "apps/vkt_host/vkt_host_tcl.h"

#include "host/dask_drl.h"
#include "host/wexl.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

#include <string>

namespace {

// This build's file names (libomba_vkt.so, or libomba_vkt_qt6.so built
// with Qt 6) and its Tcl package folder beside them.
const char* const s_module_file = VKT_HOST_MODULE_FILE;
const char* const s_bridge_file = VKT_HOST_BRIDGE_FILE;
const char* const s_package_folder = VKT_HOST_PACKAGE_NAME;
// The installed index's folder, from the installed library folder.
const char* const s_installed_index_folder = VKT_HOST_INDEX_FOLDER;

// The text of dlerror(), or a fallback when the loader gave none.
QString loader_error()
{
    const char* text = dlerror();
    return QString::fromLocal8Bit(text != nullptr ? text : "unknown loader error");
}

// Runs `command` quietly in the host's interpreter. Returns whether it
// succeeded; *result holds its result, or its error message when it failed.
bool run_quietly(const QString& command, QString* result)
{
    std::string text;
    const int code = wexl_post(command.toUtf8().constData(), true, &text);
    *result = QString::fromUtf8(text.c_str());
    return code == TCL_OK;
}

}  // namespace

QString VKT_HOST_MODULE::default_library_folder()
{
    return QString::fromStdString(dask_drl_get_host_folder());
}

// Without `dynamically` the application opens the library itself: its static
// registration runs and makes the Tcl package "Vkt" known, and `load {} Vkt`
// initialises it in the host's interpreter. With `dynamically` the host layer
// is told so first (the module then registers nothing while it is opened),
// this build's pkgIndex.tcl is read and Tcl's own load opens the library
// through it.
bool VKT_HOST_MODULE::load(const QString& library_folder, bool dynamically, QString* error)
{
    const QString module_path = QDir(library_folder).absoluteFilePath(QString::fromLatin1(s_module_file));
    const QByteArray native_path = QFile::encodeName(module_path);
    QString result;

    wexl_set_dynamically_loading(dynamically);
    if (!dynamically) {
        m_module_handle = dlopen(native_path.constData(), RTLD_NOW | RTLD_LOCAL);
        if (m_module_handle == nullptr) {
            *error = QStringLiteral("cannot load %1: %2").arg(module_path, loader_error());
            return false;
        }
        if (!run_quietly(QStringLiteral("load {} Vkt"), &result)) {
            *error = QStringLiteral("cannot initialise the static package Vkt: %1").arg(result);
            return false;
        }
    } else {
        // This build's own index, read here, not found on auto_path: the
        // other Qt major's index, installed beside it, provides the same
        // package from a library that this process cannot load, and another
        // copy of this major (a build folder, an install) would do as well.
        // In the build the index lies in the package's folder beside the
        // library; installed, in its folder for Tcl packages.
        QDir index_folder(QDir(library_folder).absoluteFilePath(QString::fromLatin1(s_package_folder)));
        if (!index_folder.exists(QStringLiteral("pkgIndex.tcl"))) {
            index_folder.setPath(QDir(library_folder).absoluteFilePath(QString::fromLatin1(s_installed_index_folder)));
        }
        const QString read_index = QStringLiteral("apply {{dir} {source [file join $dir pkgIndex.tcl]}} %1")
                                       .arg(VKT_HOST_TCL::quote(QDir::cleanPath(index_folder.absolutePath())));
        if (!run_quietly(read_index, &result)) {
            *error = QStringLiteral("cannot read the package index: %1").arg(result);
            return false;
        }
    }

    if (!run_quietly(QStringLiteral("package require ::morvane::vkt"), &result)) {
        *error = QStringLiteral("package require ::morvane::vkt: %1").arg(result);
        return false;
    }
    const QString version = result;

    if (dynamically) {
        // Tcl's load has opened the library; take a handle on that copy
        // without loading another.
        m_module_handle = dlopen(native_path.constData(), RTLD_NOW | RTLD_NOLOAD);
        if (m_module_handle == nullptr) {
            *error = QStringLiteral("Tcl's load did not load %1").arg(module_path);
            return false;
        }
    }

    if (!load_bridge(library_folder, error)) {
        return false;
    }
    m_description = QCoreApplication::translate("VKT_HOST_MODULE", "%1 loaded %2; ::morvane::vkt %3")
                        .arg(module_path,
                             dynamically ? QCoreApplication::translate("VKT_HOST_MODULE", "by Tcl's load")
                                         : QCoreApplication::translate("VKT_HOST_MODULE", "with dlopen"),
                             version);
    m_version = version;
    return true;
}

// The bridge's dependency on libomba_vkt.so is met by the copy already loaded.
bool VKT_HOST_MODULE::load_bridge(const QString& library_folder, QString* error)
{
    // Installed, the bridge lies in the package's private folder below the
    // library folder; in the build, beside the module.
    QString bridge_path = QDir(library_folder)
                              .absoluteFilePath(QStringLiteral("%1/%2").arg(QString::fromLatin1(s_package_folder),
                                                                            QString::fromLatin1(s_bridge_file)));
    if (!QFileInfo::exists(bridge_path)) {
        bridge_path = QDir(library_folder).absoluteFilePath(QString::fromLatin1(s_bridge_file));
    }
    m_bridge_handle = dlopen(QFile::encodeName(bridge_path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (m_bridge_handle == nullptr) {
        *error = QStringLiteral("cannot load %1: %2").arg(bridge_path, loader_error());
        return false;
    }
    const auto manager = reinterpret_cast<MANAGER_FN>(dlsym(m_bridge_handle, "vkt_host_bridge_manager"));
    m_add_dialogs = reinterpret_cast<ADD_DIALOGS_FN>(dlsym(m_bridge_handle, "vkt_host_bridge_add_dialogs"));
    m_show_dialog = reinterpret_cast<SHOW_DIALOG_FN>(dlsym(m_bridge_handle, "vkt_host_bridge_show_dialog"));
    m_set_build_on_first_use = reinterpret_cast<SET_BUILD_ON_FIRST_USE_FN>(
        dlsym(m_bridge_handle, "vkt_host_bridge_set_build_on_first_use"));
    if (manager == nullptr || m_add_dialogs == nullptr || m_show_dialog == nullptr
        || m_set_build_on_first_use == nullptr) {
        *error = QStringLiteral("%1 lacks a function: %2").arg(bridge_path, loader_error());
        return false;
    }
    m_manager = manager();
    if (m_manager == nullptr) {
        *error = QStringLiteral("%1 gave no manager").arg(bridge_path);
        return false;
    }
    return true;
}

void VKT_HOST_MODULE::add_dialogs(const QString& subsystem, tinyxml2::XMLElement* element, QWidget* parent) const
{
    if (m_add_dialogs != nullptr) {
        m_add_dialogs(subsystem, element, parent);
    }
}

void VKT_HOST_MODULE::show_dialog(const QString& subsystem, const QString& name, bool reset) const
{
    if (m_show_dialog != nullptr) {
        m_show_dialog(subsystem, name, reset);
    }
}

void VKT_HOST_MODULE::set_build_on_first_use(bool on) const
{
    if (m_set_build_on_first_use != nullptr) {
        m_set_build_on_first_use(on);
    }
}
