// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// Tells in the console when a combo box of a registered dialog could not
// make its items: the module marks such a combo box (its tool tip, its
// accessible description and its property "vkt_command_error"), and this
// object, watching the application's events for that property's change,
// writes one line naming the combo box, the dialog and the error. The line
// comes once the event loop runs, when a dialog that is being registered
// is filed and can be named.

#include <QObject>

class VKT_HOST_CONSOLE;
class VKT_HOST_TASKS;

class VKT_HOST_COMBOBOX_WATCH : public QObject
{
    Q_OBJECT

public:
    // Watches while it lives; `tasks` and `console` must outlive it.
    VKT_HOST_COMBOBOX_WATCH(VKT_HOST_TASKS* tasks, VKT_HOST_CONSOLE* console, QObject* parent = nullptr);
    ~VKT_HOST_COMBOBOX_WATCH() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The console line of a combo box whose item command fails, unless it
    // has succeeded again in the meantime.
    void report(QObject* combobox) const;

    VKT_HOST_TASKS* m_tasks;
    VKT_HOST_CONSOLE* m_console;
};
