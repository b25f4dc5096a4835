#pragma once

// The application's main window: the tasks tree above (subsystems and their
// dialogs; Enter or a double-click opens a dialog reset to its defaults),
// the Tcl console below, and File > Reload (Ctrl+R), which registers the
// tasks files again. Every command that the manager's run_cmd delivers is
// echoed and run in the interpreter.
//
// Application commands, for scripts that try dialogs without a person:
//   ::vkt_host::dialogs             {subsystem id} of every registered dialog
//   ::vkt_host::ok                  presses OK of the current dialog
//   ::vkt_host::cancel              presses Cancel of the current dialog
//   ::vkt_host::preview             the current dialog's command preview
//   ::vkt_host::items CAPTION       the items of the combo box CAPTION
//   ::vkt_host::geometry CAPTION    "x y width height" of the input of the
//                                   row CAPTION (or of the button CAPTION),
//                                   in the dialog's coordinates
//   ::vkt_host::screenshot FILE ?-window?
//                                   a PNG of the current dialog (or of the
//                                   main window)
// The current dialog is the registered dialog shown last that is still open.

#include <QMainWindow>
#include <QString>
#include <QStringList>

class QAction;
class QTreeWidget;
class QTreeWidgetItem;
class VKT_HOST_CONSOLE;
class VKT_HOST_MODULE;
class VKT_HOST_TASKS;
class VKT_HOST_TCL;

class VKT_HOST_WINDOW : public QMainWindow
{
    Q_OBJECT

public:
    // `module` must be loaded and outlive the window.
    explicit VKT_HOST_WINDOW(VKT_HOST_MODULE* module, QWidget* parent = nullptr);
    ~VKT_HOST_WINDOW() override;

    VKT_HOST_CONSOLE* console() const { return m_console; }
    VKT_HOST_TCL* tcl() const { return m_tcl; }
    VKT_HOST_TASKS* tasks() const { return m_tasks; }
    QTreeWidget* tree() const { return m_tree; }
    QAction* reload_action() const { return m_reload_action; }

    // Shows an internal-error report in the console and, with a display,
    // in a message box that does not block.
    void report(const QString& report);

    // Writes vkt_host.png and SUBSYSTEM_ID.png for every registered dialog
    // into `folder`. Each dialog is shown reset to its defaults for its
    // picture and hidden again. False when a file could not be written.
    bool write_screenshots(const QString& folder);

public slots:
    // Registers the tasks files again and rebuilds the tree.
    void reload();
    // Echoes and runs a command that a dialog emitted.
    void run_emitted_command(const QString& command);
    // Opens the dialog of a tree item, reset to its defaults.
    void open_item(QTreeWidgetItem* item);

private:
    void rebuild_tree();
    void create_commands();
    QWidget* current_dialog_or_error(struct Tcl_Interp* interp) const;

    VKT_HOST_MODULE* m_module;
    VKT_HOST_CONSOLE* m_console = nullptr;
    VKT_HOST_TCL* m_tcl = nullptr;
    VKT_HOST_TASKS* m_tasks = nullptr;
    QTreeWidget* m_tree = nullptr;
    QAction* m_reload_action = nullptr;
};
