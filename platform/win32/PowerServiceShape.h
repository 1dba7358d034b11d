#pragma once

// The power service's asynchronous shape (check before arming, request with
// an outcome), as the power service interface takes it next. Until then the
// Windows service stands on these types of its own.

#include <functional>
#include <string>

namespace nachtwerk {

enum class PowerAction { PowerOff, Suspend, Hibernate };
// What the system says of an action before a schedule with it is armed.
enum class PowerAvailability { Yes, NotAvailable, NotPermitted, NeedsAuthorization, Unknown };
// The outcome of one request: failed with the system's own words (may be
// empty), or done (for standby and hibernation: the machine woke up again).
struct PowerOutcome {
    bool failed = false;
    std::string reason;
};

}  // namespace nachtwerk
