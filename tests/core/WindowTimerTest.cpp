/*
 * Drives window timers with a virtual clock instead of real waiting and compares the moments at
 * which they tick. Each test makes a VirtualTime at a fixed date, attaches timers to it and moves
 * it with advance() or advanceUntil(). Ticks run inside those calls, so the results can be checked
 * right after them. Expected tick times are milliseconds of elapsed(), counted from the clock's
 * creation, not wall-clock times.
 */
#include <gtest/gtest.h>

#include <vector>

#include "VirtualTime.h"
#include "WindowTimer.h"

namespace nachtwerk {
namespace {

// Records the virtual time of every tick of one window timer.
class TimerProbe {
public:
    // The callback holds this probe's address and a reference to the clock, so a probe must stay
    // where it was built and the clock must outlive it.
    TimerProbe(VirtualTime& time, int intervalMs, bool enabled)
        : timer(time, intervalMs, enabled, [this, &time] { ticks.push_back(time.elapsed()); }) {}

    // Declared before the timer, so it exists before the first tick and is destroyed after the
    // timer.
    std::vector<std::int64_t> ticks;
    WindowTimer timer;
};

using Ticks = std::vector<std::int64_t>;

TEST(WindowTimer, FirstTickComesOneIntervalAfterTheStartThenEveryInterval) {
    VirtualTime time(2025, 12, 24, 12, 0);
    TimerProbe probe(time, 1000, true);
    time.advance(3500);
    EXPECT_EQ(probe.ticks, (Ticks{1000, 2000, 3000}));
}

TEST(WindowTimer, EnablingARunningTimerOrGivingItsIntervalKeepsThePeriod) {
    VirtualTime time(2025, 12, 24, 12, 0);
    TimerProbe probe(time, 1000, true);
    time.advance(700);
    probe.timer.setEnabled(true);
    // Neither call may restart the period: a restart at 700 would leave a single tick at 1700.
    probe.timer.setInterval(1000);
    time.advance(1300);
    EXPECT_EQ(probe.ticks, (Ticks{1000, 2000}));
}

TEST(WindowTimer, ANewIntervalStartsANewPeriodFromThatMoment) {
    VirtualTime time(2025, 12, 24, 12, 0);
    TimerProbe probe(time, 60000, true);
    time.advance(700);
    // The pending tick at 60000 is dropped and counting starts at 700: 1200, 1700, and 2200 lies
    // past the end at 2000.
    probe.timer.setInterval(500);
    time.advance(1300);
    EXPECT_EQ(probe.ticks, (Ticks{1200, 1700}));
}

TEST(WindowTimer, ADisabledTimerTakesANewIntervalWithoutTicking) {
    VirtualTime time(2025, 12, 24, 12, 0);
    TimerProbe probe(time, 60000, false);
    probe.timer.setInterval(100);
    time.advance(1000);
    EXPECT_TRUE(probe.ticks.empty());
    probe.timer.setEnabled(true);
    time.advance(250);
    EXPECT_EQ(probe.ticks, (Ticks{1100, 1200}));
}

TEST(WindowTimer, StoppingAndStartingAgainCountsFromTheNewStart) {
    VirtualTime time(2025, 12, 24, 12, 0);
    TimerProbe probe(time, 1000, true);
    time.advance(1500);
    probe.timer.setEnabled(false);
    time.advance(2000);
    // The clock stands at 3500 here. The 500 ms already counted before the stop are lost, so the
    // tick comes at 4500.
    probe.timer.setEnabled(true);
    time.advance(1000);
    EXPECT_EQ(probe.ticks, (Ticks{1000, 4500}));
}

TEST(WindowTimer, AZeroIntervalNeverTicksUntilItGetsOne) {
    VirtualTime time(2025, 12, 24, 12, 0);
    TimerProbe probe(time, 0, true);
    time.advance(5000);
    EXPECT_TRUE(probe.ticks.empty());
    probe.timer.setInterval(1000);
    time.advance(1000);
    EXPECT_EQ(probe.ticks, (Ticks{6000}));
}

TEST(VirtualTime, TimersDueTogetherTickInCreationOrder) {
    VirtualTime time(2025, 12, 24, 12, 0);
    std::vector<char> order;
    WindowTimer first(time, 1000, true, [&] { order.push_back('a'); });
    // At 1000 both are due and the first one made goes first; the leading 'b' is this timer's tick
    // at 500.
    WindowTimer second(time, 500, true, [&] { order.push_back('b'); });
    time.advance(1000);
    EXPECT_EQ(order, (std::vector<char>{'b', 'a', 'b'}));
}

TEST(VirtualTime, ATimerStartedByATickFallsDueWithinTheSameAdvance) {
    VirtualTime time(2025, 12, 24, 12, 0);
    Ticks late;
    WindowTimer follower(time, 300, false, [&] { late.push_back(time.elapsed()); });
    // The tick at 1000 starts the follower. The one at 2000 finds it running and changes nothing.
    WindowTimer starter(time, 1000, true, [&] { follower.setEnabled(true); });
    time.advance(2000);
    EXPECT_EQ(late, (Ticks{1300, 1600, 1900}));
}

TEST(VirtualTime, ATickMayStopItsOwnTimer) {
    VirtualTime time(2025, 12, 24, 12, 0);
    int ticks = 0;
    std::unique_ptr<WindowTimer> timer;
    // Captures the pointer by reference, because it is still empty when the lambda is made.
    timer = std::make_unique<WindowTimer>(time, 100, true, [&] {
        ++ticks;
        timer->setEnabled(false);
    });
    time.advance(1000);
    EXPECT_EQ(ticks, 1);
}

TEST(VirtualTime, TheWallClockFollowsTheTimersAndJumpsWithoutTicking) {
    VirtualTime time(2025, 12, 31, 23, 59, 59, 500);
    int ticks = 0;
    WindowTimer timer(time, 1000, true, [&] { ++ticks; });
    // 23:59:59.500 plus 600 ms is 100 ms into the new year, still short of the first tick at 1000.
    time.advance(600);
    LocalDateTime now = time.now();
    EXPECT_EQ(now.date.year, 2026);
    EXPECT_EQ(now.date.month, 1);
    EXPECT_EQ(now.date.day, 1);
    EXPECT_EQ(now.millisecondOfDay, 100);

    time.jumpWallClock(3 * 3600 * 1000);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(time.elapsed(), 600);
    EXPECT_EQ(time.now().millisecondOfDay, 3 * 3600 * 1000 + 100);
}

TEST(VirtualTime, AdvanceUntilStopsAtTheTickThatMakesThePredicateHold) {
    VirtualTime time(2025, 12, 24, 12, 0);
    int ticks = 0;
    WindowTimer timer(time, 250, true, [&] { ++ticks; });
    EXPECT_TRUE(time.advanceUntil([&] { return ticks == 3; }, 10'000));
    EXPECT_EQ(time.elapsed(), 750);
    // A hundred ticks would take 25000 ms, so the limit of 1000, counted from this call, runs out
    // at 1750.
    EXPECT_FALSE(time.advanceUntil([&] { return ticks == 100; }, 1000));
    EXPECT_EQ(time.elapsed(), 1750);
}

}  // namespace
}  // namespace nachtwerk
