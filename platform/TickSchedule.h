#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "TimerService.h"

namespace nachtwerk {

// The monotonic clock and the wall clock, read at one moment, in milliseconds.
struct TimeReading {
    std::int64_t monotonicMs = 0;
    std::int64_t wallEpochMs = 0;  // UTC milliseconds since 1970

    std::int64_t wallAt(std::int64_t monotonic) const { return wallEpochMs + (monotonic - monotonicMs); }
    std::int64_t monotonicAt(std::int64_t wall) const { return monotonicMs + (wall - wallEpochMs); }
};

// When the window timers' ticks fall due, for a timer service that wakes once
// for all of them. A timer ticks every interval from its start, or, paced,
// just after each whole second of the wall clock. A timer whose ticks are
// held until a moment wakes nobody before it: its ticks due before then stay
// due and are taken, in order with every other tick, at the next wake, each
// with the wall moment it fell due at, so that running it then comes out as
// running it on time. A held paced tick is taken once for the seconds it
// missed, as the last of them, since its outcome depends on the clock alone.
class TickSchedule {
public:
    using Handle = TimerService::TimerHandle;
    static constexpr std::int64_t heldForever = TimerService::heldForever;

    struct DueTick {
        Handle timer;
        std::function<void()> onTick;
        std::int64_t wallEpochMs;  // the moment it stands for
    };

    Handle add(std::function<void()> onTick);
    void start(Handle timer, int intervalMs, TickPacing pacing, const TimeReading& now);
    void stop(Handle timer);
    void remove(Handle timer);
    bool running(Handle timer) const;

    // Ticks due before the wall moment (or heldForever) may wait; nullopt: none may.
    void hold(Handle timer, std::optional<std::int64_t> untilWallEpochMs, const TimeReading& now);
    // The wall clock jumped: every hold counted to a moment that is wrong now,
    // and the paced ticks go by the new seconds.
    void wallClockJumped(const TimeReading& now);

    // The monotonic moment of the next tick that is to come on time, if any.
    std::optional<std::int64_t> nextWake() const;
    // Whether any tick is due by then, held or not.
    bool anyDue(std::int64_t monotonicMs) const;
    // The earliest tick due by now, held or not, taken off the schedule
    // (equal moments in creation order); nullopt when none is due.
    std::optional<DueTick> takeNextDue(const TimeReading& now);

private:
    struct Entry {
        std::function<void()> onTick;
        bool running = false;
        bool paced = false;
        std::int64_t interval = 0;
        std::int64_t due = 0;  // monotonic
        std::optional<std::int64_t> heldUntil;  // monotonic, or heldForever
    };

    static std::int64_t pacedDue(const TimeReading& now);
    static std::int64_t firstOnTime(const Entry& entry);

    Handle nextHandle_ = 1;
    std::map<Handle, Entry> timers_;
};

}  // namespace nachtwerk
