// SPDX-License-Identifier: BSD-3-Clause
#include "apps/vkt_host/vkt_host_dialog_registry.h"

#include <QEvent>
#include <QWidget>

// Files dialogs by subsystem and id, and follows through Show and Hide events which of their
// windows are open. Entries live in lists, while hashes hold indexes into them, so an entry is
// replaced in place and keeps its index. A load ends in set_subsystems(), which rebuilds the index
// from window to dialog that filed() reads for the lookups by window. Retiring has to come before
// that call, because retire_widget() takes the old subsystem and id from the same index.
QWidget* VKT_HOST_DIALOG_REGISTRY::SUBSYSTEM::file_dialog(const DIALOG& dialog)
{
    const auto position = m_positions.constFind(dialog.id);
    if (position == m_positions.constEnd()) {
        // The size before the append is the index that the dialog gets: with two filed, the third
        // is stored under 2. Appending first would store 3, one past its place.
        m_positions.insert(dialog.id, dialogs.size());
        dialogs.append(dialog);
        return nullptr;
    }
    DIALOG& earlier = dialogs[*position];
    // Read before the assignment below overwrites the entry, since the caller needs the old
    // window.
    QWidget* widget = earlier.widget;
    earlier = dialog;
    return widget;
}

const VKT_HOST_DIALOG_REGISTRY::DIALOG* VKT_HOST_DIALOG_REGISTRY::SUBSYSTEM::find(const QString& id) const
{
    const auto position = m_positions.constFind(id);
    // The result points into the list, so it holds only until the list is next changed.
    return position != m_positions.constEnd() ? &dialogs.at(*position) : nullptr;
}

const VKT_HOST_DIALOG_REGISTRY::SUBSYSTEM* VKT_HOST_DIALOG_REGISTRY::SUBSYSTEMS::find(const QString& name) const
{
    const auto position = m_positions.constFind(name);
    return position != m_positions.constEnd() ? &m_list.at(*position) : nullptr;
}

void VKT_HOST_DIALOG_REGISTRY::SUBSYSTEMS::put(const SUBSYSTEM& subsystem)
{
    const auto position = m_positions.constFind(subsystem.name);
    if (position != m_positions.constEnd()) {
        m_list[*position] = subsystem;
    } else {
        m_positions.insert(subsystem.name, m_list.size());
        m_list.append(subsystem);
    }
}

VKT_HOST_DIALOG_REGISTRY::VKT_HOST_DIALOG_REGISTRY(QObject* parent)
    : QObject(parent)
{
}

int VKT_HOST_DIALOG_REGISTRY::dialog_count() const
{
    int count = 0;
    for (const SUBSYSTEM& subsystem : m_subsystems.list()) {
        count += subsystem.dialogs.size();
    }
    return count;
}

void VKT_HOST_DIALOG_REGISTRY::set_subsystems(const SUBSYSTEMS& subsystems)
{
    // The windows deleted since the last load leave null guards behind.
    m_shown.removeAll(QPointer<QWidget>());
    m_subsystems = subsystems;
    // The pairs are indexes into m_subsystems, so they must be rebuilt whenever it is replaced.
    // m_shown and m_retiring carry over, which keeps windows of the previous load known while they
    // are open.
    m_filed.clear();
    const QList<SUBSYSTEM>& list = m_subsystems.list();
    for (int s = 0; s < list.size(); ++s) {
        for (int d = 0; d < list.at(s).dialogs.size(); ++d) {
            if (const QWidget* widget = list.at(s).dialogs.at(d).widget) {
                m_filed.insert(widget, qMakePair(s, d));
            }
        }
    }
}

void VKT_HOST_DIALOG_REGISTRY::watch(QWidget* dialog)
{
    dialog->installEventFilter(this);
}

bool VKT_HOST_DIALOG_REGISTRY::attach(const QString& subsystem, const QString& id, QWidget* dialog)
{
    const int s = m_subsystems.position(subsystem);
    if (s < 0 || dialog == nullptr) {
        return false;
    }
    SUBSYSTEM& found = m_subsystems.at(s);
    const int d = found.position(id);
    // The guard turns null when its window is deleted, so a dialog can be given a new window after
    // that.
    if (d < 0 || found.dialogs.at(d).widget != nullptr) {
        return false;
    }
    found.dialogs[d].widget = dialog;
    m_filed.insert(dialog, qMakePair(s, d));
    watch(dialog);
    // It was shown before it could be watched.
    if (dialog->isVisible()) {
        set_current_dialog(dialog);
    }
    return true;
}

QWidget* VKT_HOST_DIALOG_REGISTRY::dialog_widget(const QString& subsystem, const QString& id) const
{
    const SUBSYSTEM* found = m_subsystems.find(subsystem);
    const DIALOG* dialog = found != nullptr ? found->find(id) : nullptr;
    return dialog != nullptr ? dialog->widget : nullptr;
}

QWidget* VKT_HOST_DIALOG_REGISTRY::current_dialog() const
{
    if (m_none_current) {
        return nullptr;
    }
    // Searching from the end falls back to earlier windows: with A, B and C shown in turn, C
    // hidden and B retiring, A is current.
    for (int i = m_shown.size() - 1; i >= 0; --i) {
        QWidget* widget = m_shown.at(i);
        if (widget != nullptr && widget->isVisible() && !m_retiring.contains(widget)) {
            return widget;
        }
    }
    return nullptr;
}

bool VKT_HOST_DIALOG_REGISTRY::locate(const QWidget* widget, QString* subsystem, QString* id) const
{
    // A retiring window is refused even while the index still holds it. On false, the two outputs
    // are left untouched.
    if (widget == nullptr || m_retiring.contains(widget)) {
        return false;
    }
    const DIALOG* dialog = nullptr;
    const SUBSYSTEM* found = filed(widget, &dialog);
    if (found == nullptr) {
        return false;
    }
    *subsystem = found->name;
    *id = dialog->id;
    return true;
}

QString VKT_HOST_DIALOG_REGISTRY::filed_as(const QWidget* widget) const
{
    const DIALOG* dialog = nullptr;
    const SUBSYSTEM* found = filed(widget, &dialog);
    return found != nullptr ? QStringLiteral("%1/%2").arg(found->name, dialog->id) : QString();
}

QString VKT_HOST_DIALOG_REGISTRY::filed_title(const QWidget* widget) const
{
    const DIALOG* dialog = nullptr;
    return filed(widget, &dialog) != nullptr ? dialog->title : QString();
}

// The subsystem and, in *dialog, the dialog that file the window `widget`;
// null when none does. The filed window is compared too, since a deleted
// window's address may be a new widget's.
const VKT_HOST_DIALOG_REGISTRY::SUBSYSTEM* VKT_HOST_DIALOG_REGISTRY::filed(const QWidget* widget,
                                                                           const DIALOG** dialog) const
{
    // The pointer serves only as a key here and is not dereferenced, so a stale address does no
    // harm.
    const auto position = m_filed.constFind(widget);
    if (widget == nullptr || position == m_filed.constEnd()) {
        return nullptr;
    }
    const SUBSYSTEM& found = m_subsystems.list().at(position->first);
    *dialog = &found.dialogs.at(position->second);
    return (*dialog)->widget == widget ? &found : nullptr;
}

void VKT_HOST_DIALOG_REGISTRY::set_current_dialog(QWidget* dialog)
{
    // Null sets only this flag; m_shown keeps its order, so open_dialogs() still lists the open
    // windows.
    m_none_current = dialog == nullptr;
    if (dialog != nullptr) {
        // Removing the old entry first keeps one entry per window: A, B, C becomes B, C, A when A
        // is made current.
        m_shown.removeAll(QPointer<QWidget>(dialog));
        m_shown.append(dialog);
    }
}

QList<VKT_HOST_DIALOG_REGISTRY::OPEN_DIALOG> VKT_HOST_DIALOG_REGISTRY::open_dialogs() const
{
    QList<OPEN_DIALOG> open;
    for (const QPointer<QWidget>& widget : m_shown) {
        if (widget == nullptr || !widget->isVisible()) {
            continue;
        }
        QString subsystem;
        QString id;
        // Retiring windows are looked up first, under their saved names, because locate() refuses
        // them.
        const auto retiring = m_retiring.constFind(widget);
        if (retiring != m_retiring.constEnd()) {
            // An empty subsystem name marks a window that was not filed when it was retired; it is
            // left out.
            if (!retiring->first.isEmpty()) {
                open.append(OPEN_DIALOG{retiring->first, retiring->second, widget, widget->pos()});
            }
        } else if (locate(widget, &subsystem, &id)) {
            open.append(OPEN_DIALOG{subsystem, id, widget, widget->pos()});
        }
    }
    return open;
}

void VKT_HOST_DIALOG_REGISTRY::retire(const QList<DIALOG>& dialogs, const SUBSYSTEM* keep)
{
    // A window may be held by both the old and the new filing, so it is compared by address, not
    // by dialog id.
    QSet<const QWidget*> kept;
    if (keep != nullptr) {
        for (const DIALOG& other : keep->dialogs) {
            kept.insert(other.widget);
        }
    }
    for (const DIALOG& dialog : dialogs) {
        if (dialog.widget != nullptr && !kept.contains(dialog.widget)) {
            retire_widget(dialog.widget);
        }
    }
}

// An open window keeps its place among the shown ones, so that the next
// load can open its successor where it stands.
void VKT_HOST_DIALOG_REGISTRY::retire_widget(QWidget* widget)
{
    // A hidden window would get no further Hide event to trigger its deletion, so it goes here.
    if (!widget->isVisible()) {
        m_shown.removeAll(QPointer<QWidget>(widget));
        m_retiring.remove(widget);
        widget->deleteLater();
        return;
    }
    // Retiring a window again keeps the names saved first, as the index may no longer hold it by
    // then.
    if (!m_retiring.contains(widget)) {
        const DIALOG* dialog = nullptr;
        const SUBSYSTEM* found = filed(widget, &dialog);
        m_retiring.insert(widget,
                          found != nullptr ? qMakePair(found->name, dialog->id) : qMakePair(QString(), QString()));
    }
}

bool VKT_HOST_DIALOG_REGISTRY::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // A retiring window that is shown again neither moves in the order nor becomes current.
        if (!m_retiring.contains(widget)) {
            m_shown.removeAll(QPointer<QWidget>(widget));
            m_shown.append(widget);
            m_none_current = false;
        }
    } else if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // remove() returns how many entries it took out, so this holds only for retiring windows.
        // Others stay in m_shown when hidden, and the readers skip them by visibility. Deletion is
        // deferred because the window is still handling this event.
        if (m_retiring.remove(widget)) {
            m_shown.removeAll(QPointer<QWidget>(widget));
            widget->deleteLater();
        }
    }
    // The base class returns false, so the window still receives the event itself.
    return QObject::eventFilter(watched, event);
}
