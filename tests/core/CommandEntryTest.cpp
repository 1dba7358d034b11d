/*
 * Checks what each way of giving a command does at each kind of moment: idle, armed, during the
 * warning count, or while a start-up box is open. A table of rows names the moment, the command
 * and everything that must follow. For each row the fixture builds a fresh program, brings it to
 * that moment, notes the saved settings and carries out the command; the test then compares the
 * answer, tooltip, window and settings and lets virtual time run on to the first action. Two more
 * tests cover a caller that gave up waiting and the rounding of a postponed daily schedule.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "VirtualProgram.h"

namespace nachtwerk {
namespace {

using testing::minute;
using testing::second;
using Words = std::vector<std::string>;

// One way in at one moment, and what must follow.
struct Row {
    const char* what;
    ProgramState state;
    // Used only for commands given as words. A ready request carries its own source, which give()
    // leaves alone.
    CommandSource source;
    // The command: the words of a command line, or one of the window's, the tray's or a notice's.
    Words words;
    // When set, it is carried out as it stands and the words are ignored.
    std::optional<CommandRequest> request;
    // What the caller is told: the status and the start of each text; a box's text for boxes.
    int status;
    // An empty text here or in standardError demands that nothing at all was written, not merely
    // that anything may follow.
    std::string standardOutput;
    std::string standardError;
    // Compared whole, unlike the two output texts; empty means that the command opened no box.
    std::string box;
    // What is armed afterwards (the tooltip), and the first request of an action
    // that comes within 40 minutes ("" for none).
    std::string hint;
    // The 40 minutes must outlast the longest row: 30 minutes armed, postponed by 5, plus the
    // warning count.
    std::string action;
    // False demands that the saved bytes did change; it does not mean "unchecked".
    bool settingsUnchanged;
    // Whether the window is visible after the command. Outside the start-up rows it is hidden
    // first, so true means that the command brought it up.
    bool windowShown = false;
};

// The tooltip of a program with nothing armed: "Nachtwerk" at start, "Nachtwerk nicht aktiv" after a stop.
const char* const idle = "Nachtwerk";

// The times follow from runAt: an armed row has 30 minutes left, so --spaeter 5 gives 35. A
// warning row stands 2 seconds into a count of 5, so --status tells 3, and --spaeter 5 counts from
// now and gives 5. Starting from the tray gives 1 minute, the saved countdown. An empty hint in a
// warning row also tells the test that the warning goes on, so a new warning row must leave it
// empty only in that case.
const Row rows[] = {
    // During the warning count: a command that arms, stops or postpones ends the warning first.
    {"a re-arm during the warning arms the new schedule, and the old action never runs", ProgramState::Warning,
     CommandSource::HandedOver, {"--countdown", "30", "--standby", "--start"}, {}, commandDone, "", "", "",
     "Restzeit: 30 Minuten", "suspend", false},
    {"the tray's Start during the warning arms the saved schedule anew", ProgramState::Warning,
     CommandSource::TrayMenu, {}, CommandRequest::arm(CommandSource::TrayMenu), commandDone, "", "", "",
     "Restzeit: 1 Minuten", "powerOff", true},
    {"--spaeter during the warning moves the moment to minutes from now", ProgramState::Warning,
     CommandSource::HandedOver, {"--spaeter", "5"}, {}, commandDone, "", "", "", "Restzeit: 5 Minuten", "powerOff",
     true},
    {"a notice's later button during the warning", ProgramState::Warning, CommandSource::Notice, {},
     CommandRequest::postponing(5, CommandSource::Notice), commandDone, "", "", "", "Restzeit: 5 Minuten",
     "powerOff", true},
    {"--stop during the warning", ProgramState::Warning, CommandSource::HandedOver, {"--stop"}, {}, commandDone, "",
     "", "", idle, "", true},
    {"the Stop button or Esc during the warning", ProgramState::Warning, CommandSource::Window, {},
     CommandRequest::stopping(CommandSource::Window), commandDone, "", "", "", idle, "", true},
    {"the tray's Stop during the warning", ProgramState::Warning, CommandSource::TrayMenu, {},
     CommandRequest::stopping(CommandSource::TrayMenu), commandDone, "", "", "", idle, "", true},
    {"a notice's Stop during the warning", ProgramState::Warning, CommandSource::Notice, {},
     CommandRequest::stopping(CommandSource::Notice), commandDone, "", "", "", idle, "", true},
    {"--status during the warning tells the seconds to the action", ProgramState::Warning,
     CommandSource::HandedOver, {"--status"}, {}, commandDone, "Ausschalten in 3 Sekunden\n", "", "", "", "powerOff",
     true},
    {"values without --start during the warning change nothing", ProgramState::Warning, CommandSource::HandedOver,
     {"--standby"}, {}, commandNotArmed, "", "Ein Zeitpunkt l\xC3\xA4uft", "", "", "powerOff", true},

    // Armed: options without --start never change the schedule.
    {"--standby alone on an armed power-off", ProgramState::Armed, CommandSource::HandedOver, {"--standby"}, {},
     commandNotArmed, "", "Ein Zeitpunkt l\xC3\xA4uft; Angaben ohne --start", "", "Restzeit: 30 Minuten",
     "powerOff", true},
    {"--countdown alone on an armed countdown", ProgramState::Armed, CommandSource::HandedOver,
     {"--countdown", "5", "--status"}, {}, commandNotArmed, "Restzeit: 30 Minuten\n", "Ein Zeitpunkt", "",
     "Restzeit: 30 Minuten", "powerOff", true},
    {"--spaeter on an armed countdown saves nothing", ProgramState::Armed, CommandSource::HandedOver,
     {"--spaeter", "5"}, {}, commandDone, "", "", "", "Restzeit: 35 Minuten", "powerOff", true},
    {"a re-arm while armed arms the new schedule", ProgramState::Armed, CommandSource::HandedOver,
     {"--countdown", "2", "--wecker", "--start"}, {}, commandDone, "", "", "", "Restzeit: 2 Minuten",
     "play:notify.wav", false},
    {"the window's Stop while armed", ProgramState::Armed, CommandSource::Window, {},
     CommandRequest::stopping(CommandSource::Window), commandDone, "", "", "", idle, "", true},

    // Idle.
    {"values alone on an idle program fill the window", ProgramState::Idle, CommandSource::HandedOver,
     {"--countdown", "5", "--standby"}, {}, commandDone, "", "", "", idle, "", true, true},
    {"--spaeter with nothing armed", ProgramState::Idle, CommandSource::HandedOver, {"--spaeter", "5"}, {},
     commandNotArmed, "", "Es ist kein Zeitpunkt gestartet", "", idle, "", true},
    {"a past moment handed over changes nothing", ProgramState::Idle, CommandSource::HandedOver,
     {"--zeit", "01.01.2020", "10:00", "--wecker", "--start"}, {}, commandNotArmed, "",
     "Die Zeit liegt in der Vergangenheit.\n", "", idle, "", true},
    {"a past moment at the program's own start is told in a box and changes nothing", ProgramState::Idle,
     CommandSource::CommandLine, {"--zeit", "01.01.2020", "10:00", "--wecker", "--start"}, {}, commandNotArmed, "",
     "", "Die Zeit liegt in der Vergangenheit", idle, "", true, true},
    {"the tray's Start on an idle program arms the saved schedule", ProgramState::Idle, CommandSource::TrayMenu, {},
     CommandRequest::arm(CommandSource::TrayMenu), commandDone, "", "", "", "Restzeit: 1 Minuten", "powerOff", true},

    // A box of the start-up is open: commands are served.
    {"--status while a start-up box is open", ProgramState::StartupBox, CommandSource::HandedOver, {"--status"}, {},
     commandNotArmed, "Nachtwerk", "", "", idle, "", true},
    {"a start while a start-up box is open", ProgramState::StartupBox, CommandSource::HandedOver,
     {"--countdown", "5", "--wecker", "--start"}, {}, commandDone, "", "", "", "Restzeit: 5 Minuten",
     "play:notify.wav", false},
    {"--stop while a start-up box is open", ProgramState::StartupBox, CommandSource::HandedOver, {"--stop"}, {},
     commandDone, "", "", "", idle, "", true},
    {"a plain second start while a start-up box is open", ProgramState::StartupBox, CommandSource::HandedOver, {},
     CommandRequest::showing(CommandSource::HandedOver), commandDone, "", "", "", idle, "", true, true},
};

// Owns what one row needs: the program as it is being built or running, the answer to its command
// and the settings from just before it.
class CommandEntry : public testing::ProgramFixture {
protected:
    // The program at the row's moment; the command runs there, and its outcome is kept.
    void runAt(const Row& row) {
        // A saved countdown of a minute: what the tray's Start arms.
        writeSettings(row.state == ProgramState::StartupBox
                          ? "[Zeit]\r\nCountdown=abc\r\n"
                          : "[Modus]\r\nAusschalt-Modus=Ausschalten\r\n[Zeit]\r\nModus=Countdown\r\nCountdown=1\r\n");
        // The unreadable countdown "abc" makes the program open an error box while it is still
        // being constructed. The hook gives the command at that point, so this branch cannot use
        // the steps below, which need a finished program.
        if (row.state == ProgramState::StartupBox) {
            fake.messageBoxes.whileOpen = [this, &row](const RecordingMessageBoxes::Box&) {
                fake.messageBoxes.whileOpen = nullptr;
                EXPECT_EQ(programState(core->MainForm), ProgramState::StartupBox);
                settingsBefore = savedSettings();
                give(row);
            };
            // program is still empty while the constructor runs, so the callback hands out the
            // object early. It must do so before the box opens, because the hook works through
            // core.
            program = std::make_unique<Nachtwerk>(fake.services(), [this](Nachtwerk& built) { core = &built; });
            // Fails if no box opened or if the command was not answered during the construction.
            ASSERT_TRUE(outcome.has_value());
            return;
        }
        startProgram();
        core = program.get();
        // Every key written, so that a save of the same values leaves the same bytes.
        main().IniFileSpeichern();
        // Armed without a callback, so outcome stays empty until the row's own command is
        // answered.
        if (row.state == ProgramState::Armed) {
            carryOut(main(), readCommandLine({"--countdown", "30", "--start"}, ".").request);
            ASSERT_TRUE(main().armed());
        }
        // The OK button arms the saved countdown of one minute. Waiting for the warning window and
        // then 2 seconds more leaves 3 seconds to the action.
        if (row.state == ProgramState::Warning) {
            dispatch([this] { main().btOKClick(); });
            ASSERT_TRUE(fake.time.advanceUntil([this] { return warning().window.visible; }, 2 * minute));
            fake.time.advance(2 * second);
        }
        // Stops here if the set-up missed its moment; the row's expectations would mean nothing in
        // another state.
        ASSERT_EQ(programState(main()), row.state);
        // Taken after the save and the arming above, so that later differences come from the row's
        // command alone.
        settingsBefore = savedSettings();
        // The start may have shown the window and opened boxes; clearing both leaves only the
        // command's own effects to be seen.
        main().window.visible = false;
        fake.messageBoxes.boxes.clear();
        give(row);
    }

    void give(const Row& row) {
        CommandRequest request;
        if (row.request) {
            request = *row.request;
        } else {
            const CommandLine line = readCommandLine(row.words, ".");
            // Leaves only this function. The caller notices because outcome then stays empty.
            ASSERT_EQ(line.error, "");
            request = line.request;
            // The words alone do not tell how they arrived, and the answer depends on it: a past
            // moment handed over is told as error text, the same words at the program's own start
            // in a box.
            request.source = row.source;
        }
        core->dispatch([&] {
            carryOut(core->MainForm, request, [this](const CommandOutcome& done) { outcome = done; });
        });
    }

    // Does not own the program. It must be set anew for each one, since the test destroys the last
    // row's program before the next begins.
    Nachtwerk* core = nullptr;
    // Empty until the command's callback has run, which is how the test tells "no answer" from any
    // status.
    std::optional<CommandOutcome> outcome;
    std::string settingsBefore;
};

// An empty start matches every text, so callers that expect nothing must also check for emptiness.
// A text shorter than start does not match.
bool startsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

TEST_F(CommandEntry, EveryWayInAtEveryMomentKeepsTheRules) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row on a program of its own.
        program.reset();
        outcome.reset();
        // The fakes live in the fixture and outlast each program, so the last row's records would
        // otherwise count for this one.
        fake.actions.requests.clear();
        fake.messageBoxes.boxes.clear();
        runAt(row);
        // A failed ASSERT in runAt returns only from runAt; without this the loop would go on with
        // a program in the wrong state.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(outcome.has_value());
        EXPECT_EQ(outcome->status, row.status);
        EXPECT_TRUE(startsWith(outcome->standardOutput, row.standardOutput)) << outcome->standardOutput;
        if (row.standardOutput.empty()) EXPECT_EQ(outcome->standardOutput, "");
        EXPECT_TRUE(startsWith(outcome->standardError, row.standardError)) << outcome->standardError;
        if (row.standardError.empty()) EXPECT_EQ(outcome->standardError, "");
        std::vector<std::string> boxTexts;
        for (const auto& box : fake.messageBoxes.boxes) {
            // In the start-up rows the box that opened the moment is still on record. It is not
            // the command's doing, so it is left out.
            if (box.text != "'abc' ist kein g\xC3\xBCltiger Integerwert.") boxTexts.push_back(box.text);
        }
        EXPECT_EQ(boxTexts, row.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.box});
        if (!row.hint.empty()) {
            EXPECT_TRUE(startsWith(core->MainForm.abfTrayIcon.hint(), row.hint)) << core->MainForm.abfTrayIcon.hint();
            // The tooltip and the real state must agree: armed exactly when the expected hint is
            // not the idle one.
            EXPECT_EQ(core->MainForm.armed(), row.hint != idle);
        }
        EXPECT_EQ(core->MainForm.window.visible, row.windowShown);
        if (row.settingsUnchanged) {
            EXPECT_EQ(savedSettings(), settingsBefore);
        } else {
            EXPECT_NE(savedSettings(), settingsBefore);
        }
        // No action within seconds, unless the warning goes on; then the first that comes.
        fake.time.advance(4 * second);
        // Only these rows leave the count running. It has 3 seconds left, so the 4 seconds just
        // passed must have brought the action; in the other rows nothing may have run yet.
        const bool warningGoesOn = row.state == ProgramState::Warning && row.hint.empty();
        EXPECT_EQ(fake.actions.requests.empty(), !warningGoesOn) << "an action ran at once";
        // The result is not checked, because rows that expect no action run through the full 40
        // minutes.
        fake.time.advanceUntil([this] { return !fake.actions.requests.empty(); }, 40 * minute);
        const std::string first = fake.actions.requests.empty() ? "" : fake.actions.requests.front();
        // The second half is needed for rows without an action: an empty expected text would match
        // any request.
        EXPECT_TRUE(startsWith(first, row.action) && (row.action.empty() == first.empty())) << first;
        // An armed power action was checked for itself alone, never for another.
        if (row.action != "suspend") {
            for (const std::string& check : fake.actions.checks) EXPECT_NE(check, "suspend");
        }
        // Cleared here, as the start of the loop does not do it; a suspend row's checks would
        // otherwise fail the next row.
        fake.actions.checks.clear();
    }
}

TEST_F(CommandEntry, ACommandWhoseCallerStoppedWaitingArmsNothing) {
    startProgram();
    // Holds back the answer to the check for the action, which leaves the command halfway and
    // gives the caller time to go away.
    fake.actions.answerChecksLater = true;
    CommandRequest request = readCommandLine({"--countdown", "5", "--aus", "--start"}, ".").request;
    bool callerWaits = true;
    request.stillWanted = [&callerWaits] { return callerWaits; };
    std::optional<CommandOutcome> told;
    carryOut(main(), request, [&told](const CommandOutcome& done) { told = done; });
    callerWaits = false;
    // Only now can the command go on. It must ask stillWanted again at this point, since the
    // caller was still waiting when the command was given.
    fake.actions.answerCheck();
    EXPECT_FALSE(main().armed());
    // The callback still runs, so that a command is answered even when it arms nothing.
    ASSERT_TRUE(told.has_value());
    EXPECT_EQ(told->status, commandNotArmed);
}

TEST_F(CommandEntry, APostponedWarningOfADailyScheduleComesOnTheWholeMinuteAfterTheMinutesAsked) {
    startProgram();
    // 20:30:00 now; a daily schedule for 20:31 fires at 20:31:00, the warning counts to 20:31:05.
    carryOut(main(), readCommandLine({"--taeglich", "20:31", "--wecker", "--start"}, ".").request);
    ASSERT_TRUE(fake.time.advanceUntil([this] { return warning().window.visible; }, 2 * minute));
    // Now 20:31:01.5. Five minutes on is 20:36:01.5, which is no whole minute, so the moment moves
    // up to 20:37 rather than back to 20:36, which would be less than the minutes asked.
    fake.time.advance(1500);
    carryOut(main(), CommandRequest::postponing(5, CommandSource::Notice));
    EXPECT_EQ(main().abfTrayIcon.hint(), "Abschalten um: 20:37 Uhr");
    EXPECT_EQ(main().spStunde.value(), 20);
    ASSERT_TRUE(fake.time.advanceUntil([this] { return !fake.actions.requests.empty(); }, 10 * minute));
    // The warning counts 5 seconds from the new moment too, so the action comes at 20:37:05.
    EXPECT_EQ(fake.time.now().millisecondOfDay / second, (20 * 60 + 37) * 60 + 5);
}

}  // namespace
}  // namespace nachtwerk
