#pragma once

#include <functional>
#include <string>
#include <vector>

namespace nachtwerk {

enum class PowerAction { PowerOff, Suspend, Hibernate };

// What the system says of an action before a schedule with it is armed.
enum class PowerAvailability { Yes, NotAvailable, NotPermitted, NeedsAuthorization, Unknown };

// Why a request failed, as far as the system tells; the core words it.
enum class PowerFailure {
    Refused,             // refused for a reason the system does not name
    NotPermitted,        // this user may not do it
    NeedsAuthorization,  // the system wants a password (another user logged in, for instance)
    Blocked,             // programs hold a block inhibitor; see blockers
    NotAvailable,        // this machine cannot do it (no swap for hibernation, for instance)
    NoAnswer,            // the system did not answer in time
    NoService,           // nobody on the system's side to ask
};

// A program that holds the action back, in the system's own words.
struct PowerBlocker {
    std::string who;
    std::string why;
};

// The outcome of one request: failed with the system's own words (may be
// empty), or done (for standby and hibernation: the machine woke up again).
struct PowerOutcome {
    bool failed = false;
    std::string reason;
    PowerFailure failure = PowerFailure::Refused;
    std::vector<PowerBlocker> blockers;
};

// Power requests to the system. No call may freeze the user interface; the
// German texts about the answers are the core's.
class PowerService {
public:
    virtual ~PowerService() = default;
    // Whether the action can be done now. The answer comes later through the
    // event loop (or at once); Unknown when the system does not answer in time.
    virtual void check(PowerAction action, std::function<void(PowerAvailability)> answer) = 0;
    // Makes the request once, never interactively. The outcome comes later
    // through the event loop (or at once).
    virtual void request(PowerAction action, std::function<void(const PowerOutcome&)> outcome) = 0;
};

}  // namespace nachtwerk
