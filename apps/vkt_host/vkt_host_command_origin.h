// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// What a quiet command (a combo box's item command, or the name picker's)
// runs for, told as far as the application can from outside the module: its
// combo box (or the name picker) and its dialog, in words for messages.

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QString>

class QWidget;
namespace tinyxml2 {
class XMLElement;
}
class VKT_HOST_DIALOG_REGISTRY;

class VKT_HOST_COMMAND_ORIGIN
{
    Q_DECLARE_TR_FUNCTIONS(VKT_HOST_COMMAND_ORIGIN)

public:
    struct ORIGIN
    {
        QString component;  // "the combo box "Branch"", "a combo box", "the name picker"
        QString dialog;     // "the dialog "Title" (subsystem/id)", "a dialog being registered"; empty when none
    };

    // `dialog_parent` is the parent of the dialogs that the module builds.
    VKT_HOST_COMMAND_ORIGIN(const VKT_HOST_DIALOG_REGISTRY* registry, QWidget* dialog_parent);

    // A registration that runs: its subsystem, its dialog elements in
    // order, and how many windows the module has begun for them.
    struct REGISTRATION
    {
        QString subsystem;
        QList<tinyxml2::XMLElement*> elements;
        int begun = 0;
    };

    // The origin of the quiet command running now; `registration`, when
    // one runs, names the window being built by its definition's id. The
    // component and the dialog are both empty when no dialog can be told.
    ORIGIN origin(const REGISTRATION* registration = nullptr) const;

private:
    const VKT_HOST_DIALOG_REGISTRY* m_registry;
    QPointer<QWidget> m_dialog_parent;
};
