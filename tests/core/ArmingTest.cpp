/*
 * Tests what arming and disarming do to the main form, and when a chosen time is refused as past.
 * Each case starts its own program at the same virtual moment, fills in the fields, presses OK and
 * compares tray hint, tray picture, timers and visible buttons. Message boxes do not block: a
 * whileOpen callback can look at the form or let virtual time run while one is open, which is how
 * the tests reach events that happen before the user confirms. The past check applies to a date
 * with a time; the countdown and daily modes pass without it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Calendar.h"
#include "VirtualProgram.h"

namespace nachtwerk {
namespace {

using testing::VirtualProgram;

// 20:30:20 on Christmas Eve 2025.
VirtualTime christmasEve() { return VirtualTime(2025, 12, 24, 20, 30, 20); }

// Joins the captions of the visible modes and power actions in a fixed order, for example "Zeit
// Stby" for an armed standby at a set time. The sound and program buttons are left out because
// arming does not hide them.
std::string visibleButtons(TMainForm& form) {
    std::string shown;
    for (RadioButton* button : {&form.rbZeit, &form.rbDayly, &form.rbCountdown, &form.aus, &form.stby, &form.ruhe}) {
        if (button->visible) shown += (shown.empty() ? "" : " ") + button->caption;
    }
    return shown;
}

// Hour, minute and countdown are the raw field texts, since the hint depends on how they were
// typed: hour "7" and minute "5" give 7:05, "07" and "05" give 07:05.
struct ModeCase {
    const char* name;
    ScheduleMode mode;
    CalendarDay day;
    std::string hour, minute, countdown;
    const char* hint;
    int pollInterval;
    const char* shownModes;
};

TEST(Arming, EachModeSetsItsTooltipPollIntervalAndHidesTheOtherModes) {
    const ModeCase cases[] = {
        {"a minute ahead today", ScheduleMode::Zeit, {2025, 12, 24}, "20", "31", "1",
         "Abschalten am: 24.12.2025 um 20:31 Uhr", 500, "Zeit"},
        {"tomorrow, earlier than now", ScheduleMode::Zeit, {2025, 12, 25}, "7", "5", "1",
         "Abschalten am: 25.12.2025 um 7:05 Uhr", 500, "Zeit"},
        {"an hour text with its zero", ScheduleMode::Zeit, {2025, 12, 25}, "07", "05", "1",
         "Abschalten am: 25.12.2025 um 07:05 Uhr", 500, "Zeit"},
        {"daily", ScheduleMode::Taeglich, {2025, 12, 24}, "18", "30", "1", "Abschalten um: 18:30 Uhr", 100,
         "t\xC3\xA4gl."},
        // A sign alone counts as 0: the tooltip says what is armed.
        {"a sign for the hour and minute", ScheduleMode::Taeglich, {2025, 12, 24}, "+", "-", "1",
         "Abschalten um: 0:00 Uhr", 100, "t\xC3\xA4gl."},
        {"countdown", ScheduleMode::Countdown, {2025, 12, 24}, "18", "30", "45", "Restzeit: 45 Minuten", 60000,
         "Countdown"},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new program for each case, so hidden buttons and timer intervals cannot carry over
        // from the last one.
        VirtualProgram run(christmasEve());
        TMainForm& form = run.main();
        form.window.visible = true;
        form.modeGroup.choose(c.mode == ScheduleMode::Zeit       ? form.rbZeit
                              : c.mode == ScheduleMode::Taeglich ? form.rbDayly
                                                                 : form.rbCountdown);
        form.dtKalender.day = c.day;
        form.spStunde.setText(c.hour);
        form.spMinute.setText(c.minute);
        form.spCountdown.setText(c.countdown);
        // The alarm leaves all three power buttons visible, so the expected list differs between
        // cases by the mode alone.
        form.actionGroup.choose(form.weckerRB);
        run.press(&TMainForm::btOKClick);

        EXPECT_TRUE(run.fake.messageBoxes.boxes.empty());
        EXPECT_EQ(form.abfTrayIcon.hint(), c.hint);
        EXPECT_EQ(form.tmCountdown.interval(), c.pollInterval);
        EXPECT_EQ(visibleButtons(form), std::string(c.shownModes) + " Aus Stby Ruhezust.");
        EXPECT_TRUE(form.armed());
        EXPECT_FALSE(form.window.visible);
        EXPECT_EQ(form.abfTrayIcon.imageIndex(), 1);
        EXPECT_TRUE(std::filesystem::exists(run.folder / "Nachtwerk.ini"));
    }
}

// A power action hides the other two, while the alarm and the program hide none of the three. The
// countdown is the same throughout, so its caption leads each expected list.
TEST(Arming, ThePowerActionHidesTheOtherPowerActionsOnly) {
    struct ActionCase {
        RadioButton TMainForm::*action;
        const char* shown;
    };
    const ActionCase cases[] = {
        {&TMainForm::aus, "Countdown Aus"},
        {&TMainForm::stby, "Countdown Stby"},
        {&TMainForm::ruhe, "Countdown Ruhezust."},
        {&TMainForm::weckerRB, "Countdown Aus Stby Ruhezust."},
        {&TMainForm::programmRB, "Countdown Aus Stby Ruhezust."},
    };
    for (const ActionCase& c : cases) {
        VirtualProgram run(christmasEve());
        TMainForm& form = run.main();
        form.actionGroup.choose(form.*c.action);
        SCOPED_TRACE((form.*c.action).caption);
        run.armCountdown("5");
        EXPECT_EQ(visibleButtons(form), c.shown);
        EXPECT_TRUE(form.weckerRB.visible);
        EXPECT_TRUE(form.programmRB.visible);
    }
}

TEST(Arming, AnEmptiedCountdownBecomesAnHourAndShowsItFromTheFirstSecond) {
    VirtualProgram run(christmasEve());
    TMainForm& form = run.main();
    form.modeGroup.choose(form.rbCountdown);
    // Spans the whole text, so a single backspace empties the field, which then shows 0.
    EditPosition all{0, form.spCountdown.text().size()};
    form.spCountdown.typeCharacter('\b', all);
    ASSERT_EQ(form.spCountdown.text(), "0");
    run.press(&TMainForm::btOKClick);  // from the tray menu, the field still focused
    EXPECT_EQ(form.spCountdown.text(), "60");
    // The hint is still made from the 0 at OK although the field already shows 60; the first
    // second that passes brings it into line.
    EXPECT_EQ(form.abfTrayIcon.hint(), "Restzeit: 0 Minuten");
    run.time().advance(1000);
    EXPECT_EQ(form.abfTrayIcon.hint(), "Restzeit: 60 Minuten");
    // The limit lies above the expected hour of 3'600'000 ms, so the exact time is left to the
    // next check.
    EXPECT_TRUE(run.time().advanceUntil([&] { return run.fired(); }, 4'000'000));
    EXPECT_EQ(run.time().elapsed(), 3'600'000);
}

TEST(Arming, FieldsOutsideTheirLimitsAreClampedAsLeavingThemWould) {
    VirtualProgram run(christmasEve());
    TMainForm& form = run.main();
    form.modeGroup.choose(form.rbDayly);
    form.spStunde.setText("21");
    form.spMinute.setText("75");
    // The countdown is not used in daily mode, yet OK brings it into range too: 5000 becomes 1439,
    // one minute less than a day, just as minute 75 becomes 59.
    form.spCountdown.setText("5000");
    run.press(&TMainForm::btOKClick);
    EXPECT_TRUE(run.fake.messageBoxes.boxes.empty());
    EXPECT_EQ(form.spMinute.text(), "59");
    EXPECT_EQ(form.spCountdown.text(), "1439");
    EXPECT_EQ(form.abfTrayIcon.hint(), "Abschalten um: 21:59 Uhr");
    EXPECT_TRUE(form.armed());
}

TEST(PastCheck, TheCurrentMinuteIsPastAndTheFieldsShowTheClockWhenConfirmed) {
    VirtualProgram run(christmasEve());
    TMainForm& form = run.main();
    form.window.visible = true;
    const std::string idleHint = form.abfTrayIcon.hint();
    // Forty seconds pass before the user confirms: the reset takes the clock of then.
    std::string buttonsWhileOpen, hintWhileOpen;
    // Reads the buttons and the hint before moving the clock, so they show the form as the message
    // finds it. Forty seconds from 20:30:20 make it 20:31:00, hence the minute 31 expected below.
    run.fake.messageBoxes.whileOpen = [&](const auto&) {
        buttonsWhileOpen = visibleButtons(form);
        hintWhileOpen = form.abfTrayIcon.hint();
        run.time().advance(40'000);
    };
    form.actionGroup.choose(form.aus);
    // It is 20:30:20, so 20:30 has already begun and counts as past.
    run.armAt(form.rbZeit, 20, 30);

    ASSERT_EQ(run.fake.messageBoxes.boxes.size(), 1u);
    const auto& box = run.fake.messageBoxes.boxes[0];
    EXPECT_FALSE(box.error);
    EXPECT_EQ(box.title, "Nachtwerk");
    EXPECT_EQ(box.text, "Die Zeit liegt in der Vergangenheit");
    EXPECT_EQ(form.spStunde.text(), "20");
    EXPECT_EQ(form.spMinute.text(), "31");
    // Left open for the correction, looking as before OK, also while the message is read.
    EXPECT_EQ(buttonsWhileOpen, "Zeit t\xC3\xA4gl. Countdown Aus Stby Ruhezust.");
    EXPECT_EQ(hintWhileOpen, idleHint);
    EXPECT_FALSE(form.armed());
    EXPECT_TRUE(form.window.visible);
    EXPECT_EQ(visibleButtons(form), "Zeit t\xC3\xA4gl. Countdown Aus Stby Ruhezust.");
    EXPECT_EQ(form.abfTrayIcon.hint(), idleHint);
    EXPECT_EQ(form.abfTrayIcon.imageIndex(), 0);
    // The reset values are saved.
    EXPECT_NE(testing::fileBytes(run.folder / "Nachtwerk.ini").find("Minute=31"), std::string::npos);
    // Runs beyond the new time of 20:31, which the form shows but has not armed.
    run.time().advance(120'000);
    EXPECT_FALSE(run.fired());
}

// 23:00 is later than the clock's 20:30, so a comparison of the time alone would let this through;
// the day has to decide.
TEST(PastCheck, ADayBeforeTodayIsPastWhateverTheTimeOfDay) {
    VirtualProgram run(christmasEve());
    TMainForm& form = run.main();
    form.dtKalender.day = {2025, 12, 23};  // typed into the date field: no calendar check
    run.armAt(form.rbZeit, 23, 0);
    ASSERT_EQ(run.fake.messageBoxes.boxes.size(), 1u);
    EXPECT_EQ(run.fake.messageBoxes.boxes[0].text, "Die Zeit liegt in der Vergangenheit");
    EXPECT_FALSE(form.armed());
}

TEST(PastCheck, ARejectionLeavesAnArmedScheduleRunningAsItWas) {
    VirtualProgram run(christmasEve());
    TMainForm& form = run.main();
    form.actionGroup.choose(form.stby);
    run.armAt(form.rbZeit, 22, 0);
    // Lets the timers run before the hint is noted, so the comparison is with a schedule under
    // way.
    run.time().advance(2000);
    const std::string armedHint = form.abfTrayIcon.hint();
    run.press(&TMainForm::ffnen1Click);

    form.dtKalender.day = {2025, 12, 1};
    run.press(&TMainForm::btOKClick);
    ASSERT_EQ(run.fake.messageBoxes.boxes.size(), 1u);
    EXPECT_TRUE(form.armed());
    EXPECT_TRUE(form.window.visible);
    // The buttons stay as the running standby left them; a refusal while nothing is armed would
    // show all six.
    EXPECT_EQ(visibleButtons(form), "Zeit Stby");
    EXPECT_EQ(form.abfTrayIcon.hint(), armedHint);
    EXPECT_EQ(form.abfTrayIcon.imageIndex(), 1);
}

// A running schedule follows the fields, so the edited hour can make it fire during the message.
// The code after the message must therefore go by the state of that moment, not by the one before
// it.
TEST(PastCheck, AScheduleThatEndsWhileTheMessageIsOpenIsNotShownAsArmedAgain) {
    VirtualProgram run(christmasEve());
    TMainForm& form = run.main();
    form.actionGroup.choose(form.stby);
    run.armAt(form.rbZeit, 22, 0);
    run.press(&TMainForm::ffnen1Click);

    // The user moves the running schedule's hour into the past and reads the
    // message for ten seconds: the schedule fires, its warning ends, it is idle.
    run.fake.messageBoxes.whileOpen = [&](const auto&) { run.time().advance(10'000); };
    // Moves the running schedule from 22:00 to 20:00, which is past at 20:30.
    form.spStunde.setValue(20);
    run.press(&TMainForm::btOKClick);

    ASSERT_EQ(run.fake.actions.requests, std::vector<std::string>{"suspend"});
    EXPECT_FALSE(form.armed());
    EXPECT_EQ(visibleButtons(form), "Zeit t\xC3\xA4gl. Countdown Aus Stby Ruhezust.");
    EXPECT_EQ(form.abfTrayIcon.hint(), "Nachtwerk nicht aktiv");
    EXPECT_EQ(form.abfTrayIcon.imageIndex(), 0);
}

TEST(Arming, AFailedSaveEndsArmingWithTheTimersRunning) {
    VirtualProgram run(christmasEve());
    TMainForm& form = run.main();
    form.window.visible = true;
    // A folder where the settings file should be: it cannot be written.
    std::filesystem::create_directory(run.folder / "Nachtwerk.ini");
    run.armCountdown("5");
    ASSERT_EQ(run.fake.messageBoxes.boxes.size(), 1u);
    EXPECT_TRUE(run.fake.messageBoxes.boxes[0].error);
    // The save comes after the timers have started and before the window is hidden and the tray
    // picture changes, so a failure leaves the schedule running with the window open and picture
    // 0.
    EXPECT_TRUE(form.armed());
    EXPECT_TRUE(form.window.visible);
    EXPECT_EQ(form.abfTrayIcon.imageIndex(), 0);
}

TEST(Disarming, ShowsEveryButtonStopsTheTimersAndShowsIdleAlsoWhenNothingIsArmed) {
    VirtualProgram run(christmasEve());
    TMainForm& form = run.main();
    form.actionGroup.choose(form.ruhe);
    run.armCountdown("3");
    // Passes the first full minute, which takes the field from 3 to 2, and moves the progress bar
    // off zero so that its reset can be seen.
    run.time().advance(61'500);
    ASSERT_EQ(form.prCountdown.position, 1);
    // The second round presses stop with nothing armed and must end in the same state.
    for (int round = 0; round < 2; ++round) {
        run.press(&TMainForm::btStopClick);
        EXPECT_EQ(visibleButtons(form), "Zeit t\xC3\xA4gl. Countdown Aus Stby Ruhezust.");
        EXPECT_FALSE(form.tmSekunden.enabled());
        EXPECT_FALSE(form.tmCountdown.enabled());
        EXPECT_EQ(form.prCountdown.position, 0);
        EXPECT_EQ(form.abfTrayIcon.imageIndex(), 0);
        EXPECT_EQ(form.abfTrayIcon.hint(), "Nachtwerk nicht aktiv");
    }
    // The choices stay.
    EXPECT_TRUE(form.rbCountdown.chosen());
    EXPECT_TRUE(form.ruhe.chosen());
    // Counting down writes into the field itself, and stopping does not bring back the 3 that was
    // entered.
    EXPECT_EQ(form.spCountdown.text(), "2");
    EXPECT_EQ(form.tmCountdown.interval(), 60000);
    EXPECT_TRUE(run.fake.messageBoxes.boxes.empty());
    // Ten minutes, far more than was left of the countdown, so a timer still running would show.
    run.time().advance(600'000);
    EXPECT_FALSE(run.fired());
}

}  // namespace
}  // namespace nachtwerk
