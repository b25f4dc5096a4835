// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The tasks tree of the main window: a tree widget whose current row is
// plain to see and to hear only while the tree has the keyboard focus.
//
// - Without the focus its selected row is drawn in a muted highlight (the
//   palette's own inactive highlight where the theme gives one, otherwise
//   the highlight blended into the base colour), so that a person sees at
//   a glance whether the arrow keys act on the tree or on the console.
// - Without the focus it has no current row: Qt's accessible tree says
//   that its current row has the focus whether the tree has it or not, and
//   a screen reader would meet two objects that claim the focus. The row
//   is kept aside and is current again as soon as the tree gets the focus
//   back (or a key reaches it); current_row() names it in either case.

#include <QPersistentModelIndex>
#include <QTreeWidget>

class VKT_HOST_TASKS_TREE : public QTreeWidget
{
    Q_OBJECT

public:
    explicit VKT_HOST_TASKS_TREE(QWidget* parent = nullptr);
    ~VKT_HOST_TASKS_TREE() override;

    // The current row, also while it is kept aside; null when there is none.
    QTreeWidgetItem* current_row() const;
    // Makes `item` the current, selected row; without the focus it is kept
    // aside at once.
    void set_current_row(QTreeWidgetItem* item);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void keep_current_aside();
    void restore_current();
    // The look of the selected row: the inherited palette's with the focus;
    // without it, the inherited inactive highlight when the theme makes it
    // differ from the active one, otherwise the highlight blended half-way
    // into the base colour, with the normal text colour on it.
    void show_focus(bool focused);

    QPersistentModelIndex m_kept;
};
