/*
 * Keeps each timer's next due moment on the monotonic clock and works out when to wake and which
 * tick to run. A hold delays only the wake: nextWake looks past held ticks, while takeNextDue
 * still hands them out, one at a time, and moves that timer on. The caller loops on takeNextDue
 * with one fixed reading until it returns nothing.
 */
#include "TickSchedule.h"

namespace nachtwerk {

namespace {

constexpr std::int64_t secondMs = 1000;

// The second modulo keeps the result in 0..999 for negative input: -1 gives 999.
int millisecondOfSecond(std::int64_t wallEpochMs) { return static_cast<int>(((wallEpochMs % secondMs) + secondMs) % secondMs); }

// The last paced moment of the wall clock at or before the given one.
std::int64_t lastPacedMoment(std::int64_t wallEpochMs) {
    // With a margin of 1, 5000 gives 4001 and 5001 gives itself.
    return wallEpochMs - millisecondOfSecond(wallEpochMs - pacedTickMargin);
}

}  // namespace

TickSchedule::Handle TickSchedule::add(std::function<void()> onTick) {
    const Handle handle = nextHandle_++;
    timers_[handle].onTick = std::move(onTick);
    return handle;
}

std::int64_t TickSchedule::pacedDue(const TimeReading& now) {
    return now.monotonicMs + millisecondsToPacedTick(millisecondOfSecond(now.wallEpochMs));
}

void TickSchedule::start(Handle timer, int intervalMs, TickPacing pacing, const TimeReading& now) {
    auto found = timers_.find(timer);
    if (found == timers_.end()) return;
    Entry& entry = found->second;
    entry.running = true;
    // Longer intervals than a second would come later, not earlier, when paced.
    entry.paced = pacing == TickPacing::ClockSeconds && intervalMs <= secondMs;
    // At least 1, since firstOnTime divides by it and takeNextDue must move due forward.
    entry.interval = entry.paced ? secondMs : (intervalMs > 0 ? intervalMs : 1);
    entry.due = entry.paced ? pacedDue(now) : now.monotonicMs + entry.interval;
}

void TickSchedule::stop(Handle timer) {
    auto found = timers_.find(timer);
    if (found == timers_.end()) return;
    found->second.running = false;
    // A hold ends with stop, whereas start leaves one in place.
    found->second.heldUntil.reset();
}

void TickSchedule::remove(Handle timer) { timers_.erase(timer); }

bool TickSchedule::running(Handle timer) const {
    auto found = timers_.find(timer);
    return found != timers_.end() && found->second.running;
}

void TickSchedule::hold(Handle timer, std::optional<std::int64_t> untilWallEpochMs, const TimeReading& now) {
    auto found = timers_.find(timer);
    if (found == timers_.end()) return;
    if (!untilWallEpochMs) {
        found->second.heldUntil.reset();
    } else if (*untilWallEpochMs == heldForever) {
        // Stored unconverted, as firstOnTime and nextWake compare with this exact value.
        found->second.heldUntil = heldForever;
    } else {
        found->second.heldUntil = now.monotonicAt(*untilWallEpochMs);
    }
}

void TickSchedule::wallClockJumped(const TimeReading& now) {
    for (auto& [handle, entry] : timers_) {
        entry.heldUntil.reset();
        if (entry.running && entry.paced) entry.due = pacedDue(now);
    }
}

std::int64_t TickSchedule::firstOnTime(const Entry& entry) {
    if (!entry.heldUntil || entry.due >= *entry.heldUntil) return entry.due;
    if (*entry.heldUntil == heldForever) return heldForever;
    // Rounds up to whole intervals: due 1000, interval 300 and held until 2000 give 4, so 2200 is
    // the first tick not held.
    const std::int64_t missed = (*entry.heldUntil - entry.due + entry.interval - 1) / entry.interval;
    return entry.due + missed * entry.interval;
}

std::optional<std::int64_t> TickSchedule::nextWake() const {
    std::optional<std::int64_t> earliest;
    for (const auto& [handle, entry] : timers_) {
        if (!entry.running) continue;
        const std::int64_t onTime = firstOnTime(entry);
        if (onTime != heldForever && (!earliest || onTime < *earliest)) earliest = onTime;
    }
    return earliest;
}

bool TickSchedule::anyDue(std::int64_t monotonicMs) const {
    for (const auto& [handle, entry] : timers_) {
        if (entry.running && entry.due <= monotonicMs) return true;
    }
    return false;
}

std::optional<TickSchedule::DueTick> TickSchedule::takeNextDue(const TimeReading& now) {
    auto next = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        const Entry& entry = it->second;
        // Strictly less, so that of equal moments the lowest handle, met first in the map, wins.
        if (entry.running && entry.due <= now.monotonicMs && (next == timers_.end() || entry.due < next->second.due)) {
            next = it;
        }
    }
    if (next == timers_.end()) return std::nullopt;
    Entry& entry = next->second;
    const bool held = entry.heldUntil && entry.due < *entry.heldUntil;
    DueTick tick{next->first, entry.onTick, now.wallEpochMs};
    if (entry.paced) {
        if (held) tick.wallEpochMs = lastPacedMoment(now.wallEpochMs);
        // Later than now by at least 1 ms, so one reading takes a paced timer once.
        entry.due = pacedDue(now);
    } else {
        if (held) tick.wallEpochMs = now.wallAt(entry.due);
        // One interval only: an overdue timer stays due and is taken again for each tick it
        // missed. The wall moment above needs the old due.
        entry.due += entry.interval;
    }
    return tick;
}

}  // namespace nachtwerk
