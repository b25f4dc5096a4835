#pragma once

// The one object through which the host reaches the module's dialogs. The
// host's tasks window hands it the dialog definitions of each subsystem; the
// manager builds the dialogs, files them by subsystem and id, shows and
// presets them, and re-emits every command that one of them emits.

#include "omba/vkt/vkt_export.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;
class VKT_DIALOG_BOX;

namespace tinyxml2 {
class XMLElement;
}

class VKT_EXPORT VKT_MANAGER : public QObject
{
    Q_OBJECT

public:
    VKT_MANAGER();
    ~VKT_MANAGER() override;

    // The manager, made on first use and never deleted.
    static VKT_MANAGER* get_vkt_manager();

    // Builds a dialog from every "dialog" child of `element`, each a Qt child
    // of `parent`, and files them under `subsystem`, replacing what the
    // subsystem held before. A null element changes nothing.
    void add_dialogs_from_tasks_window(const QString& subsystem, tinyxml2::XMLElement* element, QWidget* parent);

    // Shows a filed dialog, first restoring its defaults when `reset`.
    void show_dialog(const QString& subsystem, const QString& name, bool reset);

    // Restores a filed dialog's defaults, applies the presets "name=value"
    // to its check boxes and fields, and shows it.
    void set_and_show_dialog_values(const QString& subsystem, const QString& name, const QStringList& params);

signals:
    void run_cmd(const QString& command);

private:
    VKT_DIALOG_BOX* find_dialog(const QString& subsystem, const QString& name) const;

    // Guarded: a dialog is also a Qt child of its parent widget and goes
    // when that widget is destroyed; the guard then reads null.
    QMap<QString, QMap<QString, QPointer<VKT_DIALOG_BOX>>> m_dialog_map;

    static VKT_MANAGER* s_vkt_manager;
};
