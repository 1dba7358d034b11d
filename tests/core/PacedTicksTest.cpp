/*
 * Checks how punctual the timers are when ticks are paced by the clock's seconds. Each parameter
 * is a moment of arming within the minute 20:30, and for each the three modes run in a fresh
 * program and are measured when they fire. A last test follows the clock label across the turn of
 * a second and limits how often an armed program wakes.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Calendar.h"
#include "VirtualProgram.h"

namespace nachtwerk {
namespace {

using testing::VirtualProgram;

using testing::minute;
using testing::second;

// Armed at an odd millisecond, so that an unpaced poll would come at odd moments too.
VirtualTime pacedAt(int second, int millisecond) {
    // Pacing is switched on before a program is built on this time, so the timers it starts at
    // creation are paced as well.
    VirtualTime time(2025, 12, 24, 20, 30, second, millisecond);
    time.paceTicks(true);
    return time;
}

// With the ticks paced by the clock's seconds, as the program's timer service
// delivers them, every firing stays within its described bounds.
struct PacedFiring {
    const char* name;
    int armedSecond;
    int armedMillisecond;
};
void PrintTo(const PacedFiring& when, std::ostream* out) { *out << when.name; }

class PacedFiringTest : public ::testing::TestWithParam<PacedFiring> {};

TEST_P(PacedFiringTest, ZeitAndDailyFireJustAfterTheMinuteBeginsAndTheCountdownStaysExact) {
    const PacedFiring& when = GetParam();
    {
        VirtualProgram run(pacedAt(when.armedSecond, when.armedMillisecond));
        run.armAt(run.main().rbZeit, 20, 31);
        ASSERT_TRUE(run.time().advanceUntil([&] { return run.fired(); }, 2 * minute));
        // rbZeit fires only once its moment has passed, hence 1 millisecond at the earliest, while
        // the daily mode below may fire on the moment itself.
        EXPECT_GE(run.clockOfDay(), millisecondOfDay(20, 31, 0, 1));
        EXPECT_LE(run.clockOfDay(), millisecondOfDay(20, 31, 0, 50));
    }
    {
        VirtualProgram run(pacedAt(when.armedSecond, when.armedMillisecond));
        run.armAt(run.main().rbDayly, 20, 31);
        ASSERT_TRUE(run.time().advanceUntil([&] { return run.fired(); }, 2 * minute));
        EXPECT_GE(run.clockOfDay(), millisecondOfDay(20, 31, 0, 0));
        EXPECT_LE(run.clockOfDay(), millisecondOfDay(20, 31, 0, 50));
    }
    {
        VirtualProgram run(pacedAt(when.armedSecond, when.armedMillisecond));
        // Read before arming: the countdown runs from the press to the millisecond, even when that
        // falls between two paced ticks.
        const std::int64_t pressed = run.time().elapsed();
        run.armCountdown("2");
        ASSERT_TRUE(run.time().advanceUntil([&] { return run.fired(); }, 3 * minute));
        EXPECT_EQ(run.time().elapsed() - pressed, 2 * minute);
    }
}

INSTANTIATE_TEST_SUITE_P(ArmedAt, PacedFiringTest,
                         ::testing::Values(PacedFiring{"justAfterASecond", 17, 3}, PacedFiring{"midSecond", 17, 345},
                                           PacedFiring{"justBeforeASecond", 59, 999},
                                           PacedFiring{"onTheSecond", 40, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PacedTicks, TheClockShowsEachSecondAsItBeginsAndAnArmedPollWakesOnceASecond) {
    VirtualProgram run(pacedAt(20, 640));
    TMainForm& form = run.main();
    run.time().advance(361);  // 20:30:21.001
    EXPECT_EQ(form.Label1.caption, "20:30:21 Uhr");
    // To 20:30:21.999, still the same second; the 2 milliseconds after it lead to 20:30:22.001.
    run.time().advance(998);
    EXPECT_EQ(form.Label1.caption, "20:30:21 Uhr");
    run.time().advance(2);
    EXPECT_EQ(form.Label1.caption, "20:30:22 Uhr");

    run.armAt(form.rbDayly, 21, 0);
    // Read after arming, so that only the ticks of the next ten seconds count. The limit of 30
    // allows three deliveries a second; a poll running several times a second would exceed it.
    const std::int64_t before = run.time().deliveries();
    run.time().advance(10 * second);
    // The clock with the poll just after each second, and the seconds tick from OK.
    EXPECT_LE(run.time().deliveries() - before, 30);
}

}  // namespace
}  // namespace nachtwerk
