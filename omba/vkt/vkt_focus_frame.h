// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// A frame around the widget that has the keyboard focus in a window, drawn
// by the style (QFocusFrame), for widgets whose own look hardly shows the
// focus. In the default style a push button with the focus looks like the
// default button, and a tool button with the focus like one without it.

#include <QObject>
#include <QPointer>

class QEvent;
class QFocusFrame;
class QWidget;

class VKT_FOCUS_FRAME : public QObject
{
    Q_OBJECT

public:
    // Frames the focus widget of `window` while the window is shown.
    explicit VKT_FOCUS_FRAME(QWidget* window);
    ~VKT_FOCUS_FRAME() override;

    // The widget framed now, null when none is.
    QWidget* framed() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focus_changed(QWidget* old, QWidget* now);
    void follow(QWidget* focused);

    QWidget* m_window = nullptr;
    QPointer<QFocusFrame> m_frame;
};
