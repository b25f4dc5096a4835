// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The application's main window: the tasks tree above (subsystems and their
// dialogs; Enter or a double-click opens a dialog reset to its defaults, or
// raises it unchanged when it is open,
// Enter on a subsystem expands or collapses it), the Tcl console below,
// File > Open (Ctrl+O), which adds a tasks file, File > Reload (Ctrl+R),
// which registers the tasks files again, Console > Clear (Ctrl+L, and the
// command ::vkt_host::clear), which empties the console's output, and
// Help > About. Help and F1 in a
// dialog show its help page (vkt_host_help.h). Every command
// that the manager's run_cmd delivers is echoed, joins the console's
// history and is run in the interpreter; when it fails, its dialog opens
// again with what the user had entered, so that it can be corrected.
//
// The window also gives scripts the ::vkt_host:: commands
// (vkt_host_commands.h), which act on the dialogs and picture the window.

#include <QMainWindow>
#include <QString>
#include <QStringList>

class QAction;
class QTreeWidget;
class QTreeWidgetItem;
class VKT_HOST_CONSOLE;
class VKT_HOST_HELP;
class VKT_HOST_MODULE;
class VKT_HOST_TASKS;
class VKT_HOST_TASKS_TREE;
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
    VKT_HOST_HELP* help() const { return m_help; }
    QTreeWidget* tree() const;
    QAction* reload_action() const { return m_reload_action; }
    QAction* open_action() const { return m_open_action; }
    QAction* about_action() const { return m_about_action; }
    QAction* clear_action() const { return m_clear_action; }

    // What Help > About says: the application's, the module's, Qt's and
    // Tcl's versions.
    QString about_text() const;

    // Shows an internal-error report in the console and, with a display,
    // in a message box that does not block.
    void report(const QString& report);

    // Writes vkt_host.png of the window and, for every registered dialog,
    // the picture that vkt_host_picture_name names, into `folder` (made when
    // missing). Each dialog is shown reset to its defaults for its picture
    // and hidden again. False when the folder or a file could not be
    // written. Shows the window; the console notes each file written or not.
    bool write_screenshots(const QString& folder);

public slots:
    // Registers the tasks files again and rebuilds the tree.
    void reload();
    // Echoes and runs a command that a dialog emitted.
    void run_emitted_command(const QString& command);
    // Opens the dialog of a tree item, reset to its defaults; one that is
    // open already is raised as it is.
    void open_item(QTreeWidgetItem* item);
    // Adds a tasks file to those registered, unless it is one of them
    // already, and registers them all again.
    void add_tasks_file(const QString& file);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Makes the window no larger than the part of its screen that windows may
    // use, with room for the window manager's frame, and places it inside
    // that part. Does nothing without a display.
    void fit_to_screen();
    void rebuild_tree();
    void choose_tasks_file();
    void show_about();
    // After a dialog's command ran: when it failed, shows the dialog again
    // without resetting it, with a note in the console and, with a display,
    // a message with the error, modal to the dialog only.
    void reopen_failed_dialog(QWidget* dialog, const QString& command);

    // The emitted command that failed last, with its error, until the
    // dialog that emitted it is known.
    struct FAILED_COMMAND
    {
        QString command;
        QString error;
    };

    VKT_HOST_MODULE* m_module;
    VKT_HOST_CONSOLE* m_console = nullptr;
    VKT_HOST_TCL* m_tcl = nullptr;
    VKT_HOST_TASKS* m_tasks = nullptr;
    VKT_HOST_HELP* m_help = nullptr;
    VKT_HOST_TASKS_TREE* m_tree = nullptr;
    QAction* m_reload_action = nullptr;
    QAction* m_open_action = nullptr;
    QAction* m_about_action = nullptr;
    QAction* m_clear_action = nullptr;
    FAILED_COMMAND m_failed;
};
