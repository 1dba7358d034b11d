#pragma once

#include <cstdint>
#include <functional>

namespace nachtwerk {

// Wakes the computer from standby or hibernation at a moment, where the
// system lets this program do so. At most one wake is asked for at a time.
class WakeService {
public:
    virtual ~WakeService() = default;
    // Asks for a wake at this moment (UTC milliseconds since 1970) in place of
    // any earlier one. When the system cannot set it, refused runs (at once or
    // later, through the event loop); it never runs once the wake is cancelled
    // or replaced.
    virtual void wakeAt(std::int64_t utcMilliseconds, std::function<void()> refused) = 0;
    // The wake's moment has come and its action is still to run: the system
    // is not to send the computer back to sleep before cancel.
    virtual void stayAwake() = 0;
    // No wake is wanted any more, nor staying awake; harmless when none was asked for.
    virtual void cancel() = 0;
};

}  // namespace nachtwerk
