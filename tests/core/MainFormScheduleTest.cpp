/*
 * Checks the main form around the schedule: the fields it starts with, the clock labels, which
 * panels each mode shows, the date check and the buttons for its windows. Each case builds a
 * VirtualProgram at a chosen wall-clock time, so results that depend on the clock are exact.
 * Handlers are pressed through the program, and time moves only where a test advances it. None of
 * these tests arms a schedule.
 */
#include <gtest/gtest.h>

#include "Calendar.h"
#include "VirtualProgram.h"

namespace nachtwerk {
namespace {

using testing::VirtualProgram;

// A start time and the texts expected in the hour and minute fields, which have no leading zeros.
struct CreationCase {
    int hour, minute, second;
    const char* hourText;
    const char* minuteText;
};

TEST(MainFormCreation, TakesHourAndNextMinuteFromTheClockWithoutCarryingIntoTheHour) {
    // The minute is the next one, 9:05 giving 9 and 6, but it stops at 59. At 14:59 the fields
    // show 14 and 59, neither 14 and 0 nor 15 and 0.
    const CreationCase cases[] = {
        {14, 59, 30, "14", "59"}, {9, 5, 10, "9", "6"}, {23, 59, 59, "23", "59"}, {0, 0, 0, "0", "1"}};
    for (const CreationCase& c : cases) {
        VirtualProgram run(VirtualTime(2025, 12, 31, c.hour, c.minute, c.second, 999));
        SCOPED_TRACE(longTimeText(millisecondOfDay(c.hour, c.minute, c.second)));
        TMainForm& form = run.main();
        EXPECT_EQ(form.spStunde.text(), c.hourText);
        EXPECT_EQ(form.spMinute.text(), c.minuteText);
        EXPECT_EQ(shortDateText(form.dtKalender.day), "31.12.2025");
        EXPECT_TRUE(form.rbZeit.chosen());
        EXPECT_TRUE(form.grZeit.visible);
        EXPECT_FALSE(form.grCountdown.visible);
        EXPECT_TRUE(form.Timer.enabled());
        EXPECT_FALSE(form.armed());
        EXPECT_TRUE(run.fake.messageBoxes.boxes.empty());
    }
}

TEST(MainFormCreation, TheClockLabelsFollowEverySecond) {
    VirtualProgram run(VirtualTime(2025, 12, 31, 23, 59, 59));
    // The label stays empty until the first tick, a second after the start.
    EXPECT_EQ(run.main().Label1.caption, "");
    run.time().advance(1000);
    EXPECT_EQ(run.main().Label1.caption, "00:00:00 Uhr");
    EXPECT_EQ(run.main().Label2.caption, "01.01.2026");
}

TEST(ModePanels, ShowTheFieldsOfTheChosenMode) {
    VirtualProgram run(VirtualTime(2025, 12, 24, 12, 0));
    TMainForm& form = run.main();
    struct Expected {
        RadioButton* chosen;
        bool date, zeit, countdown;
    };
    // The order matters. Choosing the countdown leaves the calendar as it was: hidden when coming
    // from the daily mode in the second step, visible when coming from rbZeit in the last.
    const Expected steps[] = {
        {&form.rbDayly, false, true, false},
        {&form.rbCountdown, false, false, true},
        {&form.rbDayly, false, true, false},
        {&form.rbZeit, true, true, false},
        {&form.rbCountdown, true, false, true},
    };
    for (const Expected& step : steps) {
        form.modeGroup.choose(*step.chosen);
        SCOPED_TRACE(step.chosen->caption);
        EXPECT_EQ(form.dtKalender.visible, step.date);
        EXPECT_EQ(form.grZeit.visible, step.zeit);
        EXPECT_EQ(form.grCountdown.visible, step.countdown);
        EXPECT_EQ(form.scheduleMode(), step.chosen == &form.rbZeit      ? ScheduleMode::Zeit
                                       : step.chosen == &form.rbDayly ? ScheduleMode::Taeglich
                                                                      : ScheduleMode::Countdown);
    }
}

TEST(DateCheck, ADayBeforeTodayIsReplacedByTodayAfterTheMessage) {
    VirtualProgram run(VirtualTime(2025, 12, 31, 23, 59, 50));
    TMainForm& form = run.main();
    // The message stays open across midnight: today is the day it is confirmed on.
    run.fake.messageBoxes.whileOpen = [&](const auto&) { run.time().advance(20'000); };
    // Yesterday when the calendar closes at 23:59:50. The box then stays open for 20 seconds, so
    // it is 00:00:10 on 1 January when the day is replaced.
    form.dtKalender.day = {2025, 12, 30};
    run.press(&TMainForm::dtKalenderCloseUp);
    ASSERT_EQ(run.fake.messageBoxes.boxes.size(), 1u);
    EXPECT_FALSE(run.fake.messageBoxes.boxes[0].error);
    EXPECT_EQ(run.fake.messageBoxes.boxes[0].title, "Nachtwerk");
    EXPECT_EQ(run.fake.messageBoxes.boxes[0].text, "Das Datum liegt in der Vergangenheit!");
    // A today read before the box opened would give 31.12.2025 here.
    EXPECT_EQ(shortDateText(form.dtKalender.day), "01.01.2026");
}

TEST(DateCheck, TodayAndLaterDaysStayWithoutAMessage) {
    VirtualProgram run(VirtualTime(2025, 12, 31, 12, 0));
    TMainForm& form = run.main();
    // Today itself is the boundary and must pass; the other two days lie across a change of year.
    for (const CalendarDay day : {CalendarDay{2025, 12, 31}, CalendarDay{2026, 1, 1}, CalendarDay{2027, 3, 1}}) {
        form.dtKalender.day = day;
        run.press(&TMainForm::dtKalenderCloseUp);
        EXPECT_EQ(shortDateText(form.dtKalender.day), shortDateText(day));
    }
    EXPECT_TRUE(run.fake.messageBoxes.boxes.empty());
}

TEST(ShellButtons, InfoShowsTheAboutWindowAndTheTrayBringsTheMainWindowBack) {
    VirtualProgram run(VirtualTime(2025, 12, 24, 12, 0));
    TMainForm& form = run.main();
    // Made visible by hand, so that the checks below can tell that the about window leaves it open
    // and btBeendenClick hides it.
    form.window.visible = true;
    run.press(&TMainForm::btInfoClick);
    EXPECT_TRUE(run.program->AboutBox.window.visible);
    EXPECT_TRUE(form.window.visible);

    run.press(&TMainForm::btBeendenClick);
    EXPECT_FALSE(form.window.visible);
    // Taken after the window was hidden, so the two ways back, icon and menu entry, account for
    // exactly two more requests.
    const auto requests = form.window.activationRequests;
    run.press(&TMainForm::abfTrayIconClick);
    EXPECT_TRUE(form.window.visible);
    run.press(&TMainForm::btBeendenClick);
    run.press(&TMainForm::ffnen1Click);
    EXPECT_TRUE(form.window.visible);
    EXPECT_EQ(form.window.activationRequests, requests + 2);
    // btBeendenClick has run twice by now and has only hidden the window. It is startClick that
    // asks the program to close.
    EXPECT_FALSE(form.closeRequested);
    run.press(&TMainForm::startClick);
    EXPECT_TRUE(form.closeRequested);
}

}  // namespace
}  // namespace nachtwerk
