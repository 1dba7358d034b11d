#include "WindowTimer.h"

namespace nachtwerk {

WindowTimer::WindowTimer(TimerService& service, int intervalMs, bool enabled, std::function<void()> onTick)
    : service_(service), handle_(service.add(std::move(onTick))), interval_(intervalMs) {
    setEnabled(enabled);
}

WindowTimer::~WindowTimer() { service_.remove(handle_); }

void WindowTimer::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled_ && interval_ > 0) {
        service_.start(handle_, interval_);
    } else {
        service_.stop(handle_);
    }
}

void WindowTimer::setInterval(int intervalMs) {
    if (intervalMs == interval_) return;
    interval_ = intervalMs;
    if (!enabled_) return;
    if (interval_ > 0) {
        service_.start(handle_, interval_);
    } else {
        service_.stop(handle_);
    }
}

}  // namespace nachtwerk
