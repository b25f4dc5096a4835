// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// A frame in the highlight colour around the widget of one window that has
// the keyboard focus, when it is one whose own look says little of it: a
// view or text box (the tasks tree, the console's output and input, the
// help page) or a button, where a default button and a focused one
// otherwise look alike. The frame follows the focus within the window and
// is gone while the focus is in any other window.
//
// The frame is Qt's QFocusFrame, drawn by the application's style around
// the outside of the widget and stacked above its neighbours; a widget at
// the edge of its window needs a margin of width() for it to show on that
// side. Accessibility tools do not see it.

#include <QFocusFrame>
#include <QObject>
#include <QPointer>

class QStyle;
class QWidget;

class VKT_HOST_FOCUS_FRAME : public QObject
{
    Q_OBJECT

public:
    // Frames the focus within `window`, which owns this object.
    explicit VKT_HOST_FOCUS_FRAME(QWidget* window);
    ~VKT_HOST_FOCUS_FRAME() override;

    // The widget framed now; null when none is.
    QWidget* framed() const;
    QFocusFrame* frame() const { return m_frame; }
    // How far the frame reaches out of the framed widget, in pixels.
    int width() const;

    // Whether a focused `widget` gets the frame.
    static bool wants_frame(const QWidget* widget);

private:
    void follow(QWidget* now);

    QPointer<QWidget> m_window;
    QPointer<QFocusFrame> m_frame;
    QStyle* m_style = nullptr;
};
