#pragma once
// The base of every control: a Qt widget seen through the properties and events that
// the programs use. Each control class derives from its Qt widget and from TControl;
// the Qt parent owns it.
#include <QObject>
#include <QWidget>
#include <functional>
#include <memory>

#include "Component.h"
#include "Graphics.h"
#include "SysUtils.h"

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

// Outer border of a control: none, or a single (sunken 3-D) edge.
enum TBorderStyle : int { bsNone, bsSingle };

enum TCursor : int { crDefault = 0, crArrow = -2, crCross = -3, crIBeam = -4, crHourGlass = -11, crHandPoint = -21 };
Qt::CursorShape CursorToQt(TCursor cursor);


class TControl : public TObject {
public:
    explicit TControl(QWidget* self);
    ~TControl() override;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    QWidget* Widget() const { return self_; }
    String Name() const;
    void SetName(const String& name);

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int v);
    void SetTop(int v);
    void SetWidth(int v);
    void SetHeight(int v);
    void SetBounds(int left, int top, int width, int height);

    bool Visible() const;
    void SetVisible(bool v);
    bool Enabled() const;
    void SetEnabled(bool v);
    TFont* Font() { return &font_; }
    void SetParentFont(bool v);
    TColor Color() const { return color_; }
    void SetColor(TColor c);
    TCursor Cursor() const { return cursor_; }
    virtual void SetCursor(TCursor c);
    String Hint() const;
    void SetHint(const String& hint);

    // The control this one lies on, when that is a control of the layer.
    TControl* Parent() const;

    TNotifyEvent OnClick;

protected:
    // Notifications the classic library sends a control; overridden where a control reacts.
    virtual void FontChanged() {}
    virtual void Resized() {}

private:
    class Watcher;
    QWidget* self_;
    Watcher* watcher_;
    TFont font_;
    TColor color_ = clBtnFace;
    TCursor cursor_ = crDefault;
};

// A control that holds other controls (form, group box, custom control).
class TWinControl : public TControl {
public:
    using TControl::TControl;
};

// Text of the layer (bytes, UTF-8 on screen) to and from Qt.
inline QString ToQ(const String& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline String FromQ(const QString& s)
{
    const QByteArray b = s.toUtf8();
    return String(b.constData(), static_cast<size_t>(b.size()));
}
