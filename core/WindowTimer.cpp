/*
 * Drives one timer of the timer service by an enabled flag, an interval and a pacing. The timer is
 * added on construction and removed on destruction. Changes to the three settings reach it through
 * startService(), which stops it or starts it with the current values.
 */
#include "WindowTimer.h"

namespace nachtwerk {

WindowTimer::WindowTimer(TimerService& service, int intervalMs, bool enabled, std::function<void()> onTick,
                         TickPacing pacing)
    : service_(service), handle_(service.add(std::move(onTick))), interval_(intervalMs), pacing_(pacing) {
    // enabled_ begins as false, so a timer created disabled returns early and is added but not
    // started.
    setEnabled(enabled);
}

WindowTimer::~WindowTimer() { service_.remove(handle_); }

void WindowTimer::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    startService();
}

void WindowTimer::setInterval(int intervalMs, TickPacing pacing) {
    if (intervalMs == interval_ && pacing == pacing_) return;
    interval_ = intervalMs;
    pacing_ = pacing;
    if (enabled_) startService();
}

void WindowTimer::holdTicks(std::optional<std::int64_t> untilWallEpochMs) {
    // Told every time, since the service forgets a hold when the timer stops or the clock jumps.
    service_.holdTicks(handle_, untilWallEpochMs);
}

void WindowTimer::startService() {
    // An interval of zero or less stops the ticks while enabled() still gives true; a later
    // positive interval starts them.
    if (!enabled_ || interval_ <= 0) {
        service_.stop(handle_);
    } else if (pacing_ == TickPacing::EveryInterval) {
        service_.start(handle_, interval_);
    } else {
        service_.startPaced(handle_, interval_, pacing_);
    }
}

}  // namespace nachtwerk
