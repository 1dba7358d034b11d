// The Win32 wake service: its calls with their exact arguments, alone and
// under the whole program in virtual time.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "LocalTimeZone.h"
#include "VirtualProgram.h"
#include "Win32WakeService.h"

namespace nachtwerk {
namespace {

const HANDLE timerHandle = reinterpret_cast<HANDLE>(0x300);

// A system that records every call of the wake service and does nothing.
struct RecordedWakeSystem {
    RecordedWakeSystem() {
        calls.createWaitableTimer = [this](SECURITY_ATTRIBUTES* attributes, BOOL manualReset, const wchar_t* name) {
            log.push_back(std::string("CreateWaitableTimerW(") + (attributes ? "attributes" : "null") + ", " +
                          std::to_string(manualReset) + ", " + (name ? "name" : "null") + ")");
            return createFails ? nullptr : timerHandle;
        };
        calls.setWaitableTimer = [this](HANDLE timer, const LARGE_INTEGER* due, LONG period, PTIMERAPCROUTINE routine,
                                        void* argument, BOOL resume) {
            log.push_back("SetWaitableTimer(" + std::string(timer == timerHandle ? "timer" : "other") + ", " +
                          std::to_string(due->QuadPart) + ", " + std::to_string(period) + ", " +
                          (routine ? "routine" : "null") + ", " + (argument ? "argument" : "null") + ", " +
                          std::to_string(resume) + ")");
            lastError = resumeError;
            return setFails ? FALSE : TRUE;
        };
        calls.cancelWaitableTimer = [this](HANDLE timer) {
            log.push_back(std::string("CancelWaitableTimer(") + (timer == timerHandle ? "timer" : "other") + ")");
            return TRUE;
        };
        calls.closeHandle = [this](HANDLE handle) {
            log.push_back(std::string("CloseHandle(") + (handle == timerHandle ? "timer" : "other") + ")");
            return TRUE;
        };
        calls.setThreadExecutionState = [this](EXECUTION_STATE state) {
            log.push_back("SetThreadExecutionState(" + std::string(state & ES_CONTINUOUS ? "ES_CONTINUOUS" : "") +
                          std::string(state & ES_SYSTEM_REQUIRED ? " | ES_SYSTEM_REQUIRED" : "") + ")");
            return static_cast<EXECUTION_STATE>(ES_CONTINUOUS);
        };
        calls.getLastError = [this] { return lastError; };
    }

    Win32WakeCalls calls;
    std::vector<std::string> log;
    bool createFails = false;
    bool setFails = false;
    DWORD resumeError = ERROR_SUCCESS;  // the last error after a timer set
    DWORD lastError = ERROR_SUCCESS;
};

std::string setCall(std::int64_t utcMilliseconds) {
    return "SetWaitableTimer(timer, " + std::to_string(Win32WakeService::fileTimeOf(utcMilliseconds)) +
           ", 0, null, null, 1)";
}

TEST(Win32WakeService, TheDueTimeIsTheMomentInUtcAsWindowsCountsIt) {
    // 10 June 2025 18:59 UTC, as the system itself turns it into its count.
    const SYSTEMTIME moment{2025, 6, 2, 10, 18, 59, 0, 0};
    FILETIME expected;
    ASSERT_TRUE(SystemTimeToFileTime(&moment, &expected));
    const LONGLONG system = (static_cast<LONGLONG>(expected.dwHighDateTime) << 32) | expected.dwLowDateTime;
    EXPECT_EQ(Win32WakeService::fileTimeOf(1'749'581'940'000LL), system);
}

TEST(Win32WakeService, RefusesWhereTheTimerCannotBeSetOrCannotWake) {
    const struct {
        const char* name;
        bool createFails, setFails;
        DWORD resumeError;
        int refusals;
    } cases[] = {
        {"set, and it wakes", false, false, ERROR_SUCCESS, 0},
        {"no timer", true, false, ERROR_SUCCESS, 1},
        {"set refused", false, true, ERROR_SUCCESS, 1},
        {"set, but the computer cannot resume by it", false, false, Win32WakeService::timerResumeIgnored, 1},
        {"set, but resume is not supported", false, false, ERROR_NOT_SUPPORTED, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedWakeSystem system;
        system.createFails = c.createFails;
        system.setFails = c.setFails;
        system.resumeError = c.resumeError;
        Win32WakeService wake(system.calls);
        int refusals = 0;
        wake.wakeAt(1'749'581'940'000LL, [&] { ++refusals; });
        EXPECT_EQ(refusals, c.refusals);
    }
}

TEST(Win32WakeService, TheSystemsOwnCallsSetAndCancelATimer) {
    // wine sets the timer but cannot resume by it; Windows may do either: only the outcome is told.
    Win32WakeService wake;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const LONGLONG nowSteps = (static_cast<LONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    const std::int64_t inAnHour = nowSteps / 10'000 - 11'644'473'600'000LL + 3'600'000;
    bool refused = false;
    wake.wakeAt(inAnHour, [&] { refused = true; });
    std::printf("a timer with resume %s here\n", refused ? "cannot wake the computer" : "wakes the computer");
    wake.stayAwake();
    wake.cancel();
}

class Win32WakeThroughTheCore : public testing::ProgramFixture {
protected:
    void start() {
        const Services services{fake.time,           fake.time, fake.messageBoxes, fake.fileDialog, fake.screen,
                                fake.programLocation, fake.actions, fake.actions,   fake.actions,    wake};
        program = std::make_unique<Nachtwerk>(services);
        program->start();
        const std::string sound = folder / "wecker.wav";
        testing::writeFileBytes(sound, "RIFF");
        ScheduleRequest alarm;
        alarm.action = ExpiryAction::Wecker;
        alarm.file = sound;
        dispatch([&] { main().applyRequest(alarm); });
    }
    void armZeit(int hour, int minute) {
        dispatch([&] { main().modeGroup.choose(main().rbZeit); });
        main().spStunde.setValue(hour);
        main().spMinute.setValue(minute);
        dispatch([&] { main().btOKClick(); });
        ASSERT_TRUE(main().armed());
    }
    // A local time of the test's day, 10 June 2025, in UTC milliseconds.
    static std::int64_t today(int hour, int minute) {
        return epochMilliseconds({{2025, 6, 10}, (hour * 60 + minute) * 60'000});
    }

    RecordedWakeSystem system;
    Win32WakeService wake{system.calls};
};

TEST_F(Win32WakeThroughTheCore, TheTimerIsSetAMinuteBeforeTheMomentWithResumeAndCancelledOnStop) {
    start();
    armZeit(21, 0);
    dispatch([&] { main().postpone(5); });
    dispatch([&] { main().btStopClick(); });
    EXPECT_EQ(system.log, (std::vector<std::string>{"CreateWaitableTimerW(null, 1, null)",
                                                    setCall(today(20, 59)), setCall(today(21, 4)),
                                                    "CancelWaitableTimer(timer)"}));
}

TEST_F(Win32WakeThroughTheCore, AfterTheWakeTheComputerStaysAwakeUntilTheAlarmHasSounded) {
    start();
    armZeit(20, 35);
    // The program's ticks come through its dispatcher; here, one every second of virtual time.
    ASSERT_TRUE(fake.time.advanceUntil(
        [&] {
            dispatch([] {});
            return !fake.actions.requests.empty();
        },
        6 * 60 * 1000));
    EXPECT_EQ(system.log, (std::vector<std::string>{"CreateWaitableTimerW(null, 1, null)", setCall(today(20, 34)),
                                                    "SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED)",
                                                    "CancelWaitableTimer(timer)",
                                                    "SetThreadExecutionState(ES_CONTINUOUS)"}));
}

}  // namespace
}  // namespace nachtwerk
