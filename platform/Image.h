#pragma once
#include <QImage>
#include <QLabel>

#include "Controls.h"

// A picture on a form; with AutoSize the control takes the picture's size.
class TImage : public QLabel, public TControl {
public:
    explicit TImage(QWidget* parent);
    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& picture);
    void SetAutoSize(bool v);
    void SetTransparent(bool v) { setAutoFillBackground(!v); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    bool autoSize_ = false;
};
