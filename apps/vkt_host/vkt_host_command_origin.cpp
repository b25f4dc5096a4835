// SPDX-License-Identifier: BSD-3-Clause
#include "apps/vkt_host/vkt_host_command_origin.h"

#include "apps/vkt_host/vkt_host_dialog_registry.h"

#include "omba/vkt/vkt_object_names.h"
#include "omba/vkt/vkt_vocabulary.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QWidget>

#include <tinyxml2.h>

VKT_HOST_COMMAND_ORIGIN::VKT_HOST_COMMAND_ORIGIN(const VKT_HOST_DIALOG_REGISTRY* registry, QWidget* dialog_parent)
    : m_registry(registry)
    , m_dialog_parent(dialog_parent)
{
}

// While a dialog is being built, its window is the newest dialog that is
// hidden and not yet filed, and the command is that of its last combo box,
// since the module fills each combo box as soon as it has laid it out. Later
// a command runs for something done in an open dialog (the one with the
// keyboard focus, else the current one): the command of one of its combo
// boxes, which only the command itself tells apart, or that of a field's name
// picker while the picker's window is up.
VKT_HOST_COMMAND_ORIGIN::ORIGIN VKT_HOST_COMMAND_ORIGIN::origin(const REGISTRATION* registration) const
{
    QWidget* building = nullptr;
    if (m_dialog_parent != nullptr) {
        for (QObject* child : m_dialog_parent->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget != nullptr && widget->inherits(vkt_object_names::k_dialog_class) && !widget->isVisible()
                && m_registry->filed_as(widget).isEmpty()) {
                building = widget;
            }
        }
    }
    QWidget* dialog = building;
    if (dialog == nullptr) {
        QWidget* focus = QApplication::focusWidget();
        dialog = focus != nullptr && !m_registry->filed_as(focus->window()).isEmpty() ? focus->window()
                                                                                      : m_registry->current_dialog();
    }

    ORIGIN origin;
    if (dialog == nullptr) {
        return origin;
    }
    // "Title" (subsystem/id), as far as each is known: the title of the
    // definition, not the window's default one. The window being built is
    // the latest begun of the registration that runs.
    QString title;
    QString filed = m_registry->filed_as(dialog);
    const int begun = registration != nullptr ? registration->begun - 1 : -1;
    if (dialog == building && begun >= 0 && begun < registration->elements.size()) {
        const tinyxml2::XMLElement* definition = registration->elements.at(begun);
        filed = QStringLiteral("%1/%2").arg(registration->subsystem,
                                            QString::fromUtf8(definition->Attribute(vkt_vocabulary::k_id)));
        const tinyxml2::XMLElement* element = definition->FirstChildElement(vkt_vocabulary::k_title);
        title = element != nullptr ? QString::fromUtf8(element->GetText()).simplified() : QString();
    } else if (!filed.isEmpty()) {
        title = m_registry->filed_title(dialog);
    } else {
        title = dialog->windowTitle();
    }
    QString name = title.isEmpty() ? filed : QStringLiteral("\"%1\"").arg(title);
    if (!title.isEmpty() && !filed.isEmpty()) {
        name += QStringLiteral(" (%1)").arg(filed);
    }
    origin.dialog = name.isEmpty() ? tr("a dialog being registered") : tr("the dialog %1").arg(name);

    // The caption of the newest combo box laid out: "Branch:".
    QString caption;
    if (dialog == building) {
        for (QFormLayout* form : dialog->findChildren<QFormLayout*>()) {
            for (QComboBox* combo : dialog->findChildren<QComboBox*>()) {
                if (auto* label = qobject_cast<QLabel*>(form->labelForField(combo))) {
                    caption = label->text();
                }
            }
        }
        if (caption.endsWith(QLatin1Char(':'))) {
            caption.chop(1);
        }
    }
    if (!caption.isEmpty()) {
        origin.component = tr("the combo box \"%1\"").arg(caption);
    } else if (dialog->findChild<QWidget*>(QLatin1String(vkt_object_names::k_name_picker)) != nullptr) {
        origin.component = tr("the name picker");
    } else {
        origin.component = tr("a combo box");
    }
    return origin;
}
