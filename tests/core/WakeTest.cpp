#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "LocalTimeZone.h"
#include "VirtualProgram.h"

namespace nachtwerk {
namespace {

using testing::minute;
using testing::second;
using testing::VirtualProgram;
using Calls = std::vector<std::optional<std::int64_t>>;

const char* const wakeRefusedText = "Der Computer wird f\xC3\xBCr diesen Zeitpunkt nicht aus dem Standby geweckt.";

// The wake asked for a moment of the local clock: one minute before it, in UTC.
std::int64_t wakeFor(int year, int month, int day, int hour, int minuteOfHour) {
    return epochMilliseconds({{year, month, day}, (hour * 60 + minuteOfHour) * 60'000}) - 60'000;
}

// Tuesday 10 June 2025, 20:30: the program with an alarm or a program chosen,
// its file in the test's folder.
struct WakeRun : VirtualProgram {
    explicit WakeRun(ExpiryAction action = ExpiryAction::Wecker, int hour = 20, int minuteOfHour = 30,
                     int secondOfMinute = 0)
        : VirtualProgram(VirtualTime(2025, 6, 10, hour, minuteOfHour, secondOfMinute)) {
        const std::string file = folder / "datei";
        testing::writeFileBytes(file, "RIFF");
        ScheduleRequest request;
        request.action = action;
        request.file = file;
        program->dispatch([&] { main().applyRequest(request); });
    }
    const Calls& calls() { return fake.wake.calls; }
    void dispatch(const std::function<void()>& event) { program->dispatch(event); }
};

TEST(Wake, ArmingAZeitOrDailyAlarmOrProgramAsksForOneMinuteBeforeTheMoment) {
    struct Case {
        const char* name;
        ExpiryAction action;
        bool daily;
        int hour, minuteOfHour;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"Zeit alarm today", ExpiryAction::Wecker, false, 21, 0, wakeFor(2025, 6, 10, 21, 0)},
        {"Zeit program today", ExpiryAction::Programm, false, 23, 59, wakeFor(2025, 6, 10, 23, 59)},
        {"daily alarm tonight", ExpiryAction::Wecker, true, 21, 0, wakeFor(2025, 6, 10, 21, 0)},
        // A daily moment the clock has passed today comes tomorrow, after midnight.
        {"daily alarm tomorrow morning", ExpiryAction::Wecker, true, 7, 0, wakeFor(2025, 6, 11, 7, 0)},
        {"daily program at midnight", ExpiryAction::Programm, true, 0, 0, wakeFor(2025, 6, 11, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WakeRun run(c.action);
        run.armAt(c.daily ? run.main().rbDayly : run.main().rbZeit, c.hour, c.minuteOfHour);
        ASSERT_TRUE(run.main().armed());
        EXPECT_EQ(run.calls(), Calls{c.expected});
        // Arming again for the same moment asks nothing new.
        run.press(&TMainForm::btOKClick);
        EXPECT_EQ(run.calls(), Calls{c.expected});
    }
}

TEST(Wake, NoWakeForACountdownAPowerActionOrAMomentTooCloseToWakeFor) {
    struct Case {
        const char* name;
        ExpiryAction action;
        std::function<void(WakeRun&)> arm;
    };
    const Case cases[] = {
        {"countdown alarm", ExpiryAction::Wecker, [](WakeRun& run) { run.armCountdown("120"); }},
        {"countdown program", ExpiryAction::Programm, [](WakeRun& run) { run.armCountdown("5"); }},
        {"Zeit power off", ExpiryAction::Ausschalten, [](WakeRun& run) { run.armAt(run.main().rbZeit, 23, 0); }},
        {"daily standby", ExpiryAction::Standby, [](WakeRun& run) { run.armAt(run.main().rbDayly, 7, 0); }},
        {"Zeit hibernation", ExpiryAction::Ruhezustand, [](WakeRun& run) { run.armAt(run.main().rbZeit, 23, 0); }},
        // 20:30:30 for 20:31: the wake would lie in the past, the computer is awake.
        {"moment within the minute", ExpiryAction::Wecker, [](WakeRun& run) {
             run.time().advance(30 * second);
             run.armAt(run.main().rbZeit, 20, 31);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WakeRun run(c.action);
        c.arm(run);
        ASSERT_TRUE(run.main().armed());
        EXPECT_TRUE(run.calls().empty());
        EXPECT_FALSE(run.main().wakeNotice.shown);
    }
}

TEST(Wake, FollowsTheMomentWhenItMovesWhileArmed) {
    WakeRun run;
    run.armAt(run.main().rbZeit, 21, 0);
    run.main().postpone(5);
    EXPECT_EQ(run.fake.wake.asked(), wakeFor(2025, 6, 10, 21, 5));
    // The window's fields edited while armed, as the view passes them on.
    run.dispatch([&] { run.main().spMinute.setText("40"); });
    EXPECT_EQ(run.fake.wake.asked(), wakeFor(2025, 6, 10, 21, 40));
    run.dispatch([&] { run.main().spStunde.setText("22"); });
    EXPECT_EQ(run.fake.wake.asked(), wakeFor(2025, 6, 10, 22, 40));
    run.dispatch([&] { run.main().dtKalender.day = {2025, 6, 12}; });
    EXPECT_EQ(run.fake.wake.asked(), wakeFor(2025, 6, 12, 22, 40));
    // Another action or mode chosen while armed: nothing to wake for any more.
    run.dispatch([&] { run.main().actionGroup.choose(run.main().aus); });
    EXPECT_EQ(run.fake.wake.asked(), std::nullopt);
    run.dispatch([&] { run.main().actionGroup.choose(run.main().weckerRB); });
    EXPECT_EQ(run.fake.wake.asked(), wakeFor(2025, 6, 12, 22, 40));
    // Each move is one request in place of the last, never a cancel first.
    EXPECT_EQ(run.calls(), (Calls{wakeFor(2025, 6, 10, 21, 0), wakeFor(2025, 6, 10, 21, 5), wakeFor(2025, 6, 10, 21, 40),
                                 wakeFor(2025, 6, 10, 22, 40), wakeFor(2025, 6, 12, 22, 40), std::nullopt,
                                 wakeFor(2025, 6, 12, 22, 40)}));
}

TEST(Wake, EveryWayOutDropsTheWakeOnce) {
    struct Case {
        const char* name;
        std::function<void(WakeRun&)> leave;
        bool inWarning;  // the way out is taken during the warning
    };
    const Case cases[] = {
        {"Stop", [](WakeRun& run) { run.press(&TMainForm::btStopClick); }, false},
        {"Beenden while armed", [](WakeRun& run) { run.press(&TMainForm::startClick); }, false},
        {"the program's end while armed", [](WakeRun& run) { run.program.reset(); }, false},
        {"Abbrechen in the warning", [](WakeRun& run) { run.program->dispatch([&] { run.warning().BitBtn1Click(); }); },
         true},
        {"Stop in the warning", [](WakeRun& run) { run.press(&TMainForm::btStopClick); }, true},
        {"Beenden in the warning", [](WakeRun& run) { run.press(&TMainForm::startClick); }, true},
        {"the action run after the warning", [](WakeRun& run) { run.time().advance(6 * second); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WakeRun run;
        run.armAt(run.main().rbZeit, 20, 35);
        const Calls asked{wakeFor(2025, 6, 10, 20, 35)};
        if (c.inWarning) {
            ASSERT_TRUE(run.time().advanceUntil([&] { return run.fired(); }, 6 * minute));
            // The warning counts to the moment the wake was for: the wake stays until it ends.
            // The program's own ticks come through the dispatcher, as every event does.
            run.time().advance(2 * second);
            run.dispatch([&] { run.main().TimerTimer(); });
            EXPECT_EQ(run.calls(), asked);
            // The wake's moment has passed: the system keeps the computer awake for the action.
            EXPECT_TRUE(run.fake.wake.stayingAwake);
        }
        c.leave(run);
        EXPECT_EQ(run.calls(), (Calls{asked[0], std::nullopt}));
        EXPECT_FALSE(run.fake.wake.stayingAwake);
        if (run.program) {
            run.time().advance(10 * minute);
            run.program.reset();
        }
        EXPECT_EQ(run.calls(), (Calls{asked[0], std::nullopt}));
    }
}

TEST(Wake, ARefusedWakeArmsAsBeforeAndIsToldOncePerSession) {
    WakeRun run;
    run.fake.wake.refuses = true;
    run.armAt(run.main().rbZeit, 20, 40);
    EXPECT_TRUE(run.main().armed());
    EXPECT_TRUE(run.main().wakeNotice.shown);
    EXPECT_EQ(run.main().wakeNotice.text, wakeRefusedText);
    const std::uint64_t told = run.main().wakeNotice.revision;
    EXPECT_TRUE(run.time().advanceUntil([&] { return run.fired(); }, 11 * minute));

    run.time().advance(10 * second);
    run.armAt(run.main().rbDayly, 7, 0);
    run.main().postpone(5);
    EXPECT_EQ(run.main().wakeNotice.revision, told);
    EXPECT_EQ(run.calls(), (Calls{wakeFor(2025, 6, 10, 20, 40), std::nullopt, wakeFor(2025, 6, 11, 7, 0),
                                 wakeFor(2025, 6, 11, 7, 5)}));
}

TEST(Wake, ALateRefusalIsToldOnlyForTheWakeInForce) {
    WakeRun run;
    run.fake.wake.refuses = run.fake.wake.refusesLater = true;
    run.armAt(run.main().rbZeit, 21, 0);
    const auto ofStopped = run.fake.wake.pendingRefusal;
    run.press(&TMainForm::btStopClick);
    ofStopped();
    run.armAt(run.main().rbZeit, 21, 0);
    const auto ofMoved = run.fake.wake.pendingRefusal;
    run.main().postpone(5);
    ofMoved();
    EXPECT_FALSE(run.main().wakeNotice.shown);
    run.fake.wake.refuseNow();
    EXPECT_TRUE(run.main().wakeNotice.shown);
}

}  // namespace
}  // namespace nachtwerk
