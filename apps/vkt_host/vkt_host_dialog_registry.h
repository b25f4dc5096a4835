// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The dialogs that the manager files, as the application knows them: the
// subsystems of the last load with their dialogs, which registered dialog is
// current (shown last and still visible), and the windows that a load
// replaced, which go when they are next hidden or when a later load opens
// their successor in their place, so that a dialog has one window on screen
// however often it is loaded. Lookups by subsystem name, by dialog id and
// by window are hashed, so that filing N dialogs costs O(N).

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QString>

class QWidget;

class VKT_HOST_DIALOG_REGISTRY : public QObject
{
    Q_OBJECT

public:
    // One dialog as the manager files it.
    struct DIALOG
    {
        QString id;
        QString title;             // the definition's title, blanks simplified; empty when none
        int line = 0;              // of the dialog element in its file
        QPointer<QWidget> widget;  // the dialog window that the module made
    };

    struct SUBSYSTEM
    {
        QString name;
        QString file;
        QList<DIALOG> dialogs;  // in document order; of two with one id, the later

        // Files `dialog`: a dialog with its id takes the place of the
        // earlier one, as the manager keeps the later of two. Returns the
        // earlier one's window, or null.
        QWidget* file_dialog(const DIALOG& dialog);
        const DIALOG* find(const QString& id) const;
        // The index in dialogs of the dialog filed under `id`, or -1.
        int position(const QString& id) const { return m_positions.value(id, -1); }

    private:
        QHash<QString, int> m_positions;  // id -> index in dialogs
    };

    // Subsystems in the order of their first filing, found by name.
    class SUBSYSTEMS
    {
    public:
        const QList<SUBSYSTEM>& list() const { return m_list; }
        const SUBSYSTEM* find(const QString& name) const;
        // The index in list() of the subsystem `name`, or -1, and the one at an index.
        int position(const QString& name) const { return m_positions.value(name, -1); }
        SUBSYSTEM& at(int position) { return m_list[position]; }
        // Puts `subsystem` in the place of the one with its name, or last.
        void put(const SUBSYSTEM& subsystem);

    private:
        QList<SUBSYSTEM> m_list;
        QHash<QString, int> m_positions;  // name -> index in m_list
    };

    // A dialog that is open, where it stands, and the subsystem and id
    // under which its window is or was filed.
    struct OPEN_DIALOG
    {
        QString subsystem;
        QString id;
        QPointer<QWidget> widget;
        QPoint position;
    };

    explicit VKT_HOST_DIALOG_REGISTRY(QObject* parent = nullptr);

    const QList<SUBSYSTEM>& subsystems() const { return m_subsystems.list(); }
    const SUBSYSTEM* find(const QString& name) const { return m_subsystems.find(name); }
    int dialog_count() const;

    // Makes `subsystems` what the manager files now.
    void set_subsystems(const SUBSYSTEMS& subsystems);

    // Watches a dialog window that the module made, so that showing it
    // makes it current and hiding a retired one deletes it.
    void watch(QWidget* dialog);

    // Files `dialog`, a window that the module built after the
    // registration (on first use), as the window of the registered dialog
    // `id` of `subsystem`, and watches it; a visible one becomes current.
    // False when no such dialog is registered or it has a window already.
    bool attach(const QString& subsystem, const QString& id, QWidget* dialog);

    // The window of a registered dialog, or null.
    QWidget* dialog_widget(const QString& subsystem, const QString& id) const;

    // The registered dialog that was shown last and is still visible, or null.
    QWidget* current_dialog() const;

    // The subsystem and id under which the manager files the dialog window
    // `widget`. False for a window that it no longer files (one replaced
    // by a reload) or any other widget.
    bool locate(const QWidget* widget, QString* subsystem, QString* id) const;

    // "subsystem/id" of the filed window `widget`, retired or not; empty for
    // any other widget.
    QString filed_as(const QWidget* widget) const;
    // The title of the definition that filed `widget`; empty when none.
    QString filed_title(const QWidget* widget) const;

    // Makes `dialog`, a registered dialog, the current one; null leaves
    // none current until a registered dialog is shown next.
    void set_current_dialog(QWidget* dialog);

    // The dialogs that are open, in the order they were shown: the
    // registered ones and the replaced ones that are still open.
    QList<OPEN_DIALOG> open_dialogs() const;

    // Retires the windows of `dialogs` except those that `keep` holds.
    void retire(const QList<DIALOG>& dialogs, const SUBSYSTEM* keep);

    // A window that the manager no longer reaches goes now, or, while the
    // user still has it open, when it is next hidden (its OK still runs
    // its command). Call it while the window is still filed, so that its
    // subsystem and id are kept for open_dialogs().
    void retire_widget(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const SUBSYSTEM* filed(const QWidget* widget, const DIALOG** dialog) const;

    SUBSYSTEMS m_subsystems;
    QHash<const QWidget*, QPair<int, int>> m_filed;  // window -> subsystem and dialog index
    QList<QPointer<QWidget>> m_shown;                // dialogs in the order they were last shown
    // Replaced dialogs still open, with the subsystem and id they were
    // filed under; deleted when hidden.
    QHash<const QWidget*, QPair<QString, QString>> m_retiring;
    bool m_none_current = false;  // set_current_dialog(nullptr) until the next show
};
