// SPDX-License-Identifier: BSD-3-Clause
#include "host/plix_dialog.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

namespace {

// The help system's handler of every dialog's Help.
PLIX_DIALOG::HELP_HANDLER& help_handler()
{
    static PLIX_DIALOG::HELP_HANDLER s_help_handler;
    return s_help_handler;
}

// Draws a round-capped line of `colour` and `width` from `from` to `to`.
void draw_stroke(QPainter& painter, const QColor& colour, qreal width, QPointF from, QPointF to)
{
    QPen pen(colour);
    pen.setWidthF(width);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawLine(from, to);
}

// Draws one part of the pin between needle and head: `draw` paints it about
// the origin, which is moved to `centre` and turned along the needle, outlined
// in dark red and filled with `fill`. The painter's state is restored.
template <typename DRAW> void draw_along_needle(QPainter& painter, QPointF centre, const QColor& fill, DRAW draw)
{
    painter.save();
    painter.translate(centre);
    painter.rotate(-45.0);
    painter.setPen(QPen(QColor(0x7a, 0x10, 0x10), 1.0));
    painter.setBrush(fill);
    draw();
    painter.restore();
}

// A pushpin in a square pixmap of `size` pixels, transparent around it: a
// round red head at the upper right, a collar, and a steel needle pointing to
// the lower left. The drawing is made in a 32 x 32 grid and scaled.
QPixmap draw_pushpin(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);

    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.scale(size / 32.0, size / 32.0);

    // The needle, from under the collar to the point, with its shine.
    draw_stroke(painter, QColor(0x70, 0x74, 0x7a), 2.2, QPointF(15.0, 17.0), QPointF(4.0, 28.0));
    draw_stroke(painter, QColor(0xd8, 0xdc, 0xe0), 0.8, QPointF(14.0, 17.0), QPointF(6.5, 24.5));

    // The collar between needle and head: a flat disc seen at an angle.
    draw_along_needle(painter, QPointF(15.5, 16.5), QColor(0xc0, 0x20, 0x20),
                      [&painter] { painter.drawEllipse(QRectF(-6.0, -2.2, 12.0, 4.4)); });

    // The stem from the collar up to the head.
    draw_along_needle(painter, QPointF(19.0, 13.0), QColor(0xd0, 0x28, 0x28),
                      [&painter] { painter.drawRect(QRectF(-2.6, -3.5, 5.2, 7.0)); });

    // The head, lit from the upper left.
    QRadialGradient light(QPointF(20.0, 7.0), 9.0, QPointF(19.0, 6.0));
    light.setColorAt(0.0, QColor(0xff, 0xa0, 0xa0));
    light.setColorAt(0.45, QColor(0xe8, 0x30, 0x30));
    light.setColorAt(1.0, QColor(0x90, 0x10, 0x10));
    painter.setPen(QPen(QColor(0x70, 0x0c, 0x0c), 1.0));
    painter.setBrush(light);
    painter.drawEllipse(QPointF(22.0, 10.0), 7.0, 7.0);

    painter.end();
    return pixmap;
}

// The same pushpin pushed in, upright, in a square pixmap of `size` pixels:
// its needle is in the board, so that only its shadow, a wide collar resting
// on the board and the head above it show. The outline differs from the loose
// pin's at every size: a round head standing centred on a flat base, not a
// pin lying across the square. Drawn in a 32 x 32 grid and scaled.
QPixmap draw_pinned_pushpin(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);

    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.scale(size / 32.0, size / 32.0);

    // The shadow that the pin throws on the board, to the lower right.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 0x50));
    painter.drawEllipse(QRectF(9.0, 23.0, 20.0, 6.0));

    // The collar, flat on the board.
    painter.setPen(QPen(QColor(0x7a, 0x10, 0x10), 1.0));
    painter.setBrush(QColor(0xc0, 0x20, 0x20));
    painter.drawEllipse(QRectF(5.0, 20.5, 22.0, 7.0));

    // The stem from the collar up to the head.
    painter.setBrush(QColor(0xd0, 0x28, 0x28));
    painter.drawRect(QRectF(12.5, 15.0, 7.0, 8.5));

    // The head, lit from the upper left.
    QRadialGradient light(QPointF(14.0, 6.0), 10.0, QPointF(13.0, 5.0));
    light.setColorAt(0.0, QColor(0xff, 0xa0, 0xa0));
    light.setColorAt(0.45, QColor(0xe8, 0x30, 0x30));
    light.setColorAt(1.0, QColor(0x90, 0x10, 0x10));
    painter.setPen(QPen(QColor(0x70, 0x0c, 0x0c), 1.0));
    painter.setBrush(light);
    painter.drawEllipse(QPointF(16.0, 10.0), 8.0, 8.0);

    painter.end();
    return pixmap;
}

}  // namespace

namespace {

// The pushpin icons of the running application, the loose and the pinned
// one, each drawn on first use; the application's end deletes them.
QIcon* s_pushpin_icon = nullptr;
QIcon* s_pinned_pushpin_icon = nullptr;

void forget_pushpin_icons()
{
    delete s_pushpin_icon;
    s_pushpin_icon = nullptr;
    delete s_pinned_pushpin_icon;
    s_pinned_pushpin_icon = nullptr;
}

}  // namespace

// Each pushpin icon is drawn once per application and every call shares it:
// besides the drawing, Qt files the sizes that a button asks of an icon in
// its pixmap cache under keys of the icon's own pixmaps, so an icon drawn
// anew for every dialog would add to that cache with every dialog made.
QIcon plix_get_icon(PLIX_ICON_ENUM icon)
{
    if ((icon != PLIX_ICON_PUSHPIN && icon != PLIX_ICON_PUSHPIN_PINNED)
        || qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return QIcon();
    }
    QIcon*& shared = icon == PLIX_ICON_PUSHPIN ? s_pushpin_icon : s_pinned_pushpin_icon;
    if (shared == nullptr) {
        if (s_pushpin_icon == nullptr && s_pinned_pushpin_icon == nullptr) {
            qAddPostRoutine(forget_pushpin_icons);
        }
        // The sizes 16, 22, 24, 32 and 48, and each at twice its pixels for
        // a screen with a device pixel ratio of 2, where the 16-pixel pin
        // would otherwise be stretched.
        shared = new QIcon();
        for (const int size : {16, 22, 24, 32, 44, 48, 64, 96}) {
            shared->addPixmap(icon == PLIX_ICON_PUSHPIN ? draw_pushpin(size) : draw_pinned_pushpin(size));
        }
    }
    return *shared;
}

// F1 is the platform's key for help (QKeySequence::HelpContents), in any
// widget of the dialog.
PLIX_DIALOG::PLIX_DIALOG(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    auto* help_key = new QShortcut(QKeySequence(QKeySequence::HelpContents), this);
    help_key->setContext(Qt::WindowShortcut);
    connect(help_key, &QShortcut::activated, this, &PLIX_DIALOG::show_help);
}

PLIX_DIALOG::~PLIX_DIALOG() = default;

void PLIX_DIALOG::done(int result)
{
    QDialog::done(result);
}

void PLIX_DIALOG::childEvent(QChildEvent* event)
{
    QDialog::childEvent(event);
}

void PLIX_DIALOG::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
}

// The Help button exists only once the derived dialog has built its form,
// so it is found when the dialog is shown; the connection is made once.
void PLIX_DIALOG::showEvent(QShowEvent* event)
{
    if (auto* help = findChild<QPushButton*>(QStringLiteral("m_help_button"))) {
        connect(help, &QPushButton::clicked, this, &PLIX_DIALOG::show_help, Qt::UniqueConnection);
    }
    QDialog::showEvent(event);
}

void PLIX_DIALOG::set_help_handler(HELP_HANDLER handler)
{
    help_handler() = std::move(handler);
}

void PLIX_DIALOG::show_help()
{
    const HELP_HANDLER handler = help_handler();
    if (handler) {
        handler(this, get_help_topic_string());
    }
}

std::string PLIX_DIALOG::get_help_topic_string() const
{
    return objectName().toStdString();
}
