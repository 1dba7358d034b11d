#include "Win32PowerService.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "RecordedPowerSystem.h"
#include "SystemMessage.h"

namespace nachtwerk {
namespace {

using testing::RecordedPowerSystem;

// The log of one successful enabling, in order. 4242 is ownProcessId and 19:0 is shutdownLuid. The
// process handle is closed as soon as the token has been asked for, the token only after its last
// use.
const std::vector<std::string> privilegeSteps = {
    "GetCurrentProcessId()",
    "OpenProcess(0x1F0FFF, 1, 4242)",
    "OpenProcessToken(process, 0x28)",
    "CloseHandle(process)",
    "LookupPrivilegeValue(\"\", \"SeShutdownPrivilege\")",
    "AdjustTokenPrivileges(token, 0, {19:0, 2}, 16, buffer, length)",
    "CloseHandle(token)",
};

std::vector<std::string> stepsThen(const std::string& request) {
    std::vector<std::string> all = privilegeSteps;
    all.push_back(request);
    return all;
}

// The callback writes to a local variable, so the service has to answer before request() returns.
// Without an answer the result is empty, which the callers' has_value() checks catch.
std::optional<PowerOutcome> requestOnce(RecordedPowerSystem& system, PowerAction action) {
    Win32PowerService service(system.calls);
    std::optional<PowerOutcome> outcome;
    service.request(action, [&](const PowerOutcome& o) { outcome = o; });
    return outcome;
}

TEST(Win32PowerService, EachRequestEnablesThePrivilegeAnewThenMakesItsCall) {
    struct Case {
        PowerAction action;
        const char* call;
    };
    const Case cases[] = {
        // EWX_POWEROFF | EWX_FORCE; planned (SHTDN_REASON_FLAG_PLANNED), major and minor "other" (0)
        {PowerAction::PowerOff, "ExitWindowsEx(12, 0x80000000)"},
        {PowerAction::Suspend, "SetSystemPowerState(1, 1)"},
        {PowerAction::Hibernate, "SetSystemPowerState(0, 1)"},
    };
    for (const Case& c : cases) {
        RecordedPowerSystem system;
        Win32PowerService service(system.calls);
        std::vector<PowerOutcome> outcomes;
        service.request(c.action, [&](const PowerOutcome& o) { outcomes.push_back(o); });
        service.request(c.action, [&](const PowerOutcome& o) { outcomes.push_back(o); });

        const std::vector<std::string> once = stepsThen(c.call);
        std::vector<std::string> twice = once;
        twice.insert(twice.end(), once.begin(), once.end());
        EXPECT_EQ(system.log, twice) << c.call;
        ASSERT_EQ(outcomes.size(), 2u);
        EXPECT_FALSE(outcomes[0].failed);
        EXPECT_FALSE(outcomes[1].failed);
    }
}

// Runs each failing step with each action, 3 * 3 = 9 times, and expects the log to end without a
// power call.
TEST(Win32PowerService, AFailedPrivilegeStepMakesNoRequestAndToldWhy) {
    struct Case {
        const char* failingStep;
        // Counts the failing call too. For OpenProcessToken it also includes the
        // CloseHandle(process) that follows it, hence 4 and not 3.
        std::size_t stepsMade;  // of privilegeSteps
        std::vector<std::string> closing;
    };
    const Case cases[] = {
        {"OpenProcessToken", 4, {}},  // the process handle is closed whether it succeeded or not
        {"LookupPrivilegeValue", 5, {"CloseHandle(token)"}},
        {"AdjustTokenPrivileges", 6, {"CloseHandle(token)"}},
    };
    for (const Case& c : cases) {
        for (PowerAction action : {PowerAction::PowerOff, PowerAction::Suspend, PowerAction::Hibernate}) {
            RecordedPowerSystem system;
            system.failingStep = c.failingStep;
            system.failingError = ERROR_ACCESS_DENIED;
            const std::optional<PowerOutcome> outcome = requestOnce(system, action);

            // For LookupPrivilegeValue this is the first 5 steps plus CloseHandle(token), 6 lines
            // in all.
            std::vector<std::string> expected(privilegeSteps.begin(), privilegeSteps.begin() + c.stepsMade);
            expected.insert(expected.end(), c.closing.begin(), c.closing.end());
            EXPECT_EQ(system.log, expected) << c.failingStep;
            ASSERT_TRUE(outcome.has_value());
            EXPECT_TRUE(outcome->failed);
            // ERROR_ACCESS_DENIED is 5, and describeError of the fake puts the number into the
            // text.
            EXPECT_EQ(outcome->reason, "system message 5");
        }
    }
}

// The error code decides the kind of failure regardless of the action, and the same code supplies
// the message. ERROR_GEN_FAILURE shows the case of a code that is neither about rights nor about
// support.
TEST(Win32PowerService, ARefusedRequestIsAFailureWithTheSystemsMessage) {
    struct Case {
        DWORD error;
        PowerFailure failure;
    };
    const Case cases[] = {
        {ERROR_PRIVILEGE_NOT_HELD, PowerFailure::NotPermitted},
        {ERROR_ACCESS_DENIED, PowerFailure::NotPermitted},
        {ERROR_NOT_SUPPORTED, PowerFailure::NotAvailable},
        {ERROR_GEN_FAILURE, PowerFailure::Refused},
    };
    for (const Case& c : cases) {
        for (PowerAction action : {PowerAction::PowerOff, PowerAction::Suspend, PowerAction::Hibernate}) {
            RecordedPowerSystem system;
            system.failingStep = "request";
            system.failingError = c.error;
            const std::optional<PowerOutcome> outcome = requestOnce(system, action);
            ASSERT_TRUE(outcome.has_value());
            EXPECT_TRUE(outcome->failed);
            EXPECT_EQ(outcome->failure, c.failure) << c.error;
            EXPECT_EQ(outcome->reason, "system message " + std::to_string(c.error));
        }
    }
}

TEST(Win32PowerService, AnAccountWithoutTheRightStillAsksTheSystem) {
    // Enabling succeeds without the right; the system then refuses the request itself.
    RecordedPowerSystem system;
    system.notHeld = true;
    requestOnce(system, PowerAction::PowerOff);
    EXPECT_EQ(system.log, stepsThen("ExitWindowsEx(12, 0x80000000)"));
}

// In the standby and hibernation rows the two flags are opposites, so a check that read the wrong
// one would fail. Power off ignores both flags and depends on the privilege steps: a right that is
// not held gives NotPermitted, a step that fails gives Unknown.
TEST(Win32PowerService, CheckTellsWhatTheSystemAllows) {
    struct Case {
        const char* name;
        PowerAction action;
        bool suspendAllowed, hibernateAllowed, notHeld;
        const char* failingStep;
        PowerAvailability expected;
    };
    const Case cases[] = {
        {"standby allowed", PowerAction::Suspend, true, false, false, "", PowerAvailability::Yes},
        {"standby not", PowerAction::Suspend, false, true, false, "", PowerAvailability::NotAvailable},
        {"hibernation allowed", PowerAction::Hibernate, false, true, false, "", PowerAvailability::Yes},
        {"hibernation not", PowerAction::Hibernate, true, false, false, "", PowerAvailability::NotAvailable},
        {"power off", PowerAction::PowerOff, false, false, false, "", PowerAvailability::Yes},
        {"power off without the right", PowerAction::PowerOff, true, true, true, "", PowerAvailability::NotPermitted},
        {"power off, no token", PowerAction::PowerOff, true, true, false, "OpenProcessToken", PowerAvailability::Unknown},
    };
    for (const Case& c : cases) {
        RecordedPowerSystem system;
        system.suspendAllowed = c.suspendAllowed;
        system.hibernateAllowed = c.hibernateAllowed;
        system.notHeld = c.notHeld;
        system.failingStep = c.failingStep;
        Win32PowerService service(system.calls);
        // Stays empty if the callback is not run, and an empty optional equals no expected value.
        std::optional<PowerAvailability> answer;
        service.check(c.action, [&](PowerAvailability a) { answer = a; });
        EXPECT_EQ(answer, c.expected) << c.name;
        // A check never makes a request.
        for (const std::string& call : system.log) {
            EXPECT_EQ(call.find("ExitWindowsEx"), std::string::npos) << c.name;
            EXPECT_EQ(call.find("SetSystemPowerState"), std::string::npos) << c.name;
        }
    }
}

TEST(SystemMessage, IsTheSystemsTextWithoutItsLineEnd) {
    const std::string denied = systemMessage(ERROR_ACCESS_DENIED);
    // Has to be fatal, because back() on an empty string is undefined.
    ASSERT_FALSE(denied.empty());
    EXPECT_NE(denied.back(), '\n');
    EXPECT_NE(denied.back(), '\r');
    // A code for which the system has no text gives an empty string.
    EXPECT_EQ(systemMessage(0x2FFFFFFF), "");
}

}  // namespace
}  // namespace nachtwerk
