#pragma once
// Colours and fonts as the programs name them.
#include <QColor>
#include <QFont>
#include <cstdint>

#include "SysUtils.h"

class QWidget;

// $00BBGGRR, or a system colour with the high bit set.
using TColor = std::uint32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clGray = 0x808080;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clScrollBar = 0x80000000;
constexpr TColor clWindow = 0x80000005;
constexpr TColor clWindowText = 0x80000008;
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clBtnShadow = 0x80000010;
constexpr TColor clBtnHighlight = 0x80000014;
constexpr TColor cl3DDkShadow = 0x80000015;
constexpr TColor cl3DLight = 0x80000016;

QColor ColorToQColor(TColor color);

enum class TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4 };
struct TFontStyles {
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// A view of a control's font: reading gives what the widget shows (its own or its
// parent's font), writing makes the font the control's own (ParentFont False).
class TFont {
public:
    explicit TFont(QWidget* widget) : widget_(widget) {}

    String Name() const;
    void SetName(const String& name);
    int Size() const;  // points
    void SetSize(int points);
    int Height() const;  // negative pixel height of the characters, as the classic library keeps it
    void SetHeight(int pixels);
    TColor Color() const;
    void SetColor(TColor color);
    TFontStyles Style() const;
    void SetStyle(TFontStyles style);
    bool Bold() const { return Style().bold; }
    void SetBold(bool bold);

    static int PixelsPerInch();

private:
    void Apply(const QFont& font);
    QWidget* widget_;
    TColor color_ = clWindowText;
};
