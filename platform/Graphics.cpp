/*
 * Translates colour numbers into Qt colours and gives access to a widget's font and text colour.
 * The font setters copy the widget's current font, change one property and pass the copy to Apply,
 * so the other properties keep their values. Size and height convert into each other through the
 * screen's vertical dots per inch. The text colour goes through the widget's palette, not its
 * font.
 */
#include "Graphics.h"

#include <QApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <cstdlib>

QColor ColorToQColor(TColor color)
{
    if (color & 0x80000000u) {
        const QPalette p = QApplication::palette();
        switch (color) {
        case clWindow: return p.color(QPalette::Base);
        case clWindowText: return p.color(QPalette::Text);
        case clBtnFace: return p.color(QPalette::Button);
        case clBtnShadow: return p.color(QPalette::Dark);
        case clBtnHighlight: return p.color(QPalette::Light);
        case cl3DDkShadow: return p.color(QPalette::Shadow);
        case cl3DLight: return p.color(QPalette::Midlight);
        // A system colour without a case of its own, such as clScrollBar, gets the window
        // background.
        default: return p.color(QPalette::Window);
        }
    }
    // Red is the lowest byte: clMaroon, 0x000080, gives red 128 with green and blue 0.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

int TFont::PixelsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
}

String TFont::Name() const { return widget_->font().family().toStdString(); }

void TFont::SetName(const String& name)
{
    QFont f = widget_->font();
    f.setFamily(QString::fromStdString(name));
    Apply(f);
}

int TFont::Size() const { return widget_->font().pointSize(); }

void TFont::SetSize(int points)
{
    QFont f = widget_->font();
    f.setPointSize(std::abs(points));
    Apply(f);
}

int TFont::Height() const
{
    // MulDiv rounding: -(Size * PixelsPerInch / 72), rounded half away from zero.
    return -static_cast<int>((static_cast<long long>(Size()) * PixelsPerInch() + 36) / 72);
}

void TFont::SetHeight(int pixels)
{
    // The sign is dropped and the size is in whole points, so a height may not read back the same:
    // at 96 dots per inch, -14 gives (1008 + 48) / 96 = 11 points, which Height returns as -15.
    SetSize(static_cast<int>((static_cast<long long>(std::abs(pixels)) * 72 + PixelsPerInch() / 2) / PixelsPerInch()));
}

TColor TFont::Color() const { return color_; }

void TFont::SetColor(TColor color)
{
    // Kept as given, since the palette holds only the resolved colour.
    color_ = color;
    QPalette p = widget_->palette();
    const QColor c = ColorToQColor(color);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    widget_->setPalette(p);
}

TFontStyles TFont::Style() const
{
    const QFont f = widget_->font();
    return {f.bold(), f.italic(), f.underline()};
}

void TFont::SetStyle(TFontStyles style)
{
    QFont f = widget_->font();
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setUnderline(style.underline);
    Apply(f);
}

void TFont::SetBold(bool bold)
{
    TFontStyles s = Style();
    s.bold = bold;
    SetStyle(s);
}

void TFont::Apply(const QFont& font) { widget_->setFont(font); }
