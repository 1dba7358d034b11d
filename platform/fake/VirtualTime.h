#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "Clock.h"
#include "TickSchedule.h"
#include "TimerService.h"

namespace nachtwerk {

// A virtual clock and timer service in one, for tests. Time stands still
// until advanced; advancing fires every timer that falls due, in time order,
// timers started by a handler during the advance included. The wall clock
// is the local time of the process's time zone (TZ), so daylight-saving
// changes come out as on a real machine; jumpWallClock moves the wall clock
// without ticking, as a suspended machine sees it on waking. Paced timers
// keep their interval unless pacing is switched on, as the program's own
// timer service paces them. Held ticks are delivered on time too, unless
// waking is switched on, as the program's own timer service wakes.
class VirtualTime : public Clock, public TimerService {
public:
    using TickRunner = std::function<void(const std::function<void()>& ticks)>;

    // Starts at the given local date and time (interpreted in the zone of TZ).
    VirtualTime(int year, int month, int day, int hour, int minute, int second = 0, int millisecond = 0);

    LocalDateTime now() const override;

    TimerHandle add(std::function<void()> onTick) override;
    void start(TimerHandle timer, int intervalMs) override;
    void startPaced(TimerHandle timer, int intervalMs, TickPacing pacing) override;
    void stop(TimerHandle timer) override;
    void remove(TimerHandle timer) override;
    void holdTicks(TimerHandle timer, std::optional<std::int64_t> untilWallEpochMs) override;
    void catchUp() override;

    // Runs time forward by the given milliseconds, firing due timers.
    void advance(std::int64_t milliseconds);
    // Runs time forward until the predicate holds after a tick, or the limit passes.
    // Returns whether it held.
    bool advanceUntil(const std::function<bool()>& predicate, std::int64_t limitMs);
    // The wall clock jumps; monotonic time and the timers stand still. With
    // waking on, the service hears of it as the kernel tells a real one.
    void jumpWallClock(std::int64_t milliseconds);

    // Delivers paced timers just after each whole second of the wall clock.
    void paceTicks(bool on) { paceTicks_ = on; }
    // Wakes only for ticks that are not held, as the program's timer service
    // does; the ticks of one wake run as one event through the runner.
    void wakeOnlyForUnheldTicks(TickRunner runner) { wakingRunner_ = std::move(runner); }
    // Ticks delivered so far, of all timers.
    std::int64_t deliveries() const { return deliveries_; }
    // Wake-ups so far (each tick is one, unless waking is on).
    std::int64_t wakes() const { return wakes_; }

    // Milliseconds of monotonic time since construction.
    std::int64_t elapsed() const { return monotonic_; }
    bool running(TimerHandle timer) const { return schedule_.running(timer); }

private:
    TimeReading reading() const { return {monotonic_, wallEpochMs_ + monotonic_}; }
    // One wake at the current moment: every due tick, in order.
    bool wake(const std::function<bool()>& predicate);
    bool wakeBefore(std::int64_t limit, const std::function<bool()>& predicate);

    std::int64_t wallEpochMs_;  // UTC milliseconds of the wall clock at monotonic 0
    std::int64_t monotonic_ = 0;
    bool paceTicks_ = false;
    TickRunner wakingRunner_;
    bool waking_ = false;  // inside a wake
    std::optional<std::int64_t> heldClock_;  // the moment the running tick stands for
    std::int64_t deliveries_ = 0;
    std::int64_t wakes_ = 0;
    TickSchedule schedule_;
};

}  // namespace nachtwerk
