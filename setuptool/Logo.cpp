/*
 * Draws the logo in memory with QPainter: a bold name at the left, a small receipt symbol and a
 * line of text, in white on a blue ground. Antialiasing is off for shapes and for both fonts,
 * since smoothed edges would add colours between the two.
 */
#include "Logo.h"

#include <QFont>
#include <QPainter>

QImage MakerLogo()
{
    const QColor ground(0, 51, 153);
    const QColor ink(Qt::white);
    QImage image(413, 38, QImage::Format_RGB32);
    image.fill(ground);

    QPainter painter(&image);
    // No smoothing anywhere, so the picture keeps its two colours.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setPen(ink);
    painter.setBrush(ink);

    QFont brand("Liberation Sans");
    brand.setPixelSize(28);
    brand.setBold(true);
    brand.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(brand);
    painter.drawText(QRect(12, 0, 200, 38), Qt::AlignLeft | Qt::AlignVCenter, "MORNELIX");

    // A receipt coming out of a printer, right of the name.
    painter.drawRect(214, 8, 2, 22);
    painter.fillRect(226, 6, 22, 26, ink);
    // y takes 10, 15, 20 and 25: four printed lines on the receipt.
    for (int y = 10; y < 30; y += 5) painter.fillRect(229, y, 16, 2, ground);

    QFont line("Liberation Sans");
    line.setPixelSize(16);
    line.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(line);
    painter.drawText(QRect(262, 0, 146, 38), Qt::AlignLeft | Qt::AlignVCenter, "Receipt Printers");
    // The painter lets go of the image before it is returned.
    painter.end();
    return image;
}
