#include "StatusBar.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent), TWinControl(this)
{
    resize(parent ? parent->width() : 200, 19);
    if (parent) parent->installEventFilter(this);
    FollowParent();
}

void TStatusBar::SetSimplePanel(bool v)
{
    simplePanel_ = v;
    update();
}

void TStatusBar::SetSimpleText(const String& text)
{
    simpleText_ = text;
    update();
}

void TStatusBar::AddPanel(int width)
{
    panels_.push_back({width, String()});
    update();
}

void TStatusBar::SetPanelText(int index, const String& text)
{
    panels_.at(static_cast<size_t>(index)).Text = text;
    update();
}

bool TStatusBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) FollowParent();
    return false;
}

// Aligned to the bottom: the bar spans its parent's width and sits on its lower edge.
void TStatusBar::FollowParent()
{
    if (QWidget* p = parentWidget()) setGeometry(0, p->height() - height(), p->width(), height());
}

void TStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    auto drawPanel = [&](const QRect& r, const String& text) {
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = r;
        frame.state |= QStyle::State_Sunken;
        frame.lineWidth = 1;
        style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
        painter.drawText(r.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, ToQ(text));
    };
    if (simplePanel_) {
        drawPanel(rect().adjusted(0, 2, -1, -1), simpleText_);
        return;
    }
    int x = 0;
    for (size_t i = 0; i < panels_.size(); ++i) {
        const bool last = i + 1 == panels_.size();
        const int w = last ? std::max(panels_[i].Width, width() - x) : panels_[i].Width;
        drawPanel(QRect(x, 2, w - 2, height() - 3), panels_[i].Text);
        x += w;
    }
}
