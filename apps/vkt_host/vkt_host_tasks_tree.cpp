// SPDX-License-Identifier: BSD-3-Clause
#include "apps/vkt_host/vkt_host_tasks_tree.h"

#include <QApplication>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPalette>

namespace {

// `colour` moved `share` of the way towards `onto`.
QColor blend(const QColor& colour, const QColor& onto, qreal share)
{
    return QColor::fromRgbF(colour.redF() + (onto.redF() - colour.redF()) * share,
                            colour.greenF() + (onto.greenF() - colour.greenF()) * share,
                            colour.blueF() + (onto.blueF() - colour.blueF()) * share);
}

}  // namespace

VKT_HOST_TASKS_TREE::VKT_HOST_TASKS_TREE(QWidget* parent)
    : QTreeWidget(parent)
{
    show_focus(false);
}

VKT_HOST_TASKS_TREE::~VKT_HOST_TASKS_TREE() = default;

QTreeWidgetItem* VKT_HOST_TASKS_TREE::current_row() const
{
    if (QTreeWidgetItem* current = currentItem()) {
        return current;
    }
    return m_kept.isValid() ? itemFromIndex(m_kept) : nullptr;
}

void VKT_HOST_TASKS_TREE::set_current_row(QTreeWidgetItem* item)
{
    m_kept = QPersistentModelIndex();
    setCurrentItem(item);
    if (!hasFocus()) {
        keep_current_aside();
    }
}

// The row stays selected; only the selection model's current index goes.
void VKT_HOST_TASKS_TREE::keep_current_aside()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
        return;
    }
    m_kept = QPersistentModelIndex(current);
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void VKT_HOST_TASKS_TREE::restore_current()
{
    if (m_kept.isValid() && !currentIndex().isValid()) {
        selectionModel()->setCurrentIndex(m_kept, QItemSelectionModel::NoUpdate);
    }
    m_kept = QPersistentModelIndex();
}

// The row kept aside is made current again before the tree takes the focus,
// so that the tree tells assistive technology about that row (and does not
// pick its first row instead).
void VKT_HOST_TASKS_TREE::focusInEvent(QFocusEvent* event)
{
    restore_current();
    show_focus(true);
    QTreeWidget::focusInEvent(event);
}

void VKT_HOST_TASKS_TREE::focusOutEvent(QFocusEvent* event)
{
    QTreeWidget::focusOutEvent(event);
    keep_current_aside();
    show_focus(false);
}

// A key that reaches the tree acts on its row, focus or not.
void VKT_HOST_TASKS_TREE::keyPressEvent(QKeyEvent* event)
{
    restore_current();
    QTreeWidget::keyPressEvent(event);
}

void VKT_HOST_TASKS_TREE::show_focus(bool focused)
{
    setPalette(QPalette());
    if (focused) {
        return;
    }
    QPalette muted = palette();
    QColor highlight = muted.color(QPalette::Inactive, QPalette::Highlight);
    QColor text = muted.color(QPalette::Inactive, QPalette::HighlightedText);
    if (highlight == muted.color(QPalette::Active, QPalette::Highlight)) {
        highlight = blend(highlight, muted.color(QPalette::Active, QPalette::Base), 0.6);
        text = muted.color(QPalette::Active, QPalette::Text);
    }
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        muted.setColor(group, QPalette::Highlight, highlight);
        muted.setColor(group, QPalette::HighlightedText, text);
    }
    setPalette(muted);
}
