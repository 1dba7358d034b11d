#include "WakingTimerService.h"

namespace nachtwerk {

TimerService::TimerHandle WakingTimerService::add(std::function<void()> onTick) {
    return schedule_.add(std::move(onTick));
}

void WakingTimerService::start(TimerHandle timer, int intervalMs) {
    startPaced(timer, intervalMs, TickPacing::EveryInterval);
}

void WakingTimerService::startPaced(TimerHandle timer, int intervalMs, TickPacing pacing) {
    schedule_.start(timer, intervalMs, pacing, reading());
    planNextWake();
}

void WakingTimerService::stop(TimerHandle timer) {
    schedule_.stop(timer);
    planNextWake();
}

void WakingTimerService::remove(TimerHandle timer) {
    // A timer may be removed from inside its own tick: the tick runs from a copy.
    schedule_.remove(timer);
    planNextWake();
}

void WakingTimerService::holdTicks(TimerHandle timer, std::optional<std::int64_t> untilWallEpochMs) {
    schedule_.hold(timer, untilWallEpochMs, reading());
    planNextWake();
}

void WakingTimerService::catchUp() {
    if (!wakeReadings_.empty()) return;  // inside a wake, which delivers them
    if (schedule_.anyDue(clock_.read().monotonicMs)) wake();
}

void WakingTimerService::wake() {
    ++wakes_;
    wakeReadings_.push_back(clock_.read());
    const TimeReading now = wakeReadings_.back();
    const auto ticks = [this, now] {
        while (const auto tick = schedule_.takeNextDue(now)) {
            // Set before the tick, so that time goes on while a tick runs a dialog.
            planNextWake();
            const std::optional<LocalDateTime> before = clock_.held();
            clock_.hold(tick->wallEpochMs);
            tick->onTick();
            clock_.restore(before);
        }
        // Inside the event, so that a system timer that fails to start is told.
        planNextWake();
    };
    if (runner_) {
        runner_(ticks);
    } else {
        ticks();
    }
    wakeReadings_.pop_back();
}

void WakingTimerService::planNextWake() {
    const std::optional<std::int64_t> next = schedule_.nextWake();
    if (!next) {
        setWakeTimer(std::nullopt);
        return;
    }
    const std::int64_t wait = *next - clock_.read().monotonicMs;
    setWakeTimer(wait > 0 ? wait : 0);
}

void WakingTimerService::wallClockChanged() {
    schedule_.wallClockJumped(reading());
    // A wake even when nothing is due, so that the core plans its holds anew.
    wake();
}

}  // namespace nachtwerk
