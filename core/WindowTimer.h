#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "TimerService.h"

namespace nachtwerk {

// A window timer: an enabled flag and an interval. Enabling a running timer
// or setting the interval it has changes nothing; a new interval while
// enabled starts a new period from that moment. The pacing tells the
// service when the tick's outcome can change; the interval stays the rule.
class WindowTimer {
public:
    WindowTimer(TimerService& service, int intervalMs, bool enabled, std::function<void()> onTick,
                TickPacing pacing = TickPacing::EveryInterval);
    ~WindowTimer();
    WindowTimer(const WindowTimer&) = delete;
    WindowTimer& operator=(const WindowTimer&) = delete;

    bool enabled() const { return enabled_; }
    int interval() const { return interval_; }
    TickPacing pacing() const { return pacing_; }
    void setEnabled(bool enabled);
    // A new interval, and with it what the ticks depend on.
    void setInterval(int intervalMs, TickPacing pacing = TickPacing::EveryInterval);
    // Until when the ticks change nothing anyone can see (TimerService::holdTicks).
    void holdTicks(std::optional<std::int64_t> untilWallEpochMs);

private:
    void startService();

    TimerService& service_;
    TimerService::TimerHandle handle_;
    int interval_;
    TickPacing pacing_;
    bool enabled_ = false;
};

}  // namespace nachtwerk
