#include "LampPictures.h"

#include <QPainter>
#include <QRadialGradient>

namespace {

QColor BaseColour(TLampColour colour)
{
    switch (colour) {
    case TLampColour::Red: return QColor(214, 28, 28);
    case TLampColour::Green: return QColor(28, 176, 48);
    case TLampColour::Grey: break;
    }
    return QColor(150, 150, 150);
}

}  // namespace

QImage LampPicture(TLampColour colour)
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);

    const QColor base = BaseColour(colour);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Light falls from the upper left: a bright spot there, the rim darker.
    QRadialGradient body(QPointF(12, 11), 18, QPointF(11, 10));
    body.setColorAt(0.0, base.lighter(175));
    body.setColorAt(0.45, base);
    body.setColorAt(1.0, base.darker(190));
    p.setPen(QPen(base.darker(240), 1.2));
    p.setBrush(body);
    p.drawEllipse(QRectF(2.5, 2.5, 27, 27));

    QRadialGradient glint(QPointF(11, 9), 6);
    glint.setColorAt(0.0, QColor(255, 255, 255, 200));
    glint.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glint);
    p.drawEllipse(QRectF(5, 3.5, 12, 10));
    return image;
}
