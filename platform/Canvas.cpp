/*
 * Draws through a QPainter held by reference, using brush and font state kept in the canvas.
 * FillRect and TextOut read that state at each call, so a change affects later drawing only.
 * FrameLines takes its colours as arguments and ignores the brush; Frame3D repeats it inwards.
 */
#include "Canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <cstdlib>

#include "Controls.h"

void TCanvasFont::Assign(const TFont& font)
{
    // A fresh QFont discards whatever an earlier SetSize or SetBold left behind.
    font_ = QFont(ToQ(font.Name()));
    font_.setPointSize(font.Size() > 0 ? font.Size() : 8);
    const TFontStyles style = font.Style();
    font_.setBold(style.bold);
    font_.setItalic(style.italic);
    font_.setUnderline(style.underline);
    color_ = font.Color();
}

void TCanvasFont::SetSize(int points) { font_.setPointSize(points != 0 ? std::abs(points) : 8); }

namespace {

QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

}  // namespace

void TCanvas::FillRect(const TRect& r)
{
    if (brush_.Style == bsClear || r.Width() <= 0 || r.Height() <= 0) return;
    painter_.fillRect(ToQRect(r), ColorToQColor(brush_.Color));
}

void TCanvas::TextOut(int x, int y, const String& text)
{
    painter_.setFont(font_.QtFont());
    const QFontMetrics metrics(font_.QtFont(), painter_.device());
    const QString t = ToQ(text);
    if (brush_.Style == bsSolid)
        painter_.fillRect(QRect(x, y, metrics.horizontalAdvance(t), metrics.height()), ColorToQColor(brush_.Color));
    painter_.setPen(ColorToQColor(font_.Color()));
    // drawText expects the baseline, so the ascent moves y down from the cell's top.
    painter_.drawText(QPoint(x, y + metrics.ascent()), t);
}

void TCanvas::FrameLines(const TRect& r, TColor topLeft, TColor bottomRight)
{
    if (r.Width() <= 0 || r.Height() <= 0) return;
    const QColor tl = ColorToQColor(topLeft);
    const QColor br = ColorToQColor(bottomRight);
    painter_.fillRect(QRect(r.Left, r.Top, r.Width(), 1), tl);
    painter_.fillRect(QRect(r.Left, r.Top, 1, r.Height()), tl);
    // Bottom is exclusive: with Top 0 and Bottom 10 the last row is 9. Drawn later, this colour
    // wins the shared corners.
    painter_.fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), br);
    painter_.fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), br);
}

void Frame3D(TCanvas* canvas, TRect& r, TColor topColor, TColor bottomColor, int width)
{
    for (int i = 0; i < width; ++i) {
        canvas->FrameLines(r, topColor, bottomColor);
        // Width 2 turns {0, 0, 10, 10} into {2, 2, 8, 8}.
        r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    }
}
