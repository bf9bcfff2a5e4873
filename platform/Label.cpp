#include "Label.h"

#include <QMouseEvent>

TLabel::TLabel(QWidget* parent) : QLabel(parent), TControl(this)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::SetCaption(const String& caption)
{
    caption_ = caption;
    setText(ToQ(caption));
    if (autoSize_) adjustSize();
}

void TLabel::SetAutoSize(bool v)
{
    autoSize_ = v;
    if (v) adjustSize();
}

void TLabel::SetTransparent(bool v) { setAutoFillBackground(!v); }

void TLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Fire(OnClick, this);
}
