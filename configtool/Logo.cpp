#include "Logo.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QImage MornelixLogo()
{
    QImage logo(133, 39, QImage::Format_ARGB32_Premultiplied);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient fill(0, 0, 0, 39);
    fill.setColorAt(0, QColor(0x1f, 0x5f, 0xc8));
    fill.setColorAt(1, QColor(0x0b, 0x2f, 0x73));
    QPainterPath plate;
    plate.addRoundedRect(QRectF(0.5, 0.5, 132, 38), 7, 7);
    p.fillPath(plate, fill);

    // A receipt leaving a printer slot, left of the name.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xff, 0xff));
    p.drawRoundedRect(QRectF(7, 20, 24, 11), 2, 2);
    p.setBrush(QColor(0xf2, 0xf2, 0xf2));
    p.drawRect(QRectF(11, 7, 16, 14));
    p.setPen(QPen(QColor(0x0b, 0x2f, 0x73), 1));
    for (int y = 10; y <= 17; y += 3) p.drawLine(QPointF(13, y), QPointF(25, y));

    QFont name("Liberation Sans");
    name.setPixelSize(17);
    name.setBold(true);
    p.setFont(name);
    p.setPen(Qt::white);
    p.drawText(QRectF(36, 3, 95, 22), Qt::AlignLeft | Qt::AlignVCenter, "MORNELIX");
    QFont line("Liberation Sans");
    line.setPixelSize(9);
    p.setFont(line);
    p.setPen(QColor(0xcf, 0xe0, 0xff));
    p.drawText(QRectF(36, 23, 95, 12), Qt::AlignLeft | Qt::AlignVCenter, "RECEIPT PRINTERS");
    return logo;
}
