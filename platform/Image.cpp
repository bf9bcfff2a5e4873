/*
 * Shows a picture in a label and reports a left button release as a click.
 */
#include "Image.h"

#include <QMouseEvent>
#include <QPixmap>

TImage::TImage(QWidget* parent) : QLabel(parent), TControl(this)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAttribute(Qt::WA_TranslucentBackground);
}

void TImage::SetPicture(const QImage& picture)
{
    // Kept so that turning automatic sizing on later can still take the picture's size.
    picture_ = picture;
    setPixmap(QPixmap::fromImage(picture));
    if (autoSize_) resize(picture.size());
}

void TImage::SetAutoSize(bool v)
{
    autoSize_ = v;
    if (v && !picture_.isNull()) resize(picture_.size());
}

void TImage::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) Fire(OnClick, this);
}
