// SPDX-License-Identifier: BSD-3-Clause
#include "apps/vkt_host/vkt_host_combobox_watch.h"

#include "apps/vkt_host/vkt_host_console.h"
#include "apps/vkt_host/vkt_host_tasks.h"

#include <QApplication>
#include <QComboBox>
#include <QDynamicPropertyChangeEvent>
#include <QFormLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {

// Turns a failed item command into a console line. The filter sits on the application object,
// picks out changes of this property to a non-empty text on combo boxes, and puts off the rest
// until the event loop turns. report() then reads the property afresh, has the tasks locate the
// dialog, and takes the caption from the form.
const char* const s_command_error_property = "vkt_command_error";

// The caption of the combo box as its form row shows it, without the ":".
QString caption_of(const QComboBox* combobox)
{
    // Goes outward from the nearest parent; a form that does not hold the combo box gives no
    // label, so the search continues. A label "Branch:" gives "Branch".
    for (QWidget* parent = combobox->parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
        for (QFormLayout* form : parent->findChildren<QFormLayout*>()) {
            if (auto* label = qobject_cast<QLabel*>(form->labelForField(const_cast<QComboBox*>(combobox)))) {
                QString text = label->text();
                if (text.endsWith(QLatin1Char(':'))) {
                    text.chop(1);
                }
                return text;
            }
        }
    }
    return combobox->accessibleName();
}

}  // namespace

VKT_HOST_COMBOBOX_WATCH::VKT_HOST_COMBOBOX_WATCH(VKT_HOST_TASKS* tasks, VKT_HOST_CONSOLE* console, QObject* parent)
    : QObject(parent)
    , m_tasks(tasks)
    , m_console(console)
{
    qApp->installEventFilter(this);
}

VKT_HOST_COMBOBOX_WATCH::~VKT_HOST_COMBOBOX_WATCH()
{
    qApp->removeEventFilter(this);
}

bool VKT_HOST_COMBOBOX_WATCH::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested first, since the cast below it is valid only for this kind of event.
    if (event->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == s_command_error_property
        && qobject_cast<QComboBox*>(watched) != nullptr
        && !watched->property(s_command_error_property).toString().isEmpty()) {
        // Becomes null if the combo box is destroyed before the timer fires.
        QPointer<QObject> combobox(watched);
        QTimer::singleShot(0, this, [this, combobox]() {
            if (combobox != nullptr) {
                report(combobox);
            }
        });
    }
    return QObject::eventFilter(watched, event);
}

void VKT_HOST_COMBOBOX_WATCH::report(QObject* object) const
{
    // The cast holds because eventFilter() lets only combo boxes through.
    auto* combobox = static_cast<QComboBox*>(object);
    const QString error = combobox->property(s_command_error_property).toString();
    if (error.isEmpty()) {
        return;
    }
    QString subsystem;
    QString id;
    QString dialog;
    if (m_tasks->locate(combobox->window(), &subsystem, &id)) {
        dialog = tr("the dialog \"%1\" (%2/%3)").arg(combobox->window()->windowTitle(), subsystem, id);
    } else {
        dialog = tr("a dialog");
    }
    // The three texts are filled in together, so a "%1" inside the error stays as it is.
    m_console->append(
        VKT_HOST_CONSOLE::LINE_ERROR,
        tr("the combo box \"%1\" of %2 could not make its items: %3").arg(caption_of(combobox), dialog, error));
}
