#pragma once

#include <functional>

#include "TimerService.h"

namespace nachtwerk {

// A window timer: an enabled flag and an interval. Enabling a running timer
// or setting the interval it has changes nothing; a new interval while
// enabled starts a new period from that moment.
class WindowTimer {
public:
    WindowTimer(TimerService& service, int intervalMs, bool enabled, std::function<void()> onTick);
    ~WindowTimer();
    WindowTimer(const WindowTimer&) = delete;
    WindowTimer& operator=(const WindowTimer&) = delete;

    bool enabled() const { return enabled_; }
    int interval() const { return interval_; }
    void setEnabled(bool enabled);
    void setInterval(int intervalMs);

private:
    TimerService& service_;
    TimerService::TimerHandle handle_;
    int interval_;
    bool enabled_ = false;
};

}  // namespace nachtwerk
