#pragma once
#include <QLabel>

#include "Controls.h"

class TLabel : public QLabel, public TControl {
public:
    explicit TLabel(QWidget* parent);
    String Caption() const { return caption_; }
    void SetCaption(const String& caption);
    void SetAutoSize(bool v);
    void SetTransparent(bool v);
    void SetWordWrap(bool v) { setWordWrap(v); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    String caption_;
    bool autoSize_ = true;
};
