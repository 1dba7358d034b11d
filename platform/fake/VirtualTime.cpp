/*
 * Moves a simulated monotonic clock from one due moment to the next and delivers the ticks found
 * there. The timers live in schedule_; advance and advanceUntil go through wakeBefore, which sets
 * the time, and wake, which runs the handlers. The wall clock is wallEpochMs_ plus monotonic_, so
 * advancing moves both while a jump shifts the wall clock alone.
 */
#include "VirtualTime.h"

#include <ctime>

namespace nachtwerk {

VirtualTime::VirtualTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    std::tm local{};
    // std::tm counts years from 1900 and months from 0: March 2024 is stored as 124 and 2.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value lets mktime work out from the time zone whether daylight saving applies.
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    wallEpochMs_ = static_cast<std::int64_t>(seconds) * 1000 + millisecond;
}

LocalDateTime VirtualTime::now() const {
    return localDateTimeAt(heldClock_ ? *heldClock_ : wallEpochMs_ + monotonic_);
}

TimerService::TimerHandle VirtualTime::add(std::function<void()> onTick) { return schedule_.add(std::move(onTick)); }

void VirtualTime::start(TimerHandle timer, int intervalMs) { startPaced(timer, intervalMs, TickPacing::EveryInterval); }

void VirtualTime::startPaced(TimerHandle timer, int intervalMs, TickPacing pacing) {
    schedule_.start(timer, intervalMs, paceTicks_ ? pacing : TickPacing::EveryInterval, reading());
}

void VirtualTime::stop(TimerHandle timer) { schedule_.stop(timer); }

void VirtualTime::remove(TimerHandle timer) { schedule_.remove(timer); }

void VirtualTime::holdTicks(TimerHandle timer, std::optional<std::int64_t> untilWallEpochMs) {
    if (wakingRunner_) schedule_.hold(timer, untilWallEpochMs, reading());
}

void VirtualTime::catchUp() {
    // waking_ keeps a handler that calls this from starting a wake inside the running one.
    if (wakingRunner_ && !waking_ && schedule_.anyDue(monotonic_)) wake([] { return false; });
}

bool VirtualTime::wake(const std::function<bool()>& predicate) {
    ++wakes_;
    bool held = false;
    const auto ticks = [&] {
        while (const auto tick = schedule_.takeNextDue(reading())) {
            ++deliveries_;
            // The handler may stop, restart or remove any timer, this one included.
            heldClock_ = tick->wallEpochMs;
            tick->onTick();
            heldClock_.reset();
            // Stops at the first tick that satisfies the predicate; others still due stay in the
            // schedule. With a runner the predicate is asked once, after the whole wake.
            if (!wakingRunner_ && predicate()) {
                held = true;
                return;
            }
        }
    };
    if (wakingRunner_) {
        waking_ = true;
        wakingRunner_(ticks);
        waking_ = false;
        // A handler that throws skips the reset in the loop; should the runner catch it, now()
        // would stay held.
        heldClock_.reset();
        return predicate();
    }
    ticks();
    return held;
}

bool VirtualTime::wakeBefore(std::int64_t limit, const std::function<bool()>& predicate) {
    for (;;) {
        const std::optional<std::int64_t> next = schedule_.nextWake();
        if (!next || *next > limit) return false;
        // A tick left by an earlier wake may be overdue; time does not run back for it.
        if (*next > monotonic_) monotonic_ = *next;
        if (wake(predicate)) return true;
    }
}

void VirtualTime::advance(std::int64_t milliseconds) {
    const std::int64_t limit = monotonic_ + milliseconds;
    wakeBefore(limit, [] { return false; });
    // From 0 with one tick due at 400, advance(1000) stops at 400 to deliver it and ends here at
    // 1000.
    monotonic_ = limit;
}

bool VirtualTime::advanceUntil(const std::function<bool()>& predicate, std::int64_t limitMs) {
    const std::int64_t limit = monotonic_ + limitMs;
    if (wakeBefore(limit, predicate)) return true;
    monotonic_ = limit;
    return predicate();
}

void VirtualTime::jumpWallClock(std::int64_t milliseconds) {
    wallEpochMs_ += milliseconds;
    if (!wakingRunner_) return;
    schedule_.wallClockJumped(reading());
    wake([] { return false; });
}

}  // namespace nachtwerk
