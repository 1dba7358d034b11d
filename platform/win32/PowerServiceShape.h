#pragma once

// The power service's asynchronous shape (check before arming, request with
// an outcome), as the power service interface takes it next. Until then the
// Windows service stands on these types of its own.

#include <functional>
#include <string>
#include <vector>

namespace nachtwerk {

enum class PowerAction { PowerOff, Suspend, Hibernate };
// What the system says of an action before a schedule with it is armed.
enum class PowerAvailability { Yes, NotAvailable, NotPermitted, NeedsAuthorization, Unknown };
// Why a request failed, as far as the system tells; the core words it.
enum class PowerFailure { Refused, NotPermitted, NeedsAuthorization, Blocked, NotAvailable, NoAnswer, NoService };

// A program that holds the action back, in the system's own words.
struct PowerBlocker {
    std::string who;
    std::string why;
};

// The outcome of one request: failed with the system's own words (may be
// empty), or done (for standby and hibernation: the machine woke up again).
struct PowerOutcome {
    bool failed = false;
    PowerFailure failure = PowerFailure::Refused;
    std::string reason;
    std::vector<PowerBlocker> blockers;
};

}  // namespace nachtwerk
