// SPDX-License-Identifier: BSD-3-Clause
// A host that links the module: it registers one dialog, opens it from Tcl
// with a preset, presses OK from code and prints the emitted command and
// what running it returned. Runs without a display (QT_QPA_PLATFORM=offscreen).

#include <host/wexl.h>
#include <host/zorp_internal_error.h>
#include <omba/vkt/vkt_dialog_box.h>
#include <omba/vkt/vkt_manager.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <tinyxml2.h>

#include <cstdio>
#include <string>

// An internal error inside a click (the name picker's library missing) is
// thrown from Qt's event delivery; without this override it ends the process.
class HOST_APPLICATION : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const ZORP_INTERNAL_ERROR_EXCEPTION& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return true;
        }
    }
};

static const char* const s_subsystem = R"(<subsystem name="data">
  <dialog id="export">
    <title>Export Data</title>
    <field value="-file" quotes="true" default="out.txt">File</field>
    <checkbox value="-force">Overwrite</checkbox>
    <combobox value="-format" cmd="list csv text">Format</combobox>
    <tcl>export_data %1 %2 %3</tcl>
  </dialog>
</subsystem>)";

// Runs a Tcl command in the host's interpreter; false, with the message on
// standard error, when it fails.
static bool run(const char* command)
{
    std::string result;
    if (wexl_post(command, false, &result) != TCL_OK) {
        std::fprintf(stderr, "%s: %s\n", command, result.c_str());
        return false;
    }
    return true;
}

int main(int argc, char** argv)
{
    HOST_APPLICATION app(argc, argv);

    // 1. The module's internal errors are thrown, so that the host decides.
    ZORP_INTERNAL_ERROR::set_handler(&ZORP_INTERNAL_ERROR::throwing_handler);

    // 2. The host's interpreter, handed to the host layer. The linked module
    //    registered the static package "Vkt" before main.
    std::string error;
    if (wexl_create_interpreter(&error) == nullptr) {
        std::fprintf(stderr, "Tcl: %s\n", error.c_str());
        return 1;
    }
    if (!run("load {} Vkt; package require ::morvane::vkt") ||
        !run("proc export_data {args} {return \"exported to [lindex $args 1]\"}")) {
        return 1;
    }

    // 3. Every OK of every dialog arrives here: run the command.
    QWidget main_window;
    VKT_MANAGER* manager = VKT_MANAGER::get_vkt_manager();
    QObject::connect(manager, &VKT_MANAGER::run_cmd, &main_window, [](const QString& command) {
        std::string result;
        const int code = wexl_post(command.toUtf8().constData(), false, &result);
        std::printf("%% %s\n%s %s\n", command.toUtf8().constData(), code == TCL_OK ? "=>" : "error:",
                    result.c_str());
    });

    // 4. Register the subsystem's dialogs; a broken definition is refused whole.
    tinyxml2::XMLDocument document;
    document.Parse(s_subsystem);
    try {
        manager->add_dialogs_from_tasks_window("data", document.RootElement(), &main_window);
    } catch (const ZORP_INTERNAL_ERROR_EXCEPTION& report) {
        std::fprintf(stderr, "%s\n", report.what());
        return 1;
    }

    // 5. Open the dialog as a Tcl script would, then press its OK once the
    //    event loop runs. The dialogs are children of the parent widget.
    if (!run("vkt_open_dialog -subsystem data -name export -params {File=report.csv Overwrite=true}")) {
        return 1;
    }
    int pressed = 0;
    QTimer::singleShot(0, &app, [&]() {
        for (VKT_DIALOG_BOX* dialog : main_window.findChildren<VKT_DIALOG_BOX*>()) {
            if (dialog->isVisible()) {
                dialog->findChild<QPushButton*>("m_ok_button")->click();
                ++pressed;
            }
        }
        app.quit();
    });
    app.exec();
    return pressed == 1 ? 0 : 1;
}
