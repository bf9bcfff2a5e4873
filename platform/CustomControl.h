#pragma once
// A windowed control that paints itself and may hold child controls, as the classic
// custom control: a virtual Paint on a canvas, an outer border (bsSingle: a sunken 3-D
// client edge, outside the client area), an inner border width, and the notifications a
// compound control needs (mouse down in the client area, focus entering from outside).
#include <QMetaObject>
#include <QWidget>

#include "Canvas.h"
#include "Controls.h"

class TCustomControl : public QWidget, public TWinControl {
public:
    explicit TCustomControl(QWidget* parent);
    ~TCustomControl() override;

    TBorderStyle BorderStyle() const { return borderStyle_; }
    virtual void SetBorderStyle(TBorderStyle style);
    // Inner border width (0 unless set): a frame that thick lies inside the client area.
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int width);

    bool TabStop() const { return tabStop_; }
    virtual void SetTabStop(bool v);

    // The client area (inside the outer border) in client coordinates: (0, 0) to its size.
    TRect ClientRect() const;
    // Where client coordinates start, in the widget's own coordinates.
    QPoint ClientOrigin() const;

    // Marks the whole control for painting.
    void Invalidate() { update(); }

protected:
    // Paints the client area on Canvas(); the outer border is drawn already.
    virtual void Paint() {}
    TCanvas* Canvas() const { return canvas_; }

    // A left button press inside the client area, in client coordinates.
    virtual void MouseDown(int /*x*/, int /*y*/) {}
    // The focus came to this control or one of its children from a control outside it.
    virtual void Enter() {}

    // Places a child in client coordinates; like a child window it shows only inside
    // the client area.
    void PlaceChild(QWidget* child, int left, int top, int width, int height);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int EdgeWidth() const { return borderStyle_ == bsSingle ? 2 : 0; }
    void ClipChild(QWidget* child);
    void ClipChildren();
    void FocusChanged(QWidget* old, QWidget* now);

    TBorderStyle borderStyle_ = bsNone;
    int borderWidth_ = 0;
    bool tabStop_ = false;
    bool entered_ = false;
    TCanvas* canvas_ = nullptr;
    QMetaObject::Connection focusWatch_;
};
