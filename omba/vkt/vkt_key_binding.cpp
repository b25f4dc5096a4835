// SPDX-License-Identifier: BSD-3-Clause
#include "omba/vkt/vkt_key_binding.h"

#include "omba/vkt/vkt_accessible_factories.h"
#include "host/keft_initializer.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeySequence>
#include <QPushButton>

namespace {

KEFT_INITIALIZER s_keft_initializer("VKT");

// The property of a button that holds its key as a person reads it.
const char* const k_key_binding = "vkt_key_binding";

/*
 * KEYED_BUTTON --
 *	The accessible side of a button with a key of its window: what Qt
 *	tells of a button (a checkable one is a check box), with the key as
 *	the binding of its action and as its accelerator.
 */
class KEYED_BUTTON : public QAccessibleWidget
{
public:
    explicit KEYED_BUTTON(QAbstractButton* button)
        : QAccessibleWidget(button, button->isCheckable() ? QAccessible::CheckBox : QAccessible::Button)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (button()->isCheckable()) {
            state.checkable = true;
            state.checked = button()->isChecked();
        }
        state.pressed = button()->isDown();
        if (const auto* push = qobject_cast<const QPushButton*>(button())) {
            state.defaultButton = push->isDefault();
        }
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Accelerator) {
            return key();
        }
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled()) {
            names << own_action();
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == own_action()) {
            if (widget()->isEnabled()) {
                button()->click();
            }
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == own_action()) {
            return QStringList{key()};
        }
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
    QString key() const { return widget()->property(k_key_binding).toString(); }
    QString own_action() const { return button()->isCheckable() ? toggleAction() : pressAction(); }
};

QAccessibleInterface* keyed_button_factory(const QString&, QObject* object)
{
    auto* button = qobject_cast<QAbstractButton*>(object);
    if (button != nullptr && button->property(k_key_binding).isValid()) {
        return new KEYED_BUTTON(button);
    }
    return nullptr;
}

}  // namespace

void vkt_expose_key_binding(QAbstractButton* button, const QKeySequence& key)
{
    vkt_install_accessible_factory(keyed_button_factory);
    button->setProperty(k_key_binding, key.toString(QKeySequence::NativeText));
    // An interface made before, as Qt makes one when a widget's accessible
    // name is set, is of Qt's kind: the factory makes the next one.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(button);
    if (made != nullptr && dynamic_cast<KEYED_BUTTON*>(made) == nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}
