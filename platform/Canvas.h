#pragma once
// The drawing surface a custom control paints on inside its Paint: brush, font, filled
// rectangles and text placed by the top-left corner of its cell, as the classic canvas.
#include <QFont>

#include "Graphics.h"

class QPainter;

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

enum TBrushStyle : int { bsSolid, bsClear };

struct TBrush {
    TColor Color = clWindow;
    TBrushStyle Style = bsSolid;
};

// The canvas' own font; Assign takes a control's font over.
class TCanvasFont {
public:
    void Assign(const TFont& font);
    void SetSize(int points);
    void SetBold(bool bold) { font_.setBold(bold); }
    TColor Color() const { return color_; }
    const QFont& QtFont() const { return font_; }

private:
    QFont font_;
    TColor color_ = clWindowText;
};

class TCanvas {
public:
    explicit TCanvas(QPainter& painter) : painter_(painter) {}
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TBrush* Brush() { return &brush_; }
    TCanvasFont* Font() { return &font_; }

    // Fills the rectangle with the brush (nothing with a clear brush).
    void FillRect(const TRect& r);
    // Draws the text with the top-left corner of its cell at (x, y); a solid brush fills
    // the cell behind it, a clear one leaves the background as it is.
    void TextOut(int x, int y, const String& text);
    // One-pixel lines along the rectangle's inner edge, top and left in one colour,
    // bottom and right in the other.
    void FrameLines(const TRect& r, TColor topLeft, TColor bottomRight);

private:
    QPainter& painter_;
    TBrush brush_;
    TCanvasFont font_;
};

// A 3-D frame `width` lines thick inside r; r shrinks by the width.
void Frame3D(TCanvas* canvas, TRect& r, TColor topColor, TColor bottomColor, int width);
