// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// Help for the dialogs: the host's dialog base asks its help handler when
// the Help button or F1 is pressed in a dialog; this object is that
// handler while it lives. It finds the dialog's definition in its tasks
// file and shows the dialog's help page (vkt_host_help_page.h) in a help
// window of its own, which stays open beside the dialog (Escape or Close
// closes it) and shows the page of the dialog that asked last.

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>

class QTextBrowser;
class QWidget;
class VKT_HOST_TASKS;

class VKT_HOST_HELP : public QObject
{
    Q_OBJECT

public:
    // Becomes the dialogs' help handler. `window` is the help window's
    // parent; both it and `tasks` must outlive this object.
    VKT_HOST_HELP(VKT_HOST_TASKS* tasks, QWidget* window);
    ~VKT_HOST_HELP() override;

    // Shows the help page of the registered dialog `dialog`, built from its
    // definition as its tasks file holds it now and from the command in its
    // "Tcl command" line; for any other dialog a page with its title and
    // command only. The help window is made on first use, raised, and takes
    // the focus, so that a keyboard user reads the page at once; Escape
    // takes the person back.
    void show_help(QWidget* dialog);

    // The help window, or null before the first help.
    QDialog* help_window() const { return m_help_window; }
    // The page shown there, as HTML; empty before the first help.
    QString page() const;

private:
    void make_help_window();

    VKT_HOST_TASKS* m_tasks;
    QPointer<QWidget> m_window;
    QPointer<QDialog> m_help_window;
    QTextBrowser* m_browser = nullptr;
};
