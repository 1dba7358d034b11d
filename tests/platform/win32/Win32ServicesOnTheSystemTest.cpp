// The services with the system's own calls, where that is safe: no request
// to switch anything off is made here.
#include <gtest/gtest.h>

#include <optional>

#include "Win32PowerService.h"

namespace nachtwerk {
namespace {

TEST(Win32ServicesOnTheSystem, ThePrivilegeStepsAndTheChecksGetAnAnswer) {
    Win32PowerService service;
    for (PowerAction action : {PowerAction::PowerOff, PowerAction::Suspend, PowerAction::Hibernate}) {
        std::optional<PowerAvailability> answer;
        service.check(action, [&](PowerAvailability a) { answer = a; });
        ASSERT_TRUE(answer.has_value());
        EXPECT_NE(*answer, PowerAvailability::Unknown) << static_cast<int>(action);
    }
}

}  // namespace
}  // namespace nachtwerk
