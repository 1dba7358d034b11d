#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

namespace nachtwerk {

// How a timer's ticks may be delivered.
enum class TickPacing {
    // One tick each interval from the start, as asked.
    EveryInterval,
    // The tick's outcome can change only when a second of the wall clock
    // begins (a clock shown to the second, a poll for a whole minute). A
    // service may then deliver it once, just after each whole second of the
    // clock, in place of every interval of up to a second: the tick then
    // comes at the same or an earlier moment of the clock than the interval
    // would bring it, and shares its wake-up with the other paced timers.
    ClockSeconds,
};

// Just after a whole second: the first millisecond at which a check for
// "past the moment" of a whole minute holds. A tick that comes early against
// the clock waits the rest of the way.
constexpr int pacedTickMargin = 1;

// The wait from a moment of the clock (its millisecond within the second)
// to the next paced tick. A tick that came before the margin waits for it.
constexpr int millisecondsToPacedTick(int millisecondOfSecond) {
    return millisecondOfSecond < pacedTickMargin ? pacedTickMargin - millisecondOfSecond
                                                 : 1000 - millisecondOfSecond + pacedTickMargin;
}

// Periodic timers delivered on the user-interface thread, one event at a time.
// The window-timer rules (enabling a running timer changes nothing, ...) are
// kept by WindowTimer in the core; this service only starts and stops.
class TimerService {
public:
    using TimerHandle = int;

    virtual ~TimerService() = default;

    // A new, stopped timer whose ticks call onTick.
    virtual TimerHandle add(std::function<void()> onTick) = 0;
    // Starts the timer anew: the first tick comes one interval from now,
    // then one each interval. Starting a running timer restarts its period.
    // A timer the system refuses is an error (std::runtime_error with the
    // user's message), never a timer that silently does not tick.
    virtual void start(TimerHandle timer, int intervalMs) = 0;
    // The same with the ticks' pacing; a service that does not pace keeps
    // the interval, which is always right.
    virtual void startPaced(TimerHandle timer, int intervalMs, TickPacing /*pacing*/) { start(timer, intervalMs); }
    virtual void stop(TimerHandle timer) = 0;
    virtual void remove(TimerHandle timer) = 0;

    // Held until further notice.
    static constexpr std::int64_t heldForever = std::numeric_limits<std::int64_t>::max();
    // The timer's ticks due before that wall moment (UTC milliseconds since
    // 1970, or heldForever) change nothing anyone can see: a service may let
    // them wait and deliver them later, in order with the other ticks, each
    // with the clock reading as at its moment. nullopt: every tick on time.
    // A service that does not hold delivers every tick on time, which is always right.
    virtual void holdTicks(TimerHandle /*timer*/, std::optional<std::int64_t> /*untilWallEpochMs*/) {}
    // Delivers at once every tick that waits, before an event that may look at what they change.
    virtual void catchUp() {}
};

}  // namespace nachtwerk
