// SPDX-License-Identifier: BSD-3-Clause
#include "omba/vkt/vkt_focus_frame.h"

#include "host/keft_initializer.h"

#include <QApplication>
#include <QEvent>
#include <QFocusFrame>
#include <QWidget>

namespace {
KEFT_INITIALIZER s_keft_initializer("VKT");
}  // namespace

VKT_FOCUS_FRAME::VKT_FOCUS_FRAME(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    m_window->installEventFilter(this);
}

VKT_FOCUS_FRAME::~VKT_FOCUS_FRAME() = default;

QWidget* VKT_FOCUS_FRAME::framed() const
{
    return m_frame != nullptr ? m_frame->widget() : nullptr;
}

// Only a shown window follows the application's focus: a hidden one has no
// focus to show, and thousands of hidden dialogs would otherwise each be told
// of every change of focus.
bool VKT_FOCUS_FRAME::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Show) {
        connect(qApp, &QApplication::focusChanged, this, &VKT_FOCUS_FRAME::focus_changed, Qt::UniqueConnection);
        follow(QApplication::focusWidget());
    } else if (watched == m_window && event->type() == QEvent::Hide) {
        disconnect(qApp, &QApplication::focusChanged, this, nullptr);
        follow(nullptr);
    }
    return QObject::eventFilter(watched, event);
}

void VKT_FOCUS_FRAME::focus_changed(QWidget*, QWidget* now)
{
    follow(now);
}

// Frames `focused` when it is a widget of the window, nothing otherwise
// (the focus in another window, a dialog over this one among them).
void VKT_FOCUS_FRAME::follow(QWidget* focused)
{
    if (focused == nullptr || focused == m_window || focused->window() != m_window) {
        if (m_frame != nullptr) {
            m_frame->setWidget(nullptr);
        }
        return;
    }
    if (m_frame == nullptr) {
        m_frame = new QFocusFrame(m_window);
        m_frame->setObjectName(QStringLiteral("vkt_focus_frame"));
    }
    m_frame->setWidget(focused);
}
