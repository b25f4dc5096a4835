#pragma once

// What a quiet command (a combo box's item command, or the name picker's)
// runs for, told as far as the application can from outside the module: its
// combo box (or the name picker) and its dialog, in words for messages.

#include <QCoreApplication>
#include <QPointer>
#include <QString>

class QWidget;
class VKT_HOST_DIALOG_REGISTRY;

class VKT_HOST_COMMAND_ORIGIN
{
    Q_DECLARE_TR_FUNCTIONS(VKT_HOST_COMMAND_ORIGIN)

public:
    struct ORIGIN
    {
        QString component;  // "the combo box "Branch"", "a combo box", "the name picker"
        QString dialog;  // "the dialog "Title" (subsystem/id)", "a dialog being registered"; empty when none
    };

    // `dialog_parent` is the parent of the dialogs that the module builds.
    VKT_HOST_COMMAND_ORIGIN(const VKT_HOST_DIALOG_REGISTRY* registry, QWidget* dialog_parent);

    // The origin of the quiet command running now.
    ORIGIN origin() const;

private:
    const VKT_HOST_DIALOG_REGISTRY* m_registry;
    QPointer<QWidget> m_dialog_parent;
};
