#pragma once

#include <functional>

namespace nachtwerk {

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
    virtual void start(TimerHandle timer, int intervalMs) = 0;
    virtual void stop(TimerHandle timer) = 0;
    virtual void remove(TimerHandle timer) = 0;
};

}  // namespace nachtwerk
