#pragma once

// The tasks of the application: one or more tasks files, each a document
//
//   <tasks source="procs.tcl">            source: optional, relative to the file
//     <subsystem name="NAME">
//       <dialog id="...">...</dialog>      dialog definitions of the module
//     </subsystem>
//   </tasks>
//
// Loading sources each file's Tcl file and hands every subsystem element to
// the manager with the application's main window as the dialogs' parent.
// Loading again (Reload) does the same, so that edited definitions and
// procedures take effect at once. A file that does not parse, or a
// definition that the module rejects with an internal error, is reported and
// leaves what was registered before from it in place. A combo box command
// that the time limit of quiet posts stopped is reported in the console
// with the command and, as far as the application can tell, its dialog and
// combo box.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class VKT_HOST_CONSOLE;
class VKT_HOST_MODULE;
class VKT_HOST_TCL;

namespace tinyxml2 {
class XMLElement;
}

class VKT_HOST_TASKS : public QObject
{
    Q_OBJECT

public:
    // One dialog as the manager files it.
    struct DIALOG
    {
        QString id;
        QString title;  // the definition's title, blanks simplified; empty when none
        int line = 0;  // of the dialog element in its file
        QPointer<QWidget> widget;  // the dialog window that the module made
    };

    struct SUBSYSTEM
    {
        QString name;
        QString file;
        QList<DIALOG> dialogs;  // in document order; of two with one id, the later
    };

    // Reports an internal error (the report's text). The application shows
    // it in the console and, with a display, in a message box.
    using REPORTER = std::function<void(const QString& report)>;

    VKT_HOST_TASKS(VKT_HOST_MODULE* module, VKT_HOST_TCL* tcl, VKT_HOST_CONSOLE* console, QWidget* dialog_parent,
                   REPORTER reporter, QObject* parent = nullptr);
    ~VKT_HOST_TASKS() override;

    void set_files(const QStringList& files) { m_files = files; }
    const QStringList& files() const { return m_files; }

    // Reads every tasks file and registers its subsystems, replacing what
    // was registered before. Returns the number of problems reported.
    int load();

    const QList<SUBSYSTEM>& subsystems() const { return m_subsystems; }
    int dialog_count() const;

    // The window of a registered dialog, or null.
    QWidget* dialog_widget(const QString& subsystem, const QString& id) const;

    // The registered dialog that was shown last and is still visible, or null.
    QWidget* current_dialog() const;

    // The subsystem and id under which the manager files the dialog window
    // `widget`. False for a window that it no longer files (one replaced
    // by a reload) or any other widget.
    bool locate(const QWidget* widget, QString* subsystem, QString* id) const;

signals:
    // A load has ended; the subsystems may have changed.
    void loaded();

    // A registered dialog emitted `command`. It comes right after the
    // manager's run_cmd for the same emission, whose receivers have by then
    // run the command: the dialogs' own signals reach the manager first,
    // which connects to them when it builds them.
    void dialog_emitted(QWidget* dialog, const QString& command);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void forward_emitted(const QString& command);

private:
    bool load_file(const QString& file, QList<SUBSYSTEM>* subsystems, QStringList* seen);
    bool register_subsystem(const QString& name, tinyxml2::XMLElement* element, const QString& file,
                            SUBSYSTEM* subsystem);
    QList<QWidget*> dialogs_since(const QSet<QObject*>& before) const;
    int stop_counting_dialogs();
    void retire(const QList<DIALOG>& dialogs, const SUBSYSTEM* keep);
    void retire_widget(QWidget* widget);
    const SUBSYSTEM* find(const QList<SUBSYSTEM>& subsystems, const QString& name) const;
    void report_stopped_command(const QString& command, const QString& message, int milliseconds);

    VKT_HOST_MODULE* m_module;
    VKT_HOST_TCL* m_tcl;
    VKT_HOST_CONSOLE* m_console;
    QPointer<QWidget> m_dialog_parent;
    REPORTER m_reporter;
    QStringList m_files;
    QList<SUBSYSTEM> m_subsystems;
    QList<QPointer<QWidget>> m_shown;  // registered dialogs in the order they were last shown
    QSet<QWidget*> m_retiring;  // replaced dialogs still open; deleted when hidden
    int m_dialogs_begun = -1;  // windows begun under the parent while a registration runs; -1 outside
};
