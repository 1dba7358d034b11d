#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "HoldableClock.h"
#include "TickSchedule.h"
#include "TimerService.h"

namespace nachtwerk {

// The window timers on one timer of the system, which wakes for the next tick
// due on time. The ticks of one wake run as one event, each with the clock
// held at the moment it stands for; held ticks wait for the next wake or
// event. A system's service gives the timer and tells when the clock changed.
class WakingTimerService : public TimerService {
public:
    // Runs the ticks of one wake; start-up sets it so that they go through
    // the error dispatcher and the windows show the state afterwards.
    using TickRunner = std::function<void(const std::function<void()>& ticks)>;

    explicit WakingTimerService(HoldableClock& clock) : clock_(clock) {}

    void setTickRunner(TickRunner runner) { runner_ = std::move(runner); }

    TimerHandle add(std::function<void()> onTick) override;
    void start(TimerHandle timer, int intervalMs) override;
    void startPaced(TimerHandle timer, int intervalMs, TickPacing pacing) override;
    void stop(TimerHandle timer) override;
    void remove(TimerHandle timer) override;
    void holdTicks(TimerHandle timer, std::optional<std::int64_t> untilWallEpochMs) override;
    void catchUp() override;

    // The wall clock was set, the machine woke or the zone changed: every tick that waits comes now.
    void wallClockChanged();
    // Wake-ups so far.
    std::int64_t wakes() const { return wakes_; }

protected:
    // The system's timer: wake() in that many milliseconds, replacing the one set; nullopt: none.
    // It may throw where the system starts no timer; it is called inside events.
    virtual void setWakeTimer(std::optional<std::int64_t> delayMs) = 0;
    // Delivers every tick due by now.
    void wake();

private:
    TimeReading reading() const { return wakeReadings_.empty() ? clock_.read() : wakeReadings_.back(); }
    void planNextWake();

    HoldableClock& clock_;
    TickSchedule schedule_;
    TickRunner runner_;
    std::vector<TimeReading> wakeReadings_;  // of the wakes delivering now; a tick's dialog may wake again
    std::int64_t wakes_ = 0;
};

}  // namespace nachtwerk
