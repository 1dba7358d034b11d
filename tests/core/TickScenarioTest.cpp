/*
 * Runs the whole program in virtual time through its three ways of scheduling: a countdown, a
 * daily time and a time on a given date. Each test arms the program as a user would, advances the
 * clock in chosen steps and checks the tray's tooltip and picture on the way, then the moment at
 * which the warning window appears. Some edit the fields while the schedule is running. No real
 * time passes, so the moments can be checked to the millisecond.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Calendar.h"
#include "VirtualProgram.h"

namespace nachtwerk {
namespace {

using testing::VirtualProgram;

using testing::hour;
using testing::minute;
using testing::second;

// Starts 20 seconds into a minute, so that full minutes since arming and full minutes of the wall
// clock fall at different moments.
VirtualTime christmasEve() { return VirtualTime(2025, 12, 24, 20, 30, 20); }

// The last minute's clock face, by the seconds left.
int expectedPicture(int remaining) {
    if (remaining >= 56) return 1;
    if (remaining >= 50) return 3;
    if (remaining >= 45) return 4;
    if (remaining >= 40) return 13;
    // From 39 seconds down the picture changes every five seconds, by integer division: 39 to 35
    // give 5, 30 gives 5 + 9 / 5 = 6, and 4 to 1 give 12.
    return 5 + (39 - remaining) / 5;
}

// The state common to scheduled firings: the warning window shows, both schedule timers are off
// and no message box was opened. dailyButtonShown is true after a daily schedule and false after
// the other two.
void expectFiredAsScheduled(VirtualProgram& run, bool dailyButtonShown) {
    TMainForm& form = run.main();
    EXPECT_TRUE(run.fired());
    EXPECT_FALSE(form.tmSekunden.enabled());
    EXPECT_FALSE(form.tmCountdown.enabled());
    EXPECT_EQ(form.prCountdown.position, 0);
    EXPECT_TRUE(form.rbZeit.visible);
    EXPECT_TRUE(form.rbCountdown.visible);
    EXPECT_EQ(form.rbDayly.visible, dailyButtonShown);
    EXPECT_TRUE(run.fake.messageBoxes.boxes.empty());
}

TEST(CountdownScenario, OneMinuteCountsTheSecondsWithTheClockFaceAndFiresAtSixtySeconds) {
    VirtualProgram run(christmasEve());
    TMainForm& form = run.main();
    run.armCountdown("1");
    EXPECT_EQ(form.abfTrayIcon.hint(), "Restzeit: 1 Minuten");
    EXPECT_EQ(form.abfTrayIcon.imageIndex(), 1);

    // Collects a picture when it differs from the one before, so the list below checks the order
    // of the faces as well as the choice at single seconds.
    std::vector<int> pictures{form.abfTrayIcon.imageIndex()};
    for (int elapsed = 1; elapsed <= 59; ++elapsed) {
        run.time().advance(second);
        const int remaining = 60 - elapsed;
        // ASSERT rather than EXPECT ends the test at the first wrong second instead of reporting
        // up to 59 failures.
        ASSERT_EQ(form.abfTrayIcon.hint(), "Restzeit: " + std::to_string(remaining) + " Sekunden");
        ASSERT_EQ(form.abfTrayIcon.imageIndex(), expectedPicture(remaining)) << remaining;
        if (pictures.back() != form.abfTrayIcon.imageIndex()) pictures.push_back(form.abfTrayIcon.imageIndex());
    }
    EXPECT_EQ(pictures, (std::vector<int>{1, 3, 4, 13, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_FALSE(run.fired());

    // The ten seconds are just a limit that keeps a program that does not fire from running on;
    // the exact moment is checked on the next line.
    EXPECT_TRUE(run.time().advanceUntil([&] { return run.fired(); }, 10 * second));
    EXPECT_EQ(run.time().elapsed(), minute);
    EXPECT_EQ(form.spCountdown.text(), "0");
    expectFiredAsScheduled(run, false);
}

TEST(CountdownScenario, ThreeMinutesShowTheMinutesLeftThenTheSecondsAndFireAt180Seconds) {
    VirtualProgram run(christmasEve());
    TMainForm& form = run.main();
    run.armCountdown("3");
    run.time().advance(30 * second);
    // After 30 seconds no full minute has been counted, so the field's 3 still shows; the tick at
    // 60 seconds brings it to 2.
    EXPECT_EQ(form.abfTrayIcon.hint(), "Restzeit: 3 Minuten");
    run.time().advance(minute);
    EXPECT_EQ(form.abfTrayIcon.hint(), "Restzeit: 2 Minuten");
    run.time().advance(minute);
    // 150 of 180 seconds have passed. In the last minute the tooltip changes to seconds, and 30
    // seconds left give picture 5 + 9 / 5 = 6.
    EXPECT_EQ(form.abfTrayIcon.hint(), "Restzeit: 30 Sekunden");
    EXPECT_EQ(form.abfTrayIcon.imageIndex(), 6);
    EXPECT_TRUE(run.time().advanceUntil([&] { return run.fired(); }, minute));
    EXPECT_EQ(run.time().elapsed(), 3 * minute);
    expectFiredAsScheduled(run, false);
}

TEST(CountdownScenario, RaisingTheMinutesWhileArmedCountsFromTheNextPollTick) {
    VirtualProgram run(christmasEve());
    TMainForm& form = run.main();
    run.armCountdown("2");
    run.time().advance(30 * second);
    // The new number is taken up at the tick at 60 seconds, which counts it down to 9. Nine more
    // minutes make ten since arming, not ten and a half.
    form.spCountdown.setText("10");
    run.time().advance(31 * second);
    EXPECT_EQ(form.spCountdown.text(), "9");
    EXPECT_TRUE(run.time().advanceUntil([&] { return run.fired(); }, hour));
    EXPECT_EQ(run.time().elapsed(), 10 * minute);

    // Pasted beyond the limit: counted down from the maximum.
    VirtualProgram pasted(christmasEve());
    pasted.armCountdown("2");
    // setText does not limit the value, so the field really holds 9999 until the tick takes it as
    // 1439 and counts it down to 1438.
    pasted.main().spCountdown.setText("9999");
    pasted.time().advance(minute);
    EXPECT_EQ(pasted.main().spCountdown.text(), "1438");
}

TEST(CountdownScenario, MinutesEditedToNothingOrBelowOneWhileArmedFireAtTheNextPollTick) {
    // "0" by deleting the digits, the others pasted: each counts as the minimum.
    for (const char* edited : {"0", "-5", "+", "abc"}) {
        SCOPED_TRACE(edited);
        VirtualProgram run(christmasEve());
        run.armCountdown("30");
        // One tick has passed at 60 seconds. The next, at 120, takes the edited text as 1, counts
        // it down to 0 and fires, hence the two minutes below.
        run.time().advance(90 * second);
        run.main().spCountdown.setText(edited);
        EXPECT_TRUE(run.time().advanceUntil([&] { return run.fired(); }, 10 * minute));
        EXPECT_EQ(run.time().elapsed(), 2 * minute);
        EXPECT_TRUE(run.fake.messageBoxes.boxes.empty());
    }
}

TEST(DailyScenario, ArmedAt203020For2045ShowsTheMinutesThenSecondsAndFiresInTheFirstTenthOfTheMinute) {
    VirtualProgram run(christmasEve());
    TMainForm& form = run.main();
    run.armAt(form.rbDayly, 20, 45);
    EXPECT_EQ(form.abfTrayIcon.hint(), "Abschalten um: 20:45 Uhr");
    run.time().advance(second);
    // The minutes left come from the clock's minute, 45 - 30, without regard to the 20 seconds
    // already gone. At 20:43:01 the same sum gives 2.
    EXPECT_EQ(form.abfTrayIcon.hint(), "Restzeit: 15 Minuten");
    run.time().advance(12 * minute + 40 * second);  // 20:43:01
    EXPECT_EQ(form.abfTrayIcon.hint(), "Restzeit: 2 Minuten");
    EXPECT_EQ(form.abfTrayIcon.imageIndex(), 1);
    // 20:44:30 is 850 s after arming: 50 seconds to the next full minute since then.
    run.time().advance(minute + 29 * second);
    EXPECT_EQ(form.abfTrayIcon.hint(), "Restzeit: 50 Sekunden");
    EXPECT_EQ(form.abfTrayIcon.imageIndex(), 3);

    EXPECT_TRUE(run.time().advanceUntil([&] { return run.fired(); }, minute));
    // A range, because the tick that notices the new minute may come up to a tenth of a second
    // after it starts.
    EXPECT_GE(run.clockOfDay(), millisecondOfDay(20, 45, 0, 0));
    EXPECT_LE(run.clockOfDay(), millisecondOfDay(20, 45, 0, 100));
    expectFiredAsScheduled(run, true);
}

TEST(DailyScenario, AMinuteAlreadyPassedFiresTheNextDayAndNeverShowsNegativeMinutes) {
    // The 30 milliseconds keep the program's ticks off the full second.
    VirtualProgram run(VirtualTime(2025, 12, 24, 20, 50, 0, 30));
    TMainForm& form = run.main();
    run.armAt(form.rbDayly, 20, 45);
    // From 20:51 to 20:59 the hour still matches while the minute has passed, so a plain
    // subtraction would show -6 to -14 minutes. The tooltip must keep the set time instead.
    for (int i = 0; i < 9; ++i) {
        run.time().advance(minute);
        ASSERT_EQ(form.abfTrayIcon.hint(), "Abschalten um: 20:45 Uhr");
    }
    // The next 20:45 is 23 hours and 55 minutes after the start, well within the limit.
    EXPECT_TRUE(run.time().advanceUntil([&] { return run.fired(); }, 25 * hour));
    EXPECT_EQ(shortDateText(run.fake.time.now().date), "25.12.2025");
    EXPECT_GE(run.clockOfDay(), millisecondOfDay(20, 45, 0, 0));
    EXPECT_LE(run.clockOfDay(), millisecondOfDay(20, 45, 0, 100));
}

TEST(DailyScenario, TheHourAndMinuteAreReadWithinTheirLimitsAtEveryTick) {
    VirtualProgram run(christmasEve());
    TMainForm& form = run.main();
    run.armAt(form.rbDayly, 20, 45);
    run.time().advance(minute);
    form.spMinute.setText("75");  // typed while armed, the field still focused
    // It is now 20:51:20. The old time 20:45 has passed without firing, since the 75 is read as 59
    // and the schedule waits for 20:59.
    run.time().advance(20 * minute);
    EXPECT_FALSE(run.fired());
    EXPECT_TRUE(run.fake.messageBoxes.boxes.empty());
    EXPECT_TRUE(run.time().advanceUntil([&] { return run.fired(); }, 10 * minute));
    EXPECT_GE(run.clockOfDay(), millisecondOfDay(20, 59, 0, 0));
    EXPECT_LE(run.clockOfDay(), millisecondOfDay(20, 59, 0, 100));

    // An hour of "+" reads as 0.
    VirtualProgram night(VirtualTime(2025, 12, 24, 23, 58));
    night.armAt(night.main().rbDayly, 23, 59);
    // Together with the 1 below this moves the schedule from 23:59 to 00:01, across midnight. The
    // two minutes that follow end at 00:00:00, past the old time.
    night.main().spStunde.setText("+");
    night.main().spMinute.setText("1");
    night.time().advance(2 * minute);
    EXPECT_TRUE(night.fake.messageBoxes.boxes.empty());
    EXPECT_TRUE(night.time().advanceUntil([&] { return night.fired(); }, 2 * minute));
    // The start lies on a full second, so here the firing tick meets the start of the minute
    // exactly.
    EXPECT_EQ(night.clockOfDay(), millisecondOfDay(0, 1, 0, 0));
}

TEST(ZeitScenario, ScheduledForTomorrowStaysQuietTodayAndFiresTomorrowAtTheMoment) {
    VirtualProgram run(christmasEve());
    TMainForm& form = run.main();
    // The day must be set before arming, because armAt sets just the mode, hour and minute.
    form.dtKalender.day = {2025, 12, 25};
    run.armAt(form.rbZeit, 20, 40);
    const std::string hint = "Abschalten am: 25.12.2025 um 20:40 Uhr";
    EXPECT_EQ(form.abfTrayIcon.hint(), hint);
    run.time().advance(20 * minute);  // past 20:40 today
    EXPECT_FALSE(run.fired());
    // At 20:50:20 today the hour and minute have passed but the date does not match, so the
    // tooltip still names the moment.
    EXPECT_EQ(form.abfTrayIcon.hint(), hint);
    EXPECT_EQ(form.abfTrayIcon.imageIndex(), 1);

    run.time().advance(23 * hour + 40 * minute);  // tomorrow 20:30:20
    EXPECT_FALSE(run.fired());
    run.time().advance(5 * minute);
    // It is 20:35:20 on the chosen day, and 40 - 35 gives 5.
    EXPECT_EQ(form.abfTrayIcon.hint(), "Restzeit: 5 Minuten");
    EXPECT_TRUE(run.time().advanceUntil([&] { return run.fired(); }, hour));
    EXPECT_EQ(shortDateText(run.fake.time.now().date), "25.12.2025");
    // Strictly later than the full minute: at 20:40:00.000 itself this mode has not fired yet, but
    // it does so within half a second.
    EXPECT_GT(run.clockOfDay(), millisecondOfDay(20, 40));
    EXPECT_LE(run.clockOfDay(), millisecondOfDay(20, 40, 0, 500));
    expectFiredAsScheduled(run, false);
}

TEST(ZeitScenario, WhenTheMinuteHasComeTheTooltipShowsTheMomentNotZeroMinutes) {
    VirtualProgram run(christmasEve());
    TMainForm& form = run.main();
    run.armAt(form.rbZeit, 20, 45);
    run.time().advance(14 * minute + 40 * second);  // 20:45:00.000, the seconds tick first
    EXPECT_FALSE(run.fired());
    // Zero minutes are left, but the window has not appeared yet; for this short gap the tooltip
    // goes back to the scheduled moment.
    EXPECT_EQ(form.abfTrayIcon.hint(), "Abschalten am: 24.12.2025 um 20:45 Uhr");
    run.time().advance(500);
    EXPECT_TRUE(run.fired());
}

}  // namespace
}  // namespace nachtwerk
