// SPDX-License-Identifier: BSD-3-Clause
// The application's way to VKT_MANAGER. The application does not link the
// module: it loads libomba_vkt.so itself (or lets Tcl's load do it) and then
// loads this library, whose dependency on the module is then already met by
// the loaded copy. The functions have C names so that dlsym finds them.

#include "omba/vkt/vkt_manager.h"

#include <QObject>
#include <QString>

#define VKT_HOST_BRIDGE_EXPORT extern "C" __attribute__((visibility("default")))

// The manager, made on first use; as a QObject, so that the application
// connects to run_cmd through the meta-object.
VKT_HOST_BRIDGE_EXPORT QObject* vkt_host_bridge_manager()
{
    return VKT_MANAGER::get_vkt_manager();
}

VKT_HOST_BRIDGE_EXPORT void vkt_host_bridge_add_dialogs(const QString& subsystem, tinyxml2::XMLElement* element,
                                                        QWidget* parent)
{
    VKT_MANAGER::get_vkt_manager()->add_dialogs_from_tasks_window(subsystem, element, parent);
}

VKT_HOST_BRIDGE_EXPORT void vkt_host_bridge_set_build_on_first_use(bool on)
{
    VKT_MANAGER::get_vkt_manager()->set_build_on_first_use(on);
}

VKT_HOST_BRIDGE_EXPORT void vkt_host_bridge_show_dialog(const QString& subsystem, const QString& name, bool reset)
{
    VKT_MANAGER::get_vkt_manager()->show_dialog(subsystem, name, reset);
}
