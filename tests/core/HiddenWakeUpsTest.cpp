#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "Calendar.h"
#include "VirtualProgram.h"

namespace nachtwerk {
namespace {

using testing::minute;
using testing::second;
using testing::VirtualProgram;

// What anyone can see of an armed program with its main window hidden.
struct Seen {
    std::string tooltip;
    int picture;
    std::uint64_t noticeRevision;
    std::string noticeText;
    bool fired;

    bool operator==(const Seen& other) const {
        return tooltip == other.tooltip && picture == other.picture && noticeRevision == other.noticeRevision &&
               noticeText == other.noticeText && fired == other.fired;
    }
};

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    return out << '"' << seen.tooltip << "\", picture " << seen.picture << ", notice " << seen.noticeRevision << " \""
               << seen.noticeText << "\"" << (seen.fired ? ", fired" : "");
}

Seen seenOf(VirtualProgram& run) {
    TMainForm& form = run.main();
    return {form.abfTrayIcon.hint(), form.abfTrayIcon.imageIndex(), form.notice.revision, form.notice.text,
            run.fired()};
}

// The same program twice, from the same moment: one with every tick
// delivered, one whose timer service wakes only for ticks not held, as the
// program's own does.
struct Twins {
    explicit Twins(const VirtualTime& start) : everyTick(start), waking(start) {
        everyTick.time().paceTicks(true);
        waking.time().paceTicks(true);
        waking.time().wakeOnlyForUnheldTicks([this](const std::function<void()>& ticks) { waking.program->dispatch(ticks); });
        for (VirtualProgram* run : {&everyTick, &waking}) run->main().actionGroup.choose(run->main().aus);
    }

    template <typename Step>
    void both(const Step& step) {
        step(everyTick);
        step(waking);
    }

    // Runs both in small steps, comparing what is seen after each, until the
    // span ends or the schedule fires; returns the wakes on the way, or -1
    // once they differ.
    std::int64_t runComparing(std::int64_t span, std::int64_t step = 37) {
        const std::int64_t wakesBefore = waking.time().wakes();
        for (std::int64_t done = 0; done < span && !everyTick.fired(); done += step) {
            both([step](VirtualProgram& run) { run.time().advance(step); });
            EXPECT_EQ(seenOf(waking), seenOf(everyTick)) << "after " << everyTick.time().elapsed() << " ms";
            if (!(seenOf(waking) == seenOf(everyTick))) return -1;
        }
        return waking.time().wakes() - wakesBefore;
    }

    VirtualProgram everyTick;
    VirtualProgram waking;
};

struct Schedule {
    const char* name;
    bool countdown;
    bool daily;
};
void PrintTo(const Schedule& schedule, std::ostream* out) { *out << schedule.name; }

class HiddenWakeUpsTest : public ::testing::TestWithParam<Schedule> {
protected:
    // Armed at 20:30:17.345 for 20:37, or for 7 minutes.
    static void arm(VirtualProgram& run, const Schedule& schedule) {
        TMainForm& form = run.main();
        if (schedule.countdown) {
            run.armCountdown("7");
        } else {
            run.armAt(schedule.daily ? form.rbDayly : form.rbZeit, 20, 37);
        }
    }
};

TEST_P(HiddenWakeUpsTest, ArmedAndHiddenItWakesAboutOnceAMinuteAndShowsWhatEveryTickWouldShow) {
    Twins twins(VirtualTime(2025, 12, 24, 20, 30, 17, 345));
    twins.both([&](VirtualProgram& run) { arm(run, GetParam()); });
    ASSERT_FALSE(twins.waking.main().window.visible);

    // Up to the last minute: the tooltip's minutes, the notice 5 minutes before.
    const std::int64_t wakes = twins.runComparing(5 * minute);
    EXPECT_GE(wakes, 4);
    EXPECT_LE(wakes, 2 * 5);
    // Every tick delivered wakes at least once a second.
    EXPECT_GE(twins.everyTick.time().wakes(), 5 * 60);

    // The last minute counts seconds and fills the tray picture; the firing
    // comes at the same millisecond.
    ASSERT_GE(twins.runComparing(100 * second), 0);
    ASSERT_GE(twins.runComparing(20 * second, 1), 0);
    EXPECT_TRUE(twins.waking.fired());
}

TEST_P(HiddenWakeUpsTest, ShownAgainTheWindowCatchesUpAtOnce) {
    Twins twins(VirtualTime(2025, 12, 24, 20, 30, 17, 345));
    twins.both([&](VirtualProgram& run) { arm(run, GetParam()); });
    ASSERT_GE(twins.runComparing(90 * second + 500), 0);

    twins.both([](VirtualProgram& run) { run.press(&TMainForm::ffnen1Click); });
    TMainForm& waking = twins.waking.main();
    TMainForm& everyTick = twins.everyTick.main();
    EXPECT_EQ(waking.Label1.caption, everyTick.Label1.caption);
    EXPECT_EQ(waking.Label2.caption, everyTick.Label2.caption);
    EXPECT_EQ(waking.prCountdown.position, everyTick.prCountdown.position);
    // Shown, every tick comes on time again.
    const std::int64_t wakesBefore = twins.waking.time().wakes();
    twins.runComparing(10 * second);
    EXPECT_GE(twins.waking.time().wakes() - wakesBefore, 10);
    EXPECT_EQ(waking.Label1.caption, everyTick.Label1.caption);
    EXPECT_EQ(waking.prCountdown.position, everyTick.prCountdown.position);
}

TEST_P(HiddenWakeUpsTest, ACommandFindsTheTicksThatWaitedDelivered) {
    Twins twins(VirtualTime(2025, 12, 24, 20, 30, 17, 345));
    twins.both([&](VirtualProgram& run) { arm(run, GetParam()); });
    ASSERT_GE(twins.runComparing(90 * second + 500), 0);
    // Five minutes later, from a command: the moment left counts the seconds tick's count.
    twins.both([](VirtualProgram& run) { run.program->runCommand([&run] { run.main().postpone(5); }); });
    EXPECT_EQ(twins.waking.main().pending().millisecondsLeft, twins.everyTick.main().pending().millisecondsLeft);
    ASSERT_GE(twins.runComparing(12 * minute), 0);
    EXPECT_TRUE(twins.waking.fired());
}

TEST_P(HiddenWakeUpsTest, AClockJumpIsCaughtAtOnce) {
    Twins twins(VirtualTime(2025, 12, 24, 20, 30, 17, 345));
    twins.both([&](VirtualProgram& run) { arm(run, GetParam()); });
    ASSERT_GE(twins.runComparing(20 * second), 0);
    // A suspended machine wakes, or the time is set: 3 minutes on, mid-second.
    twins.both([](VirtualProgram& run) { run.time().jumpWallClock(3 * minute + 412); });
    // At once, what the next tick of every tick delivered shows.
    const std::string atOnce = twins.waking.main().abfTrayIcon.hint();
    twins.everyTick.time().advance(1 * second);
    EXPECT_EQ(atOnce, twins.everyTick.main().abfTrayIcon.hint());
    twins.waking.time().advance(1 * second);
    if (GetParam().countdown) {
        // Counted in the machine's awake time, as before.
        ASSERT_GE(twins.runComparing(7 * minute), 0);
        EXPECT_TRUE(twins.waking.fired());
        return;
    }
    ASSERT_GE(twins.runComparing(2 * minute), 0);
    // The clock's new seconds: the poll fires just after the minute begins.
    ASSERT_TRUE(twins.waking.time().advanceUntil([&] { return twins.waking.fired(); }, 2 * minute));
    EXPECT_GE(twins.waking.clockOfDay(), millisecondOfDay(20, 37, 0, 0));
    EXPECT_LE(twins.waking.clockOfDay(), millisecondOfDay(20, 37, 0, 50));
}

INSTANTIATE_TEST_SUITE_P(Modes, HiddenWakeUpsTest,
                         ::testing::Values(Schedule{"Zeit", false, false}, Schedule{"daily", false, true},
                                           Schedule{"countdown", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HiddenWakeUps, HiddenAndIdleItSleeps) {
    VirtualProgram run(VirtualTime(2025, 12, 24, 20, 30, 17, 345));
    run.time().paceTicks(true);
    run.time().wakeOnlyForUnheldTicks([&run](const std::function<void()>& ticks) { run.program->dispatch(ticks); });
    run.press(&TMainForm::btBeendenClick);
    const std::int64_t wakesBefore = run.time().wakes();
    run.time().advance(10 * minute);
    EXPECT_EQ(run.time().wakes(), wakesBefore);
    run.press(&TMainForm::ffnen1Click);
    EXPECT_EQ(run.main().Label1.caption, "20:40:17 Uhr");
}

}  // namespace
}  // namespace nachtwerk
