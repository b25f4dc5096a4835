// SPDX-License-Identifier: BSD-3-Clause
#include "apps/vkt_host/vkt_host_accessible_viewport.h"

#include <QAbstractScrollArea>
#include <QString>
#include <QWidget>

VKT_HOST_ACCESSIBLE_VIEWPORT::VKT_HOST_ACCESSIBLE_VIEWPORT(QWidget* viewport)
    : QAccessibleWidget(viewport)
{
}

QAccessible::State VKT_HOST_ACCESSIBLE_VIEWPORT::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.focused = false;
    return state;
}

void VKT_HOST_ACCESSIBLE_VIEWPORT::install()
{
    QAccessible::installFactory(&VKT_HOST_ACCESSIBLE_VIEWPORT::factory);
}

// Qt asks for the most derived class first: a viewport is a plain QWidget,
// and anything more derived is left to Qt.
QAccessibleInterface* VKT_HOST_ACCESSIBLE_VIEWPORT::factory(const QString& class_name, QObject* object)
{
    if (class_name != QLatin1String("QWidget") || object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget->parentWidget());
    if (area == nullptr || area->viewport() != widget) {
        return nullptr;
    }
    return new VKT_HOST_ACCESSIBLE_VIEWPORT(widget);
}
