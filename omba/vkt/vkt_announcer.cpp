// SPDX-License-Identifier: BSD-3-Clause
#include "omba/vkt/vkt_announcer.h"

#include "omba/vkt/vkt_accessible_factories.h"
#include "host/keft_initializer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

namespace {
KEFT_INITIALIZER s_keft_initializer("VKT");

// The object name by which the accessibility factory knows a notification.
const char* const k_notification_name = "vkt_announcement";

/*
 * NOTIFICATION --
 *	The accessible side of a notification: the role that screen readers
 *	speak when an object of it shows, its text as the name. Its parent is
 *	the application, not the dialog: a reader that speaks a notification
 *	with the windows around it would otherwise repeat the dialog's title
 *	and text before every announcement.
 */
class NOTIFICATION : public QAccessibleWidget
{
public:
    explicit NOTIFICATION(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name) {
            return widget()->property(k_notification_name).toString();
        }
        return QString();
    }

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(qApp); }
};

QAccessibleInterface* notification_factory(const QString&, QObject* object)
{
    if (object != nullptr && object->isWidgetType() && object->objectName() == QLatin1String(k_notification_name)) {
        return new NOTIFICATION(static_cast<QWidget*>(object));
    }
    return nullptr;
}

}  // namespace

VKT_ANNOUNCER::VKT_ANNOUNCER(QWidget* window)
    : QObject(window)
    , m_window(window)
{
}

VKT_ANNOUNCER::~VKT_ANNOUNCER() = default;

void VKT_ANNOUNCER::announce(const QString& text, int pause_ms)
{
    if (m_timer == nullptr) {
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, &VKT_ANNOUNCER::speak);
    }
    m_pending = text;
    m_timer->start(pause_ms);
}

void VKT_ANNOUNCER::cancel()
{
    if (m_timer != nullptr) {
        m_timer->stop();
    }
}

void VKT_ANNOUNCER::speak()
{
    if (m_pending.isEmpty() || !m_window->isVisible()) {
        return;
    }
    if (m_notification == nullptr) {
        vkt_install_accessible_factory(notification_factory);
        m_notification = new QWidget(m_window);
        m_notification->setObjectName(QLatin1String(k_notification_name));
        m_notification->setFocusPolicy(Qt::NoFocus);
        m_notification->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_notification->setGeometry(0, 0, 0, 0);
        // Made before it had its name, the widget may already have an
        // interface of the plain kind: the factory makes the next one.
        QAccessibleInterface* made = QAccessible::queryAccessibleInterface(m_notification);
        if (made != nullptr && made->role() != QAccessible::Notification) {
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
        }
    }
    m_notification->hide();
    m_notification->setProperty(k_notification_name, m_pending);
    // A screen reader keeps the name of an object it has met: told that
    // the name changed, it reads the new one when the notification shows.
    QAccessibleEvent name_changed(m_notification, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name_changed);
    m_notification->show();
    emit spoken(m_pending);
}
