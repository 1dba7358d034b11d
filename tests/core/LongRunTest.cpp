/*
 * Drives one running program through 1500 random schedules per test, on virtual time, across a
 * change to summer time and one to winter time. Each cycle picks a mode, an action, an ending and
 * a length, arms the form, lets the moment come or stops before it, and checks which action was
 * requested. The form must then be idle again, and the clock jumps on to the next interesting time
 * of night. Program, random generator and request count live on from cycle to cycle, so something
 * left over from one schedule shows up in a later one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Calendar.h"
#include "TestSystem.h"
#include "VirtualProgram.h"

namespace nachtwerk {
namespace {

using testing::LocalTimeZone;
using testing::VirtualProgram;

using testing::hour;
using testing::minute;
using testing::second;

// How a schedule ends. LongRun draws it as a number from 0 to 4, so a new value also needs a wider
// range in that pick and a case in the switch.
enum class Ending { ActionRuns, Cancel, StopWhileArmed, StopDuringWarning, ArmAgainThenAction };

// Many schedules one after another on one running program, in every mode,
// action and way out, across midnights and a daylight-saving change.
class LongRun {
public:
    explicit LongRun(VirtualTime start) : run(start), random(20251224) {}

    void cycles(int count) {
        // An ASSERT only leaves the function it stands in, so the loop itself has to look for a
        // fatal failure and end.
        for (int cycle = 0; cycle < count && !::testing::Test::HasFatalFailure(); ++cycle) {
            SCOPED_TRACE("cycle " + std::to_string(cycle) + " at " + shortDateText(run.fake.time.now().date) + " " +
                         longTimeText(run.clockOfDay()));
            oneCycle();
            expectIdle();
            // Up to 30 seconds of idling lets the next schedule start at an arbitrary millisecond
            // within a minute.
            run.time().advance(pick(0, 30'000));
            sleepUntilTheNextNight();
        }
    }

    VirtualProgram run;

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    // Schedules are armed around midnight (23:45 to 00:10) and around the
    // hours that a change of summer time skips or repeats (01:50 to 02:10 and
    // 02:50 to 03:10). In between, with nothing armed, the machine sleeps:
    // the wall clock jumps to the next of these times.
    void sleepUntilTheNextNight() {
        struct Window {
            int from, to;
        };
        static const Window windows[] = {{millisecondOfDay(1, 50), millisecondOfDay(2, 10)},
                                         {millisecondOfDay(2, 50), millisecondOfDay(3, 10)},
                                         {millisecondOfDay(23, 45), millisecondsPerDay}};
        const int now = run.clockOfDay();
        // Between midnight and 00:10 the night window is still open, although the table ends it at
        // midnight. Without this line the clock would jump straight to 01:50.
        if (now < millisecondOfDay(0, 10)) return;
        for (const Window& window : windows) {
            if (now >= window.to) continue;
            // At 00:10:05 this jumps to between 01:50 and 01:51. Inside a window nothing jumps,
            // and the next schedule is armed where the clock stands.
            if (now < window.from) run.time().jumpWallClock(window.from - now + pick(0, 60'000));
            return;
        }
    }

    void oneCycle() {
        TMainForm& form = run.main();
        RadioButton* const actions[] = {&form.aus, &form.stby, &form.ruhe, &form.weckerRB, &form.programmRB};
        // In the same order as actions, since one index picks the button and the request expected
        // from it.
        const char* const requests[] = {"powerOff", "suspend", "hibernate", "play:notify.wav",
                                        "start:C:\\Windows\\NOTEPAD.EXE"};
        const int action = pick(0, 4);
        const int mode = pick(0, 2);
        const auto ending = static_cast<Ending>(pick(0, 4));
        const int minutes = pick(1, 3);
        run.program->dispatch([&] { form.actionGroup.choose(*actions[action]); });
        SCOPED_TRACE("mode " + std::to_string(mode) + ", action " + std::to_string(action) + ", ending " +
                     std::to_string(static_cast<int>(ending)) + ", minutes " + std::to_string(minutes));

        const LocalDateTime now = run.fake.time.now();
        // The target as minute of the day. At 23:59:30 with 2 minutes it is (1439 + 2) % 1440 = 1,
        // that is 00:01; being smaller than 1439 it belongs to tomorrow, and the calendar is set a
        // day on.
        const int target = (now.millisecondOfDay / int(minute) + minutes) % (24 * 60);
        const bool tomorrow = target < now.millisecondOfDay / int(minute);
        const std::int64_t armedAt = run.time().elapsed();
        if (mode == 0) {
            run.armCountdown(std::to_string(minutes));
        } else {
            form.dtKalender.day = dayFromNumber(dayNumber(now.date) + (tomorrow ? 1 : 0));
            run.armAt(mode == 1 ? form.rbZeit : form.rbDayly, target / 60, target % 60);
        }
        ASSERT_TRUE(form.armed());

        // Stop and "Start" again come before the moment.
        const int untilMoment = mode == 0 ? minutes * int(minute)
                                          : (target * int(minute) - now.millisecondOfDay + 24 * int(hour)) % (24 * int(hour));
        // Stays at least 200 milliseconds short of the moment and never waits beyond 50 seconds.
        // If less than 200 milliseconds are left, the result is 0 and the button is pressed at
        // once.
        const auto beforeTheMoment = [&] { return pick(0, std::max(0, std::min(50'000, untilMoment - 200))); };
        if (ending == Ending::StopWhileArmed) {
            run.time().advance(beforeTheMoment());
            run.press(&TMainForm::btStopClick);
            // Longer than the longest schedule of 3 minutes, so a timer that was still running
            // would have fired by now.
            run.time().advance(5 * minute);
            EXPECT_FALSE(run.fired());
            expectNoNewRequest();
            return;
        }
        if (ending == Ending::ArmAgainThenAction) {
            run.time().advance(beforeTheMoment());
            run.press(&TMainForm::btOKClick);  // "Start" from the tray menu
            ASSERT_TRUE(form.armed());
        }

        // A daily moment that the clock skips at the change to summer time comes the next day.
        ASSERT_TRUE(run.time().advanceUntil([&] { return run.fired(); }, 25 * hour));
        // Counted from the first arming, for ArmAgainThenAction too: a second "Start" must not
        // begin the countdown anew.
        if (mode == 0) {
            EXPECT_EQ(run.time().elapsed() - armedAt, minutes * minute);
        } else if (mode == 2) {
            // Only the time of day is compared, so this also holds for a daily moment that was
            // skipped and came a day later.
            EXPECT_EQ(run.clockOfDay() / minute, target);
            EXPECT_LE(run.clockOfDay() % minute, 100);
        } else {
            expectZeitFiredOnTime(target);
        }
        EXPECT_FALSE(form.armed());

        // The action is requested within 5 seconds of the warning. Cancel and Stop come after 4999
        // milliseconds at the latest, so they must still prevent it. StopWhileArmed has already
        // returned above.
        switch (ending) {
            case Ending::ActionRuns:
            case Ending::ArmAgainThenAction:
                run.time().advance(5 * second);
                ASSERT_EQ(run.fake.actions.requests.size(), requestsSeen + 1);
                EXPECT_EQ(run.fake.actions.requests.back(), requests[action]);
                // Counts this request as seen, so that the check after the switch fails on a
                // repeated one.
                requestsSeen = run.fake.actions.requests.size();
                break;
            case Ending::Cancel:
                run.time().advance(pick(0, 4999));
                run.program->dispatch([&] { run.warning().BitBtn1Click(); });
                break;
            case Ending::StopDuringWarning:
                run.time().advance(pick(0, 4999));
                run.press(&TMainForm::btStopClick);
                break;
            case Ending::StopWhileArmed:
                break;
        }
        run.time().advance(10 * second);
        expectNoNewRequest();
    }

    // Between one millisecond and half a second after the moment; a moment in
    // the hour skipped at the change to summer time comes when the clock jumps.
    void expectZeitFiredOnTime(int target) {
        const int fired = run.clockOfDay();
        const int moment = target * int(minute);
        // A target of 02:05 on the day of the change fires at 03:00, when the clock jumps over it.
        // The limit of half a second then counts from 03:00.
        if (target / 60 == 2 && fired / minute == 3 * 60) {
            EXPECT_LE(fired, millisecondOfDay(3, 0, 0, 500));
            return;
        }
        EXPECT_GT(fired, moment);
        EXPECT_LE(fired, moment + 500);
    }

    void expectNoNewRequest() { EXPECT_EQ(run.fake.actions.requests.size(), requestsSeen); }

    // The state before a schedule is armed and after it has ended, whichever way it ended. The
    // message boxes are not cleared between cycles, so a single one fails this check from then on.
    void expectIdle() {
        TMainForm& form = run.main();
        EXPECT_EQ(form.abfTrayIcon.imageIndex(), 0);
        EXPECT_EQ(form.abfTrayIcon.hint(), "Nachtwerk nicht aktiv");
        for (const RadioButton* button : {&form.rbZeit, &form.rbDayly, &form.rbCountdown, &form.aus, &form.stby,
                                          &form.ruhe, &form.weckerRB, &form.programmRB}) {
            EXPECT_TRUE(button->visible) << button->caption;
        }
        EXPECT_FALSE(form.tmSekunden.enabled());
        EXPECT_FALSE(form.tmCountdown.enabled());
        EXPECT_EQ(form.prCountdown.position, 0);
        EXPECT_FALSE(run.fired());
        EXPECT_TRUE(run.fake.messageBoxes.boxes.empty());
    }

    // Seeded with a constant, so a failing cycle comes again at the same number on the next run.
    std::mt19937 random;
    std::size_t requestsSeen = 0;
};

TEST(LongRun, ThousandsOfSchedulesAcrossMidnightsAndTheChangeToSummerTime) {
    LocalTimeZone berlin("Europe/Berlin");
    if (!berlin.unavailable().empty()) GTEST_SKIP() << berlin.unavailable();
    // 2025-03-30: the clocks go from 02:00 to 03:00.
    VirtualTime probe(2025, 3, 30, 1, 59, 59);
    // One second after 01:59:59 must be 03:00:00. Otherwise the zone's rules are not in effect and
    // the long run would not meet the change it is meant to cross.
    probe.advance(second);
    ASSERT_EQ(longTimeText(probe.now().millisecondOfDay), "03:00:00") << "time zone data missing";

    LongRun longRun(VirtualTime(2025, 3, 28, 23, 50));
    longRun.cycles(1500);
    // Makes sure that the cycles really got past the change; with fewer or shorter ones the test
    // could pass without reaching it.
    EXPECT_GT(dayNumber(longRun.run.fake.time.now().date), dayNumber({2025, 3, 31}));
}

TEST(LongRun, ThousandsOfSchedulesAcrossMidnightsAndTheChangeToWinterTime) {
    LocalTimeZone berlin("Europe/Berlin");
    if (!berlin.unavailable().empty()) GTEST_SKIP() << berlin.unavailable();
    // 2025-10-26: the clocks go from 03:00 back to 02:00.
    LongRun longRun(VirtualTime(2025, 10, 24, 23, 50));
    longRun.cycles(1500);
    EXPECT_GT(dayNumber(longRun.run.fake.time.now().date), dayNumber({2025, 10, 27}));
}

}  // namespace
}  // namespace nachtwerk
