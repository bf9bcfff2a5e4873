#pragma once
#include <QTimer>

#include "Controls.h"

// Ticks come only from the event loop; setting Enabled True starts a new interval.
class TTimer : public TComponent {
public:
    explicit TTimer(QObject* owner);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    int Interval() const { return timer_.interval(); }
    void SetInterval(int ms);

    TNotifyEvent OnTimer;

private:
    QTimer timer_;
    bool enabled_ = true;
};
