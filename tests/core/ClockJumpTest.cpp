#include <gtest/gtest.h>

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

// A suspended machine: the wall clock moves on, the timers' monotonic time stands still.
TEST(ClockJump, AZeitMomentSleptThroughOnTheSameDayFiresAtTheFirstPollTickAfterWaking) {
    VirtualProgram run(VirtualTime(2025, 12, 24, 20, 30, 20));
    run.armAt(run.main().rbZeit, 21, 0);
    run.time().advance(10 * minute + 250);
    run.time().jumpWallClock(2 * hour);  // wakes at 22:40:20.250
    EXPECT_FALSE(run.fired());
    const std::int64_t woke = run.time().elapsed();
    EXPECT_TRUE(run.time().advanceUntil([&] { return run.fired(); }, hour));
    EXPECT_EQ(run.time().elapsed() - woke, 250);
}

TEST(ClockJump, ACountdownCountsItsPollTicksNotTheWallClock) {
    VirtualProgram run(VirtualTime(2025, 12, 24, 20, 30, 20));
    run.armCountdown("10");
    run.time().advance(3 * minute);
    run.time().jumpWallClock(5 * hour);
    EXPECT_FALSE(run.fired());
    EXPECT_EQ(run.main().spCountdown.text(), "7");
    EXPECT_TRUE(run.time().advanceUntil([&] { return run.fired(); }, hour));
    EXPECT_EQ(run.time().elapsed(), 10 * minute);
}

TEST(ClockJump, MomentsInTheHourSkippedAtTheChangeToSummerTime) {
    LocalTimeZone berlin("Europe/Berlin");
    if (!berlin.unavailable().empty()) GTEST_SKIP() << berlin.unavailable();
    // 2025-03-30: the clocks go from 02:00 to 03:00.
    VirtualProgram zeit(VirtualTime(2025, 3, 30, 1, 50));
    zeit.armAt(zeit.main().rbZeit, 2, 30);
    EXPECT_TRUE(zeit.fake.messageBoxes.boxes.empty());
    EXPECT_TRUE(zeit.time().advanceUntil([&] { return zeit.fired(); }, hour));
    // The clock jumps past the moment: the poll tick of that instant fires.
    EXPECT_EQ(zeit.time().elapsed(), 10 * minute);
    EXPECT_EQ(longTimeText(zeit.clockOfDay()), "03:00:00");

    // The daily moment never shows that day; it comes the next night.
    VirtualProgram daily(VirtualTime(2025, 3, 30, 1, 50));
    daily.armAt(daily.main().rbDayly, 2, 30);
    EXPECT_TRUE(daily.time().advanceUntil([&] { return daily.fired(); }, 25 * hour));
    EXPECT_EQ(shortDateText(daily.fake.time.now().date), "31.03.2025");
    EXPECT_EQ(longTimeText(daily.clockOfDay()), "02:30:00");
}

}  // namespace
}  // namespace nachtwerk
