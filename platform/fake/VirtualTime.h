#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "Clock.h"
#include "TimerService.h"

namespace nachtwerk {

// A virtual clock and timer service in one, for tests. Time stands still
// until advanced; advancing fires every timer that falls due, in time order,
// timers started by a handler during the advance included. The wall clock
// is the local time of the process's time zone (TZ), so daylight-saving
// changes come out as on a real machine; jumpWallClock moves the wall clock
// without ticking, as a suspended machine sees it on waking. Paced timers
// keep their interval unless pacing is switched on, as the program's own
// timer service paces them.
class VirtualTime : public Clock, public TimerService {
public:
    // Starts at the given local date and time (interpreted in the zone of TZ).
    VirtualTime(int year, int month, int day, int hour, int minute, int second = 0, int millisecond = 0);

    LocalDateTime now() const override;

    TimerHandle add(std::function<void()> onTick) override;
    void start(TimerHandle timer, int intervalMs) override;
    void startPaced(TimerHandle timer, int intervalMs, TickPacing pacing) override;
    void stop(TimerHandle timer) override;
    void remove(TimerHandle timer) override;

    // Runs time forward by the given milliseconds, firing due timers.
    void advance(std::int64_t milliseconds);
    // Runs time forward until the predicate holds after a tick, or the limit passes.
    // Returns whether it held.
    bool advanceUntil(const std::function<bool()>& predicate, std::int64_t limitMs);
    // The wall clock jumps; monotonic time and the timers stand still.
    void jumpWallClock(std::int64_t milliseconds);

    // Delivers paced timers just after each whole second of the wall clock.
    void paceTicks(bool on) { paceTicks_ = on; }
    // Ticks delivered so far, of all timers.
    std::int64_t deliveries() const { return deliveries_; }

    // Milliseconds of monotonic time since construction.
    std::int64_t elapsed() const { return monotonic_; }
    bool running(TimerHandle timer) const;

private:
    struct Entry {
        std::function<void()> onTick;
        bool running = false;
        int interval = 0;
        bool paced = false;
        std::int64_t due = 0;
    };

    bool fireNextDueBefore(std::int64_t limit);
    std::int64_t dueAfterNow(const Entry& entry) const;

    std::int64_t wallEpochMs_;  // UTC milliseconds of the wall clock at monotonic 0
    std::int64_t monotonic_ = 0;
    bool paceTicks_ = false;
    std::int64_t deliveries_ = 0;
    TimerHandle nextHandle_ = 1;
    std::map<TimerHandle, Entry> timers_;
};

}  // namespace nachtwerk
