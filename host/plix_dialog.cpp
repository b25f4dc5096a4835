#include "host/plix_dialog.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

namespace {

/*
 * draw_pushpin --
 *	Draws a pushpin into a square pixmap of `size` pixels: a round red head
 *	at the upper right, a collar, and a steel needle pointing to the lower
 *	left. The drawing is made in a 32 x 32 grid and scaled.
 *
 * Results:
 *	The pixmap, transparent around the pin.
 */
QPixmap draw_pushpin(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);

    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.scale(size / 32.0, size / 32.0);

    // The needle, from under the collar to the point.
    QPen needle(QColor(0x70, 0x74, 0x7a));
    needle.setWidthF(2.2);
    needle.setCapStyle(Qt::RoundCap);
    painter.setPen(needle);
    painter.drawLine(QPointF(15.0, 17.0), QPointF(4.0, 28.0));
    QPen shine(QColor(0xd8, 0xdc, 0xe0));
    shine.setWidthF(0.8);
    shine.setCapStyle(Qt::RoundCap);
    painter.setPen(shine);
    painter.drawLine(QPointF(14.0, 17.0), QPointF(6.5, 24.5));

    // The collar between needle and head: a flat disc seen at an angle.
    painter.save();
    painter.translate(15.5, 16.5);
    painter.rotate(-45.0);
    painter.setPen(QPen(QColor(0x7a, 0x10, 0x10), 1.0));
    painter.setBrush(QColor(0xc0, 0x20, 0x20));
    painter.drawEllipse(QRectF(-6.0, -2.2, 12.0, 4.4));
    painter.restore();

    // The stem from the collar up to the head.
    painter.save();
    painter.translate(19.0, 13.0);
    painter.rotate(-45.0);
    painter.setPen(QPen(QColor(0x7a, 0x10, 0x10), 1.0));
    painter.setBrush(QColor(0xd0, 0x28, 0x28));
    painter.drawRect(QRectF(-2.6, -3.5, 5.2, 7.0));
    painter.restore();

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

}  // namespace

/*
 * plix_get_icon --
 *	The host's icon for `icon`.
 *
 * Results:
 *	For PLIX_ICON_PUSHPIN an icon with the pin drawn at 16, 22, 24, 32 and
 *	48 pixels; a null icon for every other value, and also when no
 *	QGuiApplication exists (pixmaps cannot be made then).
 */
QIcon plix_get_icon(PLIX_ICON_ENUM icon)
{
    if (icon != PLIX_ICON_PUSHPIN || qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return QIcon();
    }
    QIcon result;
    for (const int size : {16, 22, 24, 32, 48}) {
        result.addPixmap(draw_pushpin(size));
    }
    return result;
}

PLIX_DIALOG::PLIX_DIALOG(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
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

void PLIX_DIALOG::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
}

std::string PLIX_DIALOG::get_help_topic_string() const
{
    return objectName().toStdString();
}
