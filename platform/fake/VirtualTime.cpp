/*
 * Keeps one monotonic counter and derives the rest from it: the wall clock is a base plus the
 * counter, and each timer stores the counter value at which it falls due. advance and advanceUntil
 * step the counter from one due timer to the next through fireNextDueBefore, which runs the
 * handler on the caller's stack. Handlers therefore see now() at their own due time, not at the
 * end of the advance.
 */
#include "VirtualTime.h"

#include <ctime>
#include <limits>

namespace nachtwerk {

VirtualTime::VirtualTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // -1 lets mktime work out from the zone whether summer time applies; 0 would put summer dates
    // an hour off.
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    wallEpochMs_ = static_cast<std::int64_t>(seconds) * 1000 + millisecond;
}

LocalDateTime VirtualTime::now() const {
    const std::int64_t wall = wallEpochMs_ + monotonic_;
    const std::time_t seconds = static_cast<std::time_t>(wall / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    LocalDateTime result;
    result.date = CalendarDay{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    result.millisecondOfDay =
        ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 + static_cast<int>(wall % 1000);
    return result;
}

TimerService::TimerHandle VirtualTime::add(std::function<void()> onTick) {
    const TimerHandle handle = nextHandle_++;
    timers_[handle].onTick = std::move(onTick);
    return handle;
}

void VirtualTime::start(TimerHandle timer, int intervalMs) { startPaced(timer, intervalMs, TickPacing::EveryInterval); }

void VirtualTime::startPaced(TimerHandle timer, int intervalMs, TickPacing pacing) {
    Entry& entry = timers_.at(timer);
    entry.running = true;
    // At least 1 ms: with 0 the due time would never move on and advance would loop forever.
    entry.interval = intervalMs > 0 ? intervalMs : 1;
    // Decided at the start, so a later paceTicks affects a timer only once it is started again.
    entry.paced = paceTicks_ && pacing == TickPacing::ClockSeconds && entry.interval <= 1000;
    entry.due = dueAfterNow(entry);
}

std::int64_t VirtualTime::dueAfterNow(const Entry& entry) const {
    if (!entry.paced) return monotonic_ + entry.interval;
    const std::int64_t wall = wallEpochMs_ + monotonic_;
    // The double remainder keeps the fraction within 0 to 999 before 1970 too: -250 gives 750.
    return monotonic_ + millisecondsToPacedTick(static_cast<int>(((wall % 1000) + 1000) % 1000));
}

void VirtualTime::stop(TimerHandle timer) {
    auto found = timers_.find(timer);
    if (found != timers_.end()) found->second.running = false;
}

void VirtualTime::remove(TimerHandle timer) { timers_.erase(timer); }

bool VirtualTime::running(TimerHandle timer) const {
    auto found = timers_.find(timer);
    return found != timers_.end() && found->second.running;
}

bool VirtualTime::fireNextDueBefore(std::int64_t limit) {
    // The earliest due timer; equal due times go by handle, i.e. creation order.
    TimerHandle next = 0;
    std::int64_t nextDue = std::numeric_limits<std::int64_t>::max();
    for (const auto& [handle, entry] : timers_) {
        if (entry.running && entry.due < nextDue) {
            next = handle;
            nextDue = entry.due;
        }
    }
    // Handles begin at 1, so 0 means that no timer is running. One due exactly at the limit still
    // fires.
    if (next == 0 || nextDue > limit) return false;
    monotonic_ = nextDue;
    Entry& entry = timers_.at(next);
    // Set before the handler runs, so that a start or stop inside it has the last word.
    entry.due = entry.paced ? dueAfterNow(entry) : entry.due + entry.interval;
    ++deliveries_;
    // The handler may stop, restart or remove any timer, this one included.
    const std::function<void()> onTick = entry.onTick;
    onTick();
    return true;
}

void VirtualTime::advance(std::int64_t milliseconds) {
    const std::int64_t limit = monotonic_ + milliseconds;
    while (fireNextDueBefore(limit)) {
    }
    // Covers the rest after the last tick: 2500 ms with a 1000 ms timer ticks at 1000 and 2000,
    // then stands at 2500.
    monotonic_ = limit;
}

bool VirtualTime::advanceUntil(const std::function<bool()>& predicate, std::int64_t limitMs) {
    const std::int64_t limit = monotonic_ + limitMs;
    while (fireNextDueBefore(limit)) {
        if (predicate()) return true;
    }
    monotonic_ = limit;
    return predicate();
}

void VirtualTime::jumpWallClock(std::int64_t milliseconds) { wallEpochMs_ += milliseconds; }

}  // namespace nachtwerk
