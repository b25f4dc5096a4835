// SPDX-License-Identifier: BSD-3-Clause
#include "apps/vkt_host/vkt_host_focus_frame.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusFrame>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>

namespace {

// The application's style, except that a focus frame stands above the
// widgets around it (most styles put it beneath them, where the neighbours
// of a widget in a layout without margins hide it), and is drawn in the
// highlight colour of the framed widget rather than in its text colour.
class FRAME_STYLE : public QProxyStyle
{
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element != CE_FocusFrame || option == nullptr) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // The frame copies the palette of the widget it frames only when
        // that palette changes, which may be before it frames it: the
        // colour comes from the framed widget now.
        const auto* frame = qobject_cast<const QFocusFrame*>(widget);
        const QPalette& from = frame != nullptr && frame->widget() != nullptr ? frame->widget()->palette()
                                                                              : option->palette;
        QStyleOption highlighted(*option);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            highlighted.palette.setColor(group, QPalette::WindowText, from.color(group, QPalette::Highlight));
        }
        QProxyStyle::drawControl(element, &highlighted, painter, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_FocusFrame_AboveWidget) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

}  // namespace

VKT_HOST_FOCUS_FRAME::VKT_HOST_FOCUS_FRAME(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    m_frame = new QFocusFrame(window);
    m_frame->setObjectName(QStringLiteral("vkt_host_focus_frame"));
    // Without a base style of its own the proxy draws as the style that
    // the application runs with.
    m_style = new FRAME_STYLE;
    m_style->setParent(this);
    m_frame->setStyle(m_style);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
    follow(QApplication::focusWidget());
}

VKT_HOST_FOCUS_FRAME::~VKT_HOST_FOCUS_FRAME()
{
    // The frame may have moved to another parent; it goes with this object.
    delete m_frame;
}

bool VKT_HOST_FOCUS_FRAME::wants_frame(const QWidget* widget)
{
    return qobject_cast<const QAbstractScrollArea*>(widget) != nullptr
           || qobject_cast<const QAbstractButton*>(widget) != nullptr;
}

int VKT_HOST_FOCUS_FRAME::width() const
{
    return qMax(m_style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_frame),
                m_style->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, m_frame));
}

QWidget* VKT_HOST_FOCUS_FRAME::framed() const
{
    return m_frame != nullptr ? m_frame->widget() : nullptr;
}

void VKT_HOST_FOCUS_FRAME::follow(QWidget* now)
{
    if (m_frame == nullptr || m_window == nullptr) {
        return;
    }
    const bool here = now != nullptr && now->window() == m_window && wants_frame(now);
    m_frame->setWidget(here ? now : nullptr);
}
