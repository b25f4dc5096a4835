#pragma once

// The one object through which the host reaches the module's dialogs. The
// host's tasks window hands it the dialog definitions of each subsystem; the
// manager builds the dialogs, files them by subsystem and id, shows and
// presets them, and re-emits every command that one of them emits.

#include "omba/vkt/vkt_export.h"

#include <QByteArray>
#include <QHash>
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
    // subsystem held before. A null element changes nothing. With building
    // on first use (set_build_on_first_use), only the definitions are kept.
    void add_dialogs_from_tasks_window(const QString& subsystem, tinyxml2::XMLElement* element, QWidget* parent);

    // Shows a filed dialog, first restoring its defaults when `reset`.
    void show_dialog(const QString& subsystem, const QString& name, bool reset);

    // Restores a filed dialog's defaults, applies the presets "name=value"
    // to its check boxes and fields, and shows it.
    void set_and_show_dialog_values(const QString& subsystem, const QString& name, const QStringList& params);

    // With `on`, later registrations keep the text of each definition and
    // build its dialog the first time a request reaches it, exactly as a
    // registration would have built it, before the request goes on. Off,
    // which is the default, registrations build every dialog at once.
    // Switching it off builds every dialog still waiting, in the order of
    // registration.
    void set_build_on_first_use(bool on);

signals:
    void run_cmd(const QString& command);

private:
    // A registered definition whose dialog is not built yet.
    struct KEPT_DEFINITION
    {
        QByteArray text;  // the dialog element, printed compact
        QPointer<QWidget> parent;
        bool has_parent = false;  // a parent was given; null `parent` then means it is gone
        quint64 serial = 0;  // order of registration
        bool building = false;  // its dialog is being built now
    };

    VKT_DIALOG_BOX* find_dialog(const QString& subsystem, const QString& name) const;
    // The dialog filed under the key, built first when its definition was kept.
    VKT_DIALOG_BOX* reach_dialog(const QString& subsystem, const QString& name);
    VKT_DIALOG_BOX* build_kept_dialog(const QString& subsystem, const QString& name);
    void keep_dialogs(const QString& subsystem, tinyxml2::XMLElement* element, QWidget* parent);
    void build_kept_dialogs();

    // Guarded: a dialog is also a Qt child of its parent widget and goes
    // when that widget is destroyed; the guard then reads null.
    QMap<QString, QMap<QString, QPointer<VKT_DIALOG_BOX>>> m_dialog_map;
    // The definitions of dialogs not built yet, by subsystem and id; empty
    // unless the host asked for building on first use.
    QMap<QString, QHash<QString, KEPT_DEFINITION>> m_kept_map;
    bool m_build_on_first_use = false;
    quint64 m_next_serial = 0;

    static VKT_MANAGER* s_vkt_manager;
};
