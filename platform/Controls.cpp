/*
 * Presents a Qt widget through the controls' properties, mostly by forwarding, so geometry, name,
 * visibility and hint have no second copy here. Colour and cursor are stored as well, and reach
 * the widget only when set. Notifications travel the other way: an event filter on the widget
 * calls the FontChanged and Resized hooks under the guard.
 */
#include "Controls.h"

#include <QEvent>

Qt::CursorShape CursorToQt(TCursor cursor)
{
    switch (cursor) {
    case crIBeam: return Qt::IBeamCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crCross: return Qt::CrossCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
    }
}

// Forwards the widget's own notifications to the control's hooks.
class TControl::Watcher : public QObject {
public:
    Watcher(QWidget* w, TControl* c) : QObject(w), control_(c) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FontChange) Guarded([this] { control_->FontChanged(); });
        else if (e->type() == QEvent::Resize) Guarded([this] { control_->Resized(); });
        // The filter runs before the widget's own handler; false lets the event go on to it.
        return false;
    }

private:
    TControl* control_;
};

TControl::TControl(QWidget* self) : self_(self), watcher_(new Watcher(self, this)), font_(self) {}

// The widget part outlives this part; its notifications must no longer reach the hooks.
TControl::~TControl() { delete watcher_; }

String TControl::Name() const { return FromQ(self_->objectName()); }
void TControl::SetName(const String& name) { self_->setObjectName(ToQ(name)); }

int TControl::Left() const { return self_->x(); }
int TControl::Top() const { return self_->y(); }
int TControl::Width() const { return self_->width(); }
int TControl::Height() const { return self_->height(); }
void TControl::SetLeft(int v) { self_->move(v, self_->y()); }
void TControl::SetTop(int v) { self_->move(self_->x(), v); }
void TControl::SetWidth(int v) { self_->resize(v, self_->height()); }
void TControl::SetHeight(int v) { self_->resize(self_->width(), v); }
void TControl::SetBounds(int left, int top, int width, int height) { self_->setGeometry(left, top, width, height); }

// Tests the control's own flag: a shown control still counts as visible while its parent is
// hidden.
bool TControl::Visible() const { return !self_->isHidden(); }
void TControl::SetVisible(bool v) { self_->setVisible(v); }
bool TControl::Enabled() const { return self_->isEnabled(); }
void TControl::SetEnabled(bool v) { self_->setEnabled(v); }

void TControl::SetParentFont(bool v)
{
    // A default QFont sets no attribute explicitly, so the widget inherits its font again; false
    // changes nothing.
    if (v) self_->setFont(QFont());
}

void TControl::SetColor(TColor c)
{
    color_ = c;
    QPalette p = self_->palette();
    // Both roles are set because plain widgets paint their background from Window and text entry
    // widgets from Base.
    p.setColor(QPalette::Window, ColorToQColor(c));
    p.setColor(QPalette::Base, ColorToQColor(c));
    self_->setPalette(p);
}

void TControl::SetCursor(TCursor c)
{
    cursor_ = c;
    self_->setCursor(CursorToQt(c));
}

String TControl::Hint() const { return FromQ(self_->toolTip()); }
void TControl::SetHint(const String& hint) { self_->setToolTip(ToQ(hint)); }

// Gives null when there is no parent or the parent is a plain Qt widget.
TControl* TControl::Parent() const { return dynamic_cast<TControl*>(self_->parentWidget()); }
