/*
 * Runs a repeating QTimer, started at construction with 1000 ms, and passes each timeout to
 * OnTimer; a stopped timer stays stopped when its interval changes.
 */
#include "Timer.h"

TTimer::TTimer(QObject* owner) : TComponent(owner)
{
    timer_.setInterval(1000);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Fire(OnTimer, this); });
    timer_.start();
}

void TTimer::SetEnabled(bool v)
{
    enabled_ = v;
    if (v) timer_.start();
    else timer_.stop();
}

void TTimer::SetInterval(int ms)
{
    timer_.setInterval(ms);
    if (enabled_) timer_.start();
}
