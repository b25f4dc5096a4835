// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The tasks of the application: loading one or more tasks files, each a
// document
//
//   <tasks source="procs.tcl">            source: optional, relative to the file
//     <subsystem name="NAME">
//       <dialog id="...">...</dialog>      dialog definitions of the module
//     </subsystem>
//   </tasks>
//
// Loading checks each file as vkt_lint does and shows the diagnostics in
// the console, sources the file's Tcl file and hands every subsystem
// element to the manager with the application's main window as the
// dialogs' parent. A dialog that the checker says the module would refuse
// is left out, so that the other dialogs of its subsystem register.
// Loading again (Reload) does the same, so that edited definitions and
// procedures take effect at once; a dialog that was open then opens again,
// newly built and reset. A file that does not parse, or a definition that
// the module still rejects with an internal error, is reported and leaves
// what was registered before from it in place. A combo box command that the
// time limit of quiet posts stopped, and a warning of the module, are
// reported in the console with, as far as the application can tell, their
// dialog and combo box.

#include "apps/vkt_host/vkt_host_command_origin.h"
#include "apps/vkt_host/vkt_host_dialog_registry.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;
class VKT_HOST_CONSOLE;
class VKT_HOST_DIAGNOSTICS;
class VKT_HOST_MODULE;
class VKT_HOST_MODULE_LOG;
class VKT_HOST_TCL;

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

class VKT_HOST_TASKS : public QObject
{
    Q_OBJECT

public:
    // The dialogs as the manager files them (see VKT_HOST_DIALOG_REGISTRY).
    using DIALOG = VKT_HOST_DIALOG_REGISTRY::DIALOG;
    using SUBSYSTEM = VKT_HOST_DIALOG_REGISTRY::SUBSYSTEM;

    // Reports an internal error (the report's text). The application shows
    // it in the console and, with a display, in a message box.
    using REPORTER = std::function<void(const QString& report)>;

    VKT_HOST_TASKS(VKT_HOST_MODULE* module, VKT_HOST_TCL* tcl, VKT_HOST_CONSOLE* console, QWidget* dialog_parent,
                   REPORTER reporter, QObject* parent = nullptr);
    ~VKT_HOST_TASKS() override;

    void set_files(const QStringList& files) { m_files = files; }
    const QStringList& files() const { return m_files; }

    // Reads every tasks file and registers its subsystems, replacing what
    // was registered before. Returns the number of problems reported: the
    // files that had an error.
    int load();

    // What the last load returned.
    int problems() const { return m_problems; }

    // The tasks files and the Tcl files that they source, as far as the
    // last load could read them: the files whose change calls for a reload.
    QStringList watched_files() const;

    // The registered dialogs.
    const VKT_HOST_DIALOG_REGISTRY& registry() const { return *m_registry; }
    const QList<SUBSYSTEM>& subsystems() const { return m_registry->subsystems(); }
    int dialog_count() const { return m_registry->dialog_count(); }

    // Shows a registered dialog through the module, first restoring its
    // defaults when `reset`, and files its window when the module built it
    // just now (attach_built).
    void show_dialog(const QString& subsystem, const QString& id, bool reset);

    // After a request for the dialog `id` of `subsystem` (show_dialog or
    // vkt_open_dialog): a module that builds dialogs on first use may have
    // built its window during the request; files that window, the last one
    // made under the parent since and shown, as the dialog's.
    void attach_built(const QString& subsystem, const QString& id);

    // The window of a registered dialog, or null.
    QWidget* dialog_widget(const QString& subsystem, const QString& id) const
    {
        return m_registry->dialog_widget(subsystem, id);
    }

    // The registered dialog that was shown last and is still visible, or null.
    QWidget* current_dialog() const { return m_registry->current_dialog(); }

    // The subsystem and id under which the manager files the dialog window
    // `widget`. False for a window that it no longer files (one replaced
    // by a reload) or any other widget.
    bool locate(const QWidget* widget, QString* subsystem, QString* id) const
    {
        return m_registry->locate(widget, subsystem, id);
    }

    // Makes `dialog`, a registered dialog, the current one; null leaves
    // none current until a registered dialog is shown next (after a
    // vkt_open_dialog that found nothing to open).
    void set_current_dialog(QWidget* dialog) { m_registry->set_current_dialog(dialog); }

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
    using SUBSYSTEMS = VKT_HOST_DIALOG_REGISTRY::SUBSYSTEMS;

    bool load_file(const QString& file, SUBSYSTEMS* subsystems);
    bool register_file(const QString& file, tinyxml2::XMLDocument* document,
                       const QSet<const tinyxml2::XMLElement*>& refused, SUBSYSTEMS* subsystems);
    void keep_earlier(const QString& name, SUBSYSTEMS* subsystems) const;
    void keep_earlier_of_file(const QString& file, SUBSYSTEMS* subsystems) const;
    void leave_out_refused(const QString& file, const QString& subsystem, tinyxml2::XMLElement* element,
                           const QSet<const tinyxml2::XMLElement*>& refused);
    void reopen(const QList<VKT_HOST_DIALOG_REGISTRY::OPEN_DIALOG>& open);
    bool register_subsystem(const QString& name, tinyxml2::XMLElement* element, const QString& file,
                            SUBSYSTEM* subsystem);
    QList<QWidget*> dialogs_begun() const;
    int stop_counting_dialogs();
    void report_stopped_command(const QString& command, const QString& message, int milliseconds);
    void report_overrun_command(const QString& command, qint64 took_milliseconds, int limit_milliseconds);
    void report_module_warning(const QString& message);
    VKT_HOST_COMMAND_ORIGIN::ORIGIN quiet_command_origin() const;

    VKT_HOST_MODULE* m_module;
    VKT_HOST_TCL* m_tcl;
    VKT_HOST_CONSOLE* m_console;
    QPointer<QWidget> m_dialog_parent;
    REPORTER m_reporter;
    QStringList m_files;
    VKT_HOST_DIALOG_REGISTRY* m_registry;
    std::unique_ptr<VKT_HOST_COMMAND_ORIGIN> m_origin;
    int m_problems = 0;
    QHash<QString, QString> m_sources;  // tasks file -> the Tcl file that it sources
    std::unique_ptr<VKT_HOST_DIAGNOSTICS> m_diagnostics;
    std::unique_ptr<VKT_HOST_MODULE_LOG> m_module_log;
    // The widgets begun under the parent while a registration runs, in
    // order; counting is off (m_counting false) outside one.
    QList<QPointer<QObject>> m_begun;
    bool m_counting = false;
    // The widgets made under the parent outside a registration and not
    // filed yet: the windows of dialogs built on first use among them.
    QList<QPointer<QObject>> m_unattached;
    // While a registration runs: its subsystem and its dialog elements in
    // order, so that the window being built is named by its id.
    QString m_registering;
    QList<tinyxml2::XMLElement*> m_registering_elements;
};
