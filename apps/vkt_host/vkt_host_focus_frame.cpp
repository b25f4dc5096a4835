#include "apps/vkt_host/vkt_host_focus_frame.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusFrame>
#include <QProxyStyle>
#include <QWidget>

namespace {

// The application's style, except that a focus frame stands above the
// widgets around it: most styles put it beneath them, where the neighbours
// of a widget in a layout without margins hide it.
class FRAME_STYLE : public QProxyStyle
{
public:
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
    QPalette palette = m_frame->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, palette.color(group, QPalette::Highlight));
    }
    m_frame->setPalette(palette);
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
