/*
 * Drives a whole program through virtual time and checks what happens to an armed schedule when it
 * is postponed, queried, announced by notices or controlled by command requests. The table-driven
 * tests build a new VirtualProgram for each case, so no schedule or clock carries over from one
 * row to the next. They arm it, advance the clock and compare hints, notices, settings bytes and
 * the firing time with values worked out by hand. The command tests go through carryOut, whose
 * outcome arrives in a callback: at once when no check waits, otherwise only after the fake system
 * answers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <optional>
#include <vector>

#include "Calendar.h"
#include "Commands.h"
#include "Errors.h"
#include "TestSystem.h"
#include "VirtualProgram.h"

namespace nachtwerk {
namespace {

using testing::hour;
using testing::minute;
using testing::second;
using testing::LocalTimeZone;
using testing::VirtualProgram;

// Reads the file itself, not the form's fields, so a comparison before and after a step shows
// whether the step changed what is stored.
std::string settingsBytes(VirtualProgram& run) { return testing::fileBytes(run.main().settingsPath()); }

// A notice as the desktop got it: when, after arming, and its text.
struct SentNotice {
    // Milliseconds. noticesUntilFiring counts them from its own call, which equals the time since
    // arming only if no virtual time passes in between.
    std::int64_t at;
    std::string text;
    bool operator==(const SentNotice& other) const { return at == other.at && text == other.text; }
};

// Used by GoogleTest when a comparison fails. The division drops milliseconds: 60000 and 60999
// both print as "60 s", though operator== tells them apart.
std::ostream& operator<<(std::ostream& out, const SentNotice& notice) {
    return out << notice.at / 1000 << " s: " << notice.text;
}

// Runs the program until it fires or the limit passes, keeping every notice sent.
std::vector<SentNotice> noticesUntilFiring(VirtualProgram& run, std::int64_t limit) {
    std::vector<SentNotice> sent;
    const std::int64_t armedAt = run.time().elapsed();
    // Starting from the current revision keeps a notice sent before the call out of the result.
    std::uint64_t revision = run.main().notice.revision;
    run.time().advanceUntil(
        [&] {
            // The predicate doubles as an observer: advanceUntil calls it as time moves on, and it
            // must record a new revision before it reports whether the program has fired, or a
            // notice seen in the last call would be lost.
            if (run.main().notice.revision != revision) {
                revision = run.main().notice.revision;
                // A new revision counts as sent only while the notice is shown. The time is that
                // of the check which first sees it.
                if (run.main().notice.shown) sent.push_back({run.time().elapsed() - armedAt, run.main().notice.text});
            }
            return run.fired();
        },
        limit);
    return sent;
}

struct PostponeCase {
    const char* name;
    const char* zone;  // nullptr: any
    int start[5];  // year, month, day, hour, minute of arming
    std::function<void(VirtualProgram&)> arm;
    // Milliseconds between arming and the call to postpone.
    std::int64_t postponeAfter;
    const char* hintAfterPostpone;
    std::int64_t firesAfter;  // from arming
};

TEST(Postpone, EachModeMovesTheMomentFiveMinutesOnAndSavesNothing) {
    // The three helpers return the arming step for a table row. The inner lambdas capture by value
    // because they run long after the helper's parameters are gone.
    const auto countdown = [](const char* minutes) {
        return [minutes](VirtualProgram& run) { run.armCountdown(minutes); };
    };
    // The parameters hide the constants hour and minute inside this lambda only; the table below
    // still uses the constants as durations.
    const auto zeit = [](int hour, int minute) {
        return [hour, minute](VirtualProgram& run) { run.armAt(run.main().rbZeit, hour, minute); };
    };
    const auto daily = [](int hour, int minute) {
        return [hour, minute](VirtualProgram& run) { run.armAt(run.main().rbDayly, hour, minute); };
    };
    // Firing is always the first moment plus five minutes, however late the postponement comes. A
    // 10-minute countdown postponed after 2:20 has 7:40 + 5:00 = 12:40 left, shown rounded up as
    // 13, and fires 15 minutes after arming. In the Berlin rows the clock goes from 2:00 to 3:00,
    // so 1:58 plus five minutes is 3:03, still only 13 minutes after 1:50.
    const PostponeCase cases[] = {
        {"countdown", nullptr, {2025, 6, 10, 20, 30}, countdown("10"), 2 * minute + 20 * second,
         "Restzeit: 13 Minuten", 15 * minute},
        {"countdown in its last minute", nullptr, {2025, 6, 10, 20, 30}, countdown("2"), 90 * second,
         "Restzeit: 6 Minuten", 7 * minute},
        {"Zeit across midnight and the year", nullptr, {2025, 12, 31, 23, 50}, zeit(23, 58), 2 * minute,
         "Abschalten am: 01.01.2026 um 0:03 Uhr", 13 * minute},
        {"daily across midnight", nullptr, {2025, 12, 31, 23, 50}, daily(23, 58), 2 * minute,
         "Abschalten um: 0:03 Uhr", 13 * minute},
        {"Zeit into the hour summer time skips", "Europe/Berlin", {2026, 3, 29, 1, 50}, zeit(1, 58), 2 * minute,
         "Abschalten am: 29.03.2026 um 3:03 Uhr", 13 * minute},
        {"daily into the hour summer time skips", "Europe/Berlin", {2026, 3, 29, 1, 50}, daily(1, 58), 2 * minute,
         "Abschalten um: 3:03 Uhr", 13 * minute},
        {"Zeit within its hour shows the minutes left", nullptr, {2025, 6, 10, 20, 30}, zeit(20, 40),
         8 * minute, "Restzeit: 7 Minuten", 15 * minute},
    };
    for (const PostponeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared ahead of the program so that the zone is set before any local time is computed,
        // and is destroyed after the program.
        std::optional<LocalTimeZone> zone;
        if (c.zone) {
            zone.emplace(c.zone);
            // A machine without the zone's data leaves the row out with a printed reason instead
            // of failing the test.
            if (!zone->unavailable().empty()) {
                std::cout << c.name << " left out: " << zone->unavailable() << "\n";
                continue;
            }
        }
        VirtualProgram run(VirtualTime(c.start[0], c.start[1], c.start[2], c.start[3], c.start[4]));
        c.arm(run);
        ASSERT_TRUE(run.main().armed());
        const std::int64_t armedAt = run.time().elapsed();
        run.time().advance(c.postponeAfter);
        // Taken after arming, so that only a write by the postponement or by the later firing can
        // make the bytes differ.
        const std::string saved = settingsBytes(run);

        EXPECT_TRUE(run.main().postpone(5));
        EXPECT_EQ(run.main().abfTrayIcon.hint(), c.hintAfterPostpone);
        EXPECT_EQ(run.main().abfTrayIcon.imageIndex(), 1);
        EXPECT_EQ(settingsBytes(run), saved);

        ASSERT_TRUE(run.time().advanceUntil([&] { return run.fired(); }, 2 * hour));
        const std::int64_t firedAfter = run.time().elapsed() - armedAt;
        // Zeit polls every 500 ms, daily every 100 ms, a countdown fires on its minute.
        EXPECT_GE(firedAfter, c.firesAfter);
        // The 600 ms allow for one full poll of the slowest mode, 500 ms, with a little to spare.
        // The lower bound allows nothing: firing early is an error in each mode.
        EXPECT_LE(firedAfter, c.firesAfter + 600);
        EXPECT_EQ(settingsBytes(run), saved);
    }
}

// Covers both sides of an armed schedule: before arming, with minutes merely entered, and after
// firing. Each time postpone returns false instead of throwing, and the minutes field keeps its
// text.
TEST(Postpone, ChangesNothingWhenNothingIsArmedOrTheWarningCounts) {
    VirtualProgram run(VirtualTime(2025, 6, 10, 20, 30));
    run.main().modeGroup.choose(run.main().rbCountdown);
    run.main().spCountdown.setText("3");
    EXPECT_FALSE(run.main().postpone(5));
    EXPECT_EQ(run.main().spCountdown.text(), "3");

    run.armCountdown("1");
    ASSERT_TRUE(run.time().advanceUntil([&] { return run.fired(); }, 2 * minute));
    EXPECT_FALSE(run.main().postpone(5));
    // The field has counted down with the schedule, so it stands at 0 after firing; a postponement
    // wrongly accepted would show here as 5.
    EXPECT_EQ(run.main().spCountdown.text(), "0");
}

// The limit is a day ahead. The countdown would reach 1435 + 5 = 1440 minutes, exactly 24 hours,
// and is refused. For the daily mode the distance counts from now, not from the set time: at
// 20:30, 20:40 plus 1435 minutes lies 1445 minutes ahead and is refused, while plus 1429 lies 1439
// ahead and gives 20:29.
TEST(Postpone, RefusesAMomentBeyondWhatTheModeCanHold) {
    VirtualProgram run(VirtualTime(2025, 6, 10, 20, 30));
    run.armCountdown("1435");
    EXPECT_THROW(run.main().postpone(5), NachtwerkError);
    EXPECT_EQ(run.main().spCountdown.text(), "1435");

    VirtualProgram daily(VirtualTime(2025, 6, 10, 20, 30));
    daily.armAt(daily.main().rbDayly, 20, 40);
    EXPECT_THROW(daily.main().postpone(1435), NachtwerkError);
    // The refusal must come before any field is changed, so the schedule still stands at 20:40 for
    // the next attempt.
    EXPECT_EQ(daily.main().spMinute.text(), "40");
    EXPECT_TRUE(daily.main().postpone(1429));
    EXPECT_EQ(daily.main().abfTrayIcon.hint(), "Abschalten um: 20:29 Uhr");
}

TEST(Pending, NamesTheActionAndTheMomentOfEachMode) {
    VirtualProgram run(VirtualTime(2025, 12, 31, 23, 50));
    EXPECT_FALSE(run.main().pending().armed);

    run.main().actionGroup.choose(run.main().stby);
    // At 23:50 the time 0:10 has already passed today, so the daily moment falls on the next day,
    // which is also the next year, 20 minutes ahead.
    run.armAt(run.main().rbDayly, 0, 10);
    PendingSchedule pending = run.main().pending();
    EXPECT_TRUE(pending.armed);
    EXPECT_EQ(pending.action, ExpiryAction::Standby);
    EXPECT_EQ(shortDateText(pending.moment.date), "01.01.2026");
    EXPECT_EQ(pending.moment.millisecondOfDay, millisecondOfDay(0, 10));
    EXPECT_EQ(pending.millisecondsLeft, 20 * minute);

    run.main().btStopClick();
    run.armCountdown("3");
    run.time().advance(70 * second);
    pending = run.main().pending();
    // 180 s less the 70 s gone. The moment itself stays at 23:50 + 3 minutes = 23:53:00, because
    // time passing shortens what is left without moving the end.
    EXPECT_EQ(pending.millisecondsLeft, 110 * second);
    EXPECT_EQ(longTimeText(pending.moment.millisecondOfDay), "23:53:00");
}

struct NoticeCase {
    const char* name;
    std::function<void(VirtualProgram&)> arm;
    std::vector<SentNotice> sent;
};

TEST(Notices, ComeFiveAndOneMinutesBeforeAPowerActionAndOnlyWhenStillAhead) {
    const char* offAt2036 = "Der Computer wird um 20:36 Uhr ausgeschaltet.";
    // Each time is the schedule's length less five or one minutes, kept only if above zero. Six
    // minutes give 1 and 5; five give 0, dropped, and 4; one gives 0, dropped. The daily row has
    // three minutes, so its first notice would lie before arming and only the one at 2 remains.
    const NoticeCase cases[] = {
        {"a 6-minute countdown", [](VirtualProgram& run) { run.armCountdown("6"); },
         {{1 * minute, offAt2036}, {5 * minute, offAt2036}}},
        {"a 5-minute countdown: its 5-minute notice would come at arming",
         [](VirtualProgram& run) { run.armCountdown("5"); },
         {{4 * minute, "Der Computer wird um 20:35 Uhr ausgeschaltet."}}},
        {"a 1-minute countdown gets none", [](VirtualProgram& run) { run.armCountdown("1"); }, {}},
        {"standby at a time of day",
         [](VirtualProgram& run) {
             run.main().actionGroup.choose(run.main().stby);
             run.armAt(run.main().rbZeit, 20, 36);
         },
         {{1 * minute, "Der Computer wird um 20:36 Uhr in den Standby-Modus versetzt."},
          {5 * minute, "Der Computer wird um 20:36 Uhr in den Standby-Modus versetzt."}}},
        {"hibernation, daily",
         [](VirtualProgram& run) {
             run.main().actionGroup.choose(run.main().ruhe);
             run.armAt(run.main().rbDayly, 20, 33);
         },
         {{2 * minute, "Der Computer wird um 20:33 Uhr in den Ruhezustand versetzt."}}},
        {"the alarm gets none",
         [](VirtualProgram& run) {
             run.main().actionGroup.choose(run.main().weckerRB);
             run.armCountdown("6");
         },
         {}},
    };
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualProgram run(VirtualTime(2025, 6, 10, 20, 30));
        run.main().Waveplayer.fileName = "notify.wav";
        // The default action for the rows; it must precede the row's arm, which may choose
        // another.
        run.main().actionGroup.choose(run.main().aus);
        c.arm(run);
        EXPECT_EQ(noticesUntilFiring(run, hour), c.sent);
        EXPECT_TRUE(run.fired());
        EXPECT_FALSE(run.main().notice.shown);
    }
}

TEST(Notices, AreWithdrawnByStopAndFollowAPostponedMoment) {
    VirtualProgram run(VirtualTime(2025, 6, 10, 20, 30));
    run.main().actionGroup.choose(run.main().aus);
    run.armCountdown("6");
    // Six minutes less one leaves five, so the first notice is on screen now.
    run.time().advance(1 * minute);
    ASSERT_TRUE(run.main().notice.shown);

    // "5 Minuten später" on the first notice: it leaves, and both come again before the new moment.
    run.time().advance(3 * second);
    EXPECT_TRUE(run.main().postpone(5));
    EXPECT_FALSE(run.main().notice.shown);
    // 6:00 less 1:03 leaves 4:57; with five minutes more it is 9:57, shown rounded up.
    EXPECT_EQ(run.main().abfTrayIcon.hint(), "Restzeit: 10 Minuten");
    const char* offAt2041 = "Der Computer wird um 20:41 Uhr ausgeschaltet.";
    // Counted from 20:31:03, when the collecting starts: the notices due at 20:36:00 and 20:40:00
    // come after 4:57 and 8:57.
    const std::vector<SentNotice> expected{{5 * minute - 3 * second, offAt2041}, {9 * minute - 3 * second, offAt2041}};
    EXPECT_EQ(noticesUntilFiring(run, hour), expected);

    // Stop with a notice on screen withdraws it, and no other comes.
    run.warning().BitBtn1Click();
    run.armCountdown("6");
    run.time().advance(1 * minute);
    ASSERT_TRUE(run.main().notice.shown);
    // Taken before the stop: withdrawing a notice leaves the revision alone, so an equal number an
    // hour later means that no further notice was sent.
    const std::uint64_t revision = run.main().notice.revision;
    run.press(&TMainForm::btStopClick);
    EXPECT_FALSE(run.main().notice.shown);
    run.time().advance(hour);
    EXPECT_EQ(run.main().notice.revision, revision);
}

// The outcome of a command that is through at once, as every command is when no check waits.
CommandOutcome outcomeOf(TMainForm& form, const CommandRequest& request) {
    // The callback writes to this local by reference, so the helper suits only requests that
    // finish before carryOut returns. If none arrives, the expectation fails and a default outcome
    // lets the test run on.
    std::optional<CommandOutcome> outcome;
    nachtwerk::carryOut(form, request, [&outcome](const CommandOutcome& done) { outcome = done; });
    EXPECT_TRUE(outcome.has_value());
    return outcome.value_or(CommandOutcome{});
}

TEST(Commands, CarryOutValuesStopPostponeStartAndStatus) {
    VirtualProgram run(VirtualTime(2025, 6, 10, 20, 30));
    CommandRequest start;
    start.values.action = ExpiryAction::Ausschalten;
    start.values.mode = ScheduleMode::Countdown;
    start.values.countdownMinutes = 1;
    start.start = true;
    CommandOutcome outcome = outcomeOf(run.main(), start);
    EXPECT_EQ(outcome.status, commandDone);
    EXPECT_TRUE(run.main().armed());
    EXPECT_FALSE(run.main().window.visible);

    CommandRequest status;
    status.status = true;
    outcome = outcomeOf(run.main(), status);
    EXPECT_EQ(outcome.standardOutput, "Restzeit: 1 Minuten\n");
    EXPECT_EQ(outcome.status, commandDone);

    CommandRequest later;
    // Added to the minute still left, 1 + 10 = 11, as the next status shows.
    later.postponeMinutes = 10;
    EXPECT_EQ(outcomeOf(run.main(), later).status, commandDone);
    EXPECT_EQ(outcomeOf(run.main(), status).standardOutput, "Restzeit: 11 Minuten\n");

    CommandRequest stop;
    stop.stop = true;
    EXPECT_EQ(outcomeOf(run.main(), stop).status, commandDone);
    EXPECT_FALSE(run.main().armed());
    outcome = outcomeOf(run.main(), status);
    EXPECT_EQ(outcome.standardOutput, "Nachtwerk nicht aktiv\n");
    EXPECT_EQ(outcome.status, commandNotArmed);

    // With nothing to postpone the command fails with a message, whereas a status query in the
    // same state answers on standard output.
    outcome = outcomeOf(run.main(), later);
    EXPECT_EQ(outcome.status, commandNotArmed);
    EXPECT_NE(outcome.standardError, "");
}

TEST(Commands, AStartOfAPowerActionAnswersOnceTheSystemHasAnsweredTheCheck) {
    VirtualProgram run(VirtualTime(2025, 6, 10, 20, 30));
    RecordingActions& system = run.fake.actions;
    // Holds each availability check open until answerCheck is called, which lets the test act
    // between the question and the answer.
    system.answerChecksLater = true;
    CommandRequest start;
    start.values.action = ExpiryAction::Ruhezustand;
    start.values.mode = ScheduleMode::Countdown;
    start.values.countdownMinutes = 10;
    start.start = true;
    std::vector<CommandOutcome> outcomes;
    const auto record = [&outcomes](const CommandOutcome& outcome) { outcomes.push_back(outcome); };

    // Refused: told to the caller in the check's words, no box in the running program.
    nachtwerk::carryOut(run.main(), start, record);
    EXPECT_TRUE(outcomes.empty());
    system.answerCheck(PowerAvailability::NotAvailable);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].status, commandNotArmed);
    EXPECT_EQ(outcomes[0].standardError, "Der Ruhezustand ist auf diesem Computer nicht verf\xC3\xBCgbar.\n");
    EXPECT_FALSE(run.main().armed());
    EXPECT_TRUE(run.fake.messageBoxes.boxes.empty());

    // Stop while the system is asked: nothing armed, and the late answer arms nothing.
    nachtwerk::carryOut(run.main(), start, record);
    run.press(&TMainForm::btStopClick);
    // Stop ends the waiting command at once with its own outcome. The late Yes must not report a
    // second time, which the count of 3 after the next start confirms.
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[1].status, commandNotArmed);
    system.answerCheck(PowerAvailability::Yes);
    EXPECT_FALSE(run.main().armed());

    // Needing a password arms and warns; the status tells the armed schedule.
    start.status = true;
    nachtwerk::carryOut(run.main(), start, record);
    system.answerCheck(PowerAvailability::NeedsAuthorization);
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[2].status, commandDone);
    EXPECT_EQ(outcomes[2].standardOutput, "Restzeit: 10 Minuten\n");
    EXPECT_NE(outcomes[2].standardError.find("Passwort"), std::string::npos);
    EXPECT_TRUE(run.main().armed());
    EXPECT_TRUE(run.fake.messageBoxes.boxes.empty());

    // The window's own OK still shows its messages in boxes.
    run.press(&TMainForm::btOKClick);
    system.answerCheck(PowerAvailability::NotPermitted);
    EXPECT_EQ(run.fake.messageBoxes.boxes.size(), 1u);
    // The button has no caller waiting for an outcome, so record is not called and the count stays
    // at 3.
    EXPECT_EQ(outcomes.size(), 3u);

    // So does the program's own command line at its start, which no terminal may show.
    run.press(&TMainForm::btStopClick);
    // The source decides where a refusal is told: for this one it goes to a message box and
    // standardError stays empty, though the status is still commandNotArmed.
    start.source = CommandSource::CommandLine;
    nachtwerk::carryOut(run.main(), start, record);
    system.answerCheck(PowerAvailability::NotPermitted);
    ASSERT_EQ(outcomes.size(), 4u);
    EXPECT_EQ(outcomes[3].status, commandNotArmed);
    EXPECT_EQ(outcomes[3].standardError, "");
    ASSERT_EQ(run.fake.messageBoxes.boxes.size(), 2u);
    EXPECT_EQ(run.fake.messageBoxes.boxes[1].text, "Der Ruhezustand ist f\xC3\xBCr diesen Benutzer nicht erlaubt.");
}

TEST(Commands, WithNothingRunningStatusAndPostponeReportNothingArmed) {
    CommandRequest request;
    request.stop = true;
    // Stop counts as done when nothing runs, since nothing is armed afterwards either way.
    EXPECT_EQ(carryOutWithNothingRunning(request).status, commandDone);
    // The stop flag is still set here; with both flags the status answer decides the outcome.
    request.status = true;
    const CommandOutcome status = carryOutWithNothingRunning(request);
    EXPECT_EQ(status.status, commandNotArmed);
    EXPECT_EQ(status.standardOutput, "Nachtwerk nicht aktiv\n");
    request = CommandRequest{};
    request.postponeMinutes = 5;
    const CommandOutcome later = carryOutWithNothingRunning(request);
    EXPECT_EQ(later.status, commandNotArmed);
    EXPECT_EQ(later.standardOutput, "");
    EXPECT_NE(later.standardError, "");
}

TEST(Commands, APastMomentArmsNothingAndSavesNothing) {
    VirtualProgram run(VirtualTime(2025, 6, 10, 20, 30));
    // Writes the settings first, so that there is a known content to compare with after the
    // refusal.
    run.main().IniFileSpeichern();
    const std::string saved = settingsBytes(run);
    CommandRequest start;
    start.values.mode = ScheduleMode::Zeit;
    start.values.day = CalendarDay{2025, 6, 10};
    start.values.hour = 20;
    // One minute before the program's clock of 20:30, on the same day.
    start.values.minute = 29;
    start.start = true;
    const CommandOutcome outcome = outcomeOf(run.main(), start);
    EXPECT_EQ(outcome.status, commandNotArmed);
    EXPECT_EQ(outcome.standardError, "Die Zeit liegt in der Vergangenheit.\n");
    EXPECT_FALSE(run.main().armed());
    EXPECT_TRUE(run.fake.messageBoxes.boxes.empty());
    EXPECT_EQ(settingsBytes(run), saved);

    // Given to a running countdown, the refused moment leaves it as it was.
    run.armCountdown("7");
    EXPECT_EQ(outcomeOf(run.main(), start).status, commandNotArmed);
    EXPECT_TRUE(run.main().rbCountdown.chosen());
    EXPECT_EQ(run.main().abfTrayIcon.hint(), "Restzeit: 7 Minuten");
    // Without a day the time is taken as the coming 20:31, here still today. This accepted start
    // replaces the running countdown, which the refused one had left alone.
    start.values.day.reset();
    start.values.hour = 20;
    start.values.minute = 31;
    EXPECT_EQ(outcomeOf(run.main(), start).status, commandDone);
    EXPECT_EQ(run.main().abfTrayIcon.hint(), "Abschalten am: 10.06.2025 um 20:31 Uhr");
}

}  // namespace
}  // namespace nachtwerk
