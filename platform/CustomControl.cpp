#include "CustomControl.h"

#include <algorithm>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

TCustomControl::TCustomControl(QWidget* parent) : QWidget(parent), TWinControl(this)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    focusWatch_ = QObject::connect(qApp, &QApplication::focusChanged, this,
                                   [this](QWidget* old, QWidget* now) { FocusChanged(old, now); });
}

// The children go in QWidget's destructor, which may move the focus; this part is gone then.
TCustomControl::~TCustomControl() { QObject::disconnect(focusWatch_); }

void TCustomControl::SetBorderStyle(TBorderStyle style)
{
    if (style == borderStyle_) return;
    // Children keep their client coordinates when the border changes.
    const QPoint before = ClientOrigin();
    borderStyle_ = style;
    const QPoint shift = ClientOrigin() - before;
    for (QObject* child : children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) w->move(w->pos() + shift);
    ClipChildren();
    update();
}

void TCustomControl::SetBorderWidth(int width)
{
    borderWidth_ = width < 0 ? 0 : width;
    update();
}

void TCustomControl::SetTabStop(bool v)
{
    tabStop_ = v;
    // The control takes the focus by Tab or from code, never by a click of its own.
    setFocusPolicy(v ? Qt::TabFocus : Qt::NoFocus);
}

QPoint TCustomControl::ClientOrigin() const { return QPoint(EdgeWidth(), EdgeWidth()); }

TRect TCustomControl::ClientRect() const
{
    const int e = EdgeWidth();
    return {0, 0, std::max(0, width() - 2 * e), std::max(0, height() - 2 * e)};
}

void TCustomControl::PlaceChild(QWidget* child, int left, int top, int width, int height)
{
    child->setGeometry(QRect(ClientOrigin() + QPoint(left, top), QSize(std::max(0, width), std::max(0, height))));
    ClipChild(child);
}

void TCustomControl::ClipChild(QWidget* child)
{
    const TRect c = ClientRect();
    const QRect client(ClientOrigin(), QSize(c.Width(), c.Height()));
    const QRect visible = client.intersected(child->geometry());
    if (visible == child->geometry()) {
        child->clearMask();
        return;
    }
    // An empty mask would mean "no mask" to Qt; a child outside the client area gets a
    // region that lies outside the child instead.
    child->setMask(visible.isEmpty() ? QRegion(-1, -1, 1, 1) : QRegion(visible.translated(-child->pos())));
}

void TCustomControl::ClipChildren()
{
    for (QObject* child : children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) ClipChild(w);
}

void TCustomControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    TCanvas canvas(painter);
    if (borderStyle_ == bsSingle) {
        // The sunken client edge: shadow outside, dark shadow inside, lit from the top left.
        TRect r{0, 0, width(), height()};
        canvas.FrameLines(r, clBtnShadow, clBtnHighlight);
        r = {1, 1, width() - 1, height() - 1};
        canvas.FrameLines(r, cl3DDkShadow, cl3DLight);
    }
    const TRect c = ClientRect();
    painter.translate(ClientOrigin());
    painter.setClipRect(QRect(0, 0, c.Width(), c.Height()));
    canvas_ = &canvas;
    Guarded([this] { Paint(); });
    canvas_ = nullptr;
}

void TCustomControl::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint() - ClientOrigin();
    const TRect c = ClientRect();
    if (p.x() < 0 || p.y() < 0 || p.x() >= c.Width() || p.y() >= c.Height()) return;
    Guarded([&] { MouseDown(p.x(), p.y()); });
}

void TCustomControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ClipChildren();
}

void TCustomControl::FocusChanged(QWidget* old, QWidget* now)
{
    const auto inside = [this](const QWidget* w) { return w && (w == this || isAncestorOf(w)); };
    // As the classic form's active control, the focus is followed per window: a message
    // box, a menu or another window coming and going in between is no entering.
    const auto sameWindow = [this](const QWidget* w) { return w && w->window() == window(); };
    if (!inside(now)) {
        if (sameWindow(now)) entered_ = false;
        return;
    }
    if (inside(old) || (!sameWindow(old) && entered_)) return;
    entered_ = true;
    Guarded([this] { Enter(); });
}
