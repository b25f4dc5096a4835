// SPDX-License-Identifier: BSD-3-Clause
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
    // Deletes every dialog the manager can still reach, subsystem by
    // subsystem and by id within each. A dialog that its parent widget has
    // already destroyed is skipped; one that a later registration replaced
    // is not reachable and stays with its parent.
    ~VKT_MANAGER() override;

    // The manager of the process, made on the first call and never deleted;
    // never null. A failed creation is the internal error "s_vkt_manager",
    // which does not return.
    static VKT_MANAGER* get_vkt_manager();

    // Builds a dialog from every direct "dialog" child of `element`, in
    // document order, and files them under `subsystem` by their "id" (absent:
    // the empty id); other children are skipped. Each dialog is a hidden Qt
    // child of `parent`, at least 600 pixels wide, whose run_cmd is
    // forwarded as the manager's. The subsystem's whole map is replaced, also
    // by an element without any dialog: dialogs filed before, and an earlier
    // dialog with the same id in this element, can no longer be reached but
    // stay alive with their parent and keep forwarding their OK. A null
    // element changes nothing. A broken definition is reported as an
    // internal error by the dialog; when the handler throws, every dialog
    // made by this call is deleted and the manager keeps what it held
    // before. With building on first use (set_build_on_first_use), only the
    // definitions are kept (keep_dialogs).
    void add_dialogs_from_tasks_window(const QString& subsystem, tinyxml2::XMLElement* element, QWidget* parent);

    // Shows the dialog filed under `subsystem` and `name` as a modeless
    // window; with `reset`, first restores its components' defaults, also
    // when it is visible. A visible dialog is neither raised nor activated.
    // Nothing happens when no live dialog is filed under the key.
    void show_dialog(const QString& subsystem, const QString& name, bool reset);

    // Restores the defaults of the dialog filed under `subsystem` and `name`,
    // applies the presets of `params` in list order and shows it. Each preset
    // is "component=value", split at its first "=" (so "Pattern=a=b" presets
    // "a=b"); both parts are taken untrimmed and case-sensitively. A check
    // box is checked when the value is exactly "true" and unchecked
    // otherwise; a field takes the value as its text. Combo boxes, labels and
    // unknown names are skipped without a message; a preset without any "="
    // is skipped with a warning in the category "omba.vkt". Of two presets
    // for one component the later wins. Nothing happens when no live dialog
    // is filed under the key.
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
        quint64 serial = 0;       // order of registration
        bool building = false;    // its dialog is being built now
    };

    // The dialog filed under the key, exactly and case-sensitively; null when
    // nothing is filed there or it has been destroyed with its parent. The
    // lookups create no entries.
    VKT_DIALOG_BOX* find_dialog(const QString& subsystem, const QString& name) const;
    // The dialog filed under the key, built first when its definition was
    // kept; null when there is none (see find_dialog and build_kept_dialog).
    VKT_DIALOG_BOX* reach_dialog(const QString& subsystem, const QString& name);
    // Builds the dialog kept under the key as a registration builds it and
    // files it there in place of the definition; runs the combo boxes' item
    // commands. Null when nothing is kept under the key, when its parent has
    // gone (the dialog would have gone with it), when it is being built
    // already (a combo box's command asking for its own dialog: a
    // registration would not have filed it yet either), or when the
    // subsystem was registered anew meanwhile. When the internal error
    // handler throws, the unfinished dialog is deleted and the definition
    // stays kept, so the next request reports it again.
    VKT_DIALOG_BOX* build_kept_dialog(const QString& subsystem, const QString& name);
    // The registration for building on first use: keeps the compact text of
    // every direct "dialog" child under its id (the later of two with one
    // id) and files the subsystem with no dialog built, replacing what it
    // held, built or kept. No definition is checked until its first use.
    void keep_dialogs(const QString& subsystem, tinyxml2::XMLElement* element, QWidget* parent);
    // Builds every kept definition in the order of registration; an internal
    // error thrown by the handler stops it there, the rest stay kept.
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
