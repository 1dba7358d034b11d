#pragma once

#include <optional>
#include <string>

#include "Choices.h"
#include "PowerService.h"

namespace nachtwerk {

// The power request an action makes, if any.
std::optional<PowerAction> powerActionOf(ExpiryAction action);

// What the user is told when the system says at arming that it cannot do
// the action (NotAvailable, NotPermitted) or wants a password for it.
std::string unavailableText(PowerAction action, PowerAvailability availability);
std::string authorizationWarningText(PowerAction action);

// Which action failed and why, with the system's own words and the programs
// that hold it back.
std::string failureText(PowerAction action, const PowerOutcome& outcome);

}  // namespace nachtwerk
