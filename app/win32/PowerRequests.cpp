/*
 * Forwards each power request of the core to the Win32 power service and ignores the outcome
 * reported back.
 */
#include "PowerRequests.h"

namespace nachtwerk {

void PowerRequests::powerOff() { request(PowerAction::PowerOff); }
void PowerRequests::suspend() { request(PowerAction::Suspend); }
void PowerRequests::hibernate() { request(PowerAction::Hibernate); }

void PowerRequests::request(PowerAction action) {
    service_.request(action, [](const PowerOutcome&) {});
}

}  // namespace nachtwerk
