// SPDX-License-Identifier: BSD-3-Clause
// Builds one dialog from a definition text through the installed headers and
// libraries and prints the major of the Qt it runs with and the dialog's
// first command preview. Exits 3 when the host layer's loader cannot open
// the name picker's library from where the package installed it.

#include <host/dask_drl.h>
#include <host/wexl.h>
#include <host/zorp_internal_error.h>
#include <omba/vkt/vkt_dialog_box.h>
#include <omba/vkt/vkt_manager.h>

#include <QApplication>
#include <QLibraryInfo>
#include <QVersionNumber>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ZORP_INTERNAL_ERROR::set_handler(&ZORP_INTERNAL_ERROR::throwing_handler);
    if (wexl_create_interpreter() == nullptr) {
        return 2;
    }
    VKT_MANAGER* manager = VKT_MANAGER::get_vkt_manager();
    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(
        QString::fromUtf8("<dialog><field value=\"-file\" quotes=\"true\" default=\"out.txt\">File</field>"
                          "<combobox value=\"-format\" cmd=\"list csv text\">Format</combobox>"
                          "<tcl>export_data %1 %2</tcl></dialog>"));
    DASK_DRL_HANDLE picker = dask_drl_load("lom_stev.dll");
    if (picker == nullptr) {
        std::fprintf(stderr, "%s\n", dask_drl_get_error());
        return 3;
    }
    dask_drl_unload(picker);
    std::printf("Qt %d: %s\n", QLibraryInfo::version().majorVersion(), dialog.get_tcl_command().toUtf8().constData());
    return manager != nullptr ? 0 : 1;
}
