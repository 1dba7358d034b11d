/*
 * Tests what happens between pressing OK and the schedule running: a power action is first checked
 * with the system, a sound or program by its file. The fixture drives the real main form in
 * virtual time; the fake actions supply availabilities and file faults, at once or later through
 * answer(), and the fake message boxes record what the user is told. pressOK() notes the tray hint
 * first, and expectUnarmedAsBeforeOK() compares against that note, so the two belong together.
 * Faults and availabilities must be set before the OK or command that is to meet them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "Commands.h"
#include "VirtualProgram.h"

namespace nachtwerk {
namespace {

using testing::minute;
using testing::second;
using testing::VirtualProgram;

// A ten-minute countdown with the given action, the main window open.
class ArmingCheck : public ::testing::Test {
protected:
    // Leaves the action to each test. The window is made visible because hiding it is one of the
    // signs of arming that expectArmed() looks for.
    ArmingCheck() {
        main().window.visible = true;
        main().modeGroup.choose(main().rbCountdown);
        main().spCountdown.setText("10");
    }

    TMainForm& main() { return run.main(); }
    RecordingActions& system() { return run.fake.actions; }
    const std::vector<RecordingMessageBoxes::Box>& boxes() { return run.fake.messageBoxes.boxes; }
    void choose(RadioButton& action) { main().actionGroup.choose(action); }
    // Each press overwrites the noted hint, so a later comparison refers to the latest OK.
    void pressOK() {
        hintBeforeOK = main().abfTrayIcon.hint();
        run.press(&TMainForm::btOKClick);
    }
    // The answer comes as an event of its own, through the dispatcher.
    void answer(PowerAvailability availability) {
        // Needs a living program, since the answer travels through its dispatcher.
        run.program->dispatch([&] { system().answerCheck(availability); });
    }

    // Goes by the file's existence alone: a file left by an earlier arming counts as saved, so a
    // test that has armed before must call forgetSaves() first.
    bool settingsSaved() const { return std::filesystem::exists(run.folder / "Nachtwerk.ini"); }
    // A missing file is no error for remove(), so this may be called before anything was saved.
    void forgetSaves() const { std::filesystem::remove(run.folder / "Nachtwerk.ini"); }

    // Arming hides the unchosen modes and power actions, so all six buttons being visible shows
    // that no part of the armed look was applied.
    void expectUnarmedAsBeforeOK() {
        EXPECT_FALSE(main().armed());
        EXPECT_TRUE(main().window.visible);
        EXPECT_EQ(main().abfTrayIcon.imageIndex(), 0);
        EXPECT_EQ(main().abfTrayIcon.hint(), hintBeforeOK);
        for (const RadioButton* button : {&main().rbZeit, &main().rbDayly, &main().rbCountdown, &main().aus,
                                          &main().stby, &main().ruhe})
            EXPECT_TRUE(button->visible) << button->caption;
    }
    // The hint is fixed at ten minutes, so this holds just after arming with the fixture's
    // countdown, before a minute has run off.
    void expectArmed() {
        EXPECT_TRUE(main().armed());
        EXPECT_FALSE(main().window.visible);
        EXPECT_EQ(main().abfTrayIcon.imageIndex(), 1);
        EXPECT_EQ(main().abfTrayIcon.hint(), "Restzeit: 10 Minuten");
    }

    VirtualProgram run{VirtualTime(2025, 12, 24, 20, 30, 20)};
    std::string hintBeforeOK;
};

// The button is a pointer to member, so one constant table serves the form of whichever program a
// test has created.
struct ActionCase {
    RadioButton TMainForm::*button;
    PowerAction power;
    const char* check;
    const char* notAvailable;
    const char* notPermitted;
    const char* passwordWarning;
};

const ActionCase actionCases[] = {
    {&TMainForm::aus, PowerAction::PowerOff, "powerOff", "Das Ausschalten ist auf diesem Computer nicht verf\xC3\xBCgbar.",
     "Das Ausschalten ist f\xC3\xBCr diesen Benutzer nicht erlaubt.",
     "Der Zeitplan l\xC3\xA4uft, aber das System verlangt f\xC3\xBCr das Ausschalten zurzeit ein Passwort, zum "
     "Beispiel weil noch ein anderer Benutzer angemeldet ist. \xC3\x84ndert sich daran bis zum Zeitpunkt nichts, "
     "lehnt das System das Ausschalten ab."},
    {&TMainForm::stby, PowerAction::Suspend, "suspend", "Der Standby-Modus ist auf diesem Computer nicht verf\xC3\xBCgbar.",
     "Der Standby-Modus ist f\xC3\xBCr diesen Benutzer nicht erlaubt.",
     "Der Zeitplan l\xC3\xA4uft, aber das System verlangt f\xC3\xBCr den Standby-Modus zurzeit ein Passwort, zum "
     "Beispiel weil noch ein anderer Benutzer angemeldet ist. \xC3\x84ndert sich daran bis zum Zeitpunkt nichts, "
     "lehnt das System den Standby-Modus ab."},
    {&TMainForm::ruhe, PowerAction::Hibernate, "hibernate", "Der Ruhezustand ist auf diesem Computer nicht verf\xC3\xBCgbar.",
     "Der Ruhezustand ist f\xC3\xBCr diesen Benutzer nicht erlaubt.",
     "Der Zeitplan l\xC3\xA4uft, aber das System verlangt f\xC3\xBCr den Ruhezustand zurzeit ein Passwort, zum "
     "Beispiel weil noch ein anderer Benutzer angemeldet ist. \xC3\x84ndert sich daran bis zum Zeitpunkt nichts, "
     "lehnt das System den Ruhezustand ab."},
};

// Runs three power actions against two refusals, six cases in one program. None of them may arm,
// so no stop is needed between them.
TEST_F(ArmingCheck, NotAvailableOrNotPermittedArmsNothingAndSaysSo) {
    for (const ActionCase& action : actionCases) {
        for (const PowerAvailability availability : {PowerAvailability::NotAvailable, PowerAvailability::NotPermitted}) {
            const char* expected =
                availability == PowerAvailability::NotAvailable ? action.notAvailable : action.notPermitted;
            SCOPED_TRACE(expected);
            // Boxes and checks pile up over the whole run; without clearing, the exact counts
            // below would fail from the second case on.
            run.fake.messageBoxes.boxes.clear();
            system().checks.clear();
            choose(main().*action.button);
            // Replaces the whole table, so no answer from an earlier case is left in it.
            system().availability = {{action.power, availability}};
            pressOK();

            EXPECT_EQ(system().checks, std::vector<std::string>{action.check});
            // Stops the test here if there is no box, because the next lines read the first one.
            ASSERT_EQ(boxes().size(), 1u);
            EXPECT_FALSE(boxes()[0].error);
            EXPECT_EQ(boxes()[0].title, "Nachtwerk");
            EXPECT_EQ(boxes()[0].text, expected);
            expectUnarmedAsBeforeOK();
            EXPECT_FALSE(settingsSaved());
            // Twice the ten-minute countdown: a schedule that had started unseen would have fired
            // by then.
            run.time().advance(20 * minute);
            EXPECT_TRUE(system().requests.empty());
        }
    }
}

TEST_F(ArmingCheck, PasswordNeededArmsAndWarnsWithTheScheduleRunning) {
    for (const ActionCase& action : actionCases) {
        SCOPED_TRACE(action.check);
        // The previous round ended armed. Stopping brings back the hidden buttons and lets this
        // round start idle; in the first round nothing is running.
        run.press(&TMainForm::btStopClick);
        run.fake.messageBoxes.boxes.clear();
        // The last arming hid the window, and expectArmed() proves something only if it was open
        // before OK.
        main().window.visible = true;
        main().spCountdown.setText("10");
        choose(main().*action.button);
        system().availability = {{action.power, PowerAvailability::NeedsAuthorization}};
        bool armedWhileOpen = false;
        // Runs while the warning is on screen, which shows that the schedule starts before the
        // user confirms and does not wait for it.
        run.fake.messageBoxes.whileOpen = [&](const auto&) { armedWhileOpen = main().armed(); };
        // Removes the previous round's file, which would otherwise satisfy the check for a save.
        forgetSaves();
        pressOK();

        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text, action.passwordWarning);
        EXPECT_TRUE(armedWhileOpen);
        expectArmed();
        EXPECT_TRUE(settingsSaved());
    }
}

// The second answer is Unknown, not a refusal: a system that cannot tell does not keep the
// schedule from starting, and no message appears.
TEST_F(ArmingCheck, YesOrNoAnswerArmsAsUsual) {
    for (const PowerAvailability availability : {PowerAvailability::Yes, PowerAvailability::Unknown}) {
        SCOPED_TRACE(static_cast<int>(availability));
        run.press(&TMainForm::btStopClick);
        main().spCountdown.setText("10");
        choose(main().ruhe);
        system().availability[PowerAction::Hibernate] = availability;
        pressOK();
        EXPECT_TRUE(boxes().empty());
        expectArmed();
    }
}

// No file fault is set, so both files pass. The empty list of checks at the end covers both
// rounds, as it is not cleared in between.
TEST_F(ArmingCheck, UsableSoundAndProgramArmWithoutAPowerCheck) {
    for (RadioButton* action : {&main().weckerRB, &main().programmRB}) {
        choose(*action);
        pressOK();
        EXPECT_TRUE(boxes().empty());
        EXPECT_TRUE(main().armed());
        run.press(&TMainForm::btStopClick);
    }
    EXPECT_TRUE(system().checks.empty());
}

// The name serves twice: useFile() puts it into the form, and the fake looks up the fault under
// the same text, so the two must match exactly.
struct FileCase {
    RadioButton TMainForm::*button;
    std::string name;
    FileFault fault;
    const char* text;
};

// Some literals are split after an escape because a hex escape takes every hex digit that follows:
// \x9E would swallow the C of C:\\Windows, and \xB6 the two f of "ffnet".
const FileCase fileCases[] = {
    {&TMainForm::programmRB, "C:\\Windows\\NOTEPAD.EXE", FileFault::Missing,
     "Das Programm \xE2\x80\x9E" "C:\\Windows\\NOTEPAD.EXE\xE2\x80\x9C gibt es nicht."},
    {&TMainForm::programmRB, "/home/jürgen/Skripte", FileFault::Folder,
     "Das Programm \xE2\x80\x9E/home/jürgen/Skripte\xE2\x80\x9C ist ein Ordner, keine Datei."},
    {&TMainForm::programmRB, "/usr/bin/gesperrt", FileFault::NotStartable,
     "Das Programm \xE2\x80\x9E/usr/bin/gesperrt\xE2\x80\x9C kann nicht gestartet oder ge\xC3\xB6" "ffnet werden."},
    {&TMainForm::programmRB, "", FileFault::NotChosen, "Es ist kein Programm zum Starten gew\xC3\xA4hlt."},
    {&TMainForm::weckerRB, "notify.wav", FileFault::Missing,
     "Die Sounddatei \xE2\x80\x9Enotify.wav\xE2\x80\x9C gibt es nicht."},
    {&TMainForm::weckerRB, "/tmp/Röhre", FileFault::NotRegularFile,
     "Die Sounddatei \xE2\x80\x9E/tmp/Röhre\xE2\x80\x9C ist keine gew\xC3\xB6hnliche Datei."},
    {&TMainForm::weckerRB, "/root/alarm.wav", FileFault::NotReadable,
     "Die Sounddatei \xE2\x80\x9E/root/alarm.wav\xE2\x80\x9C kann nicht gelesen werden."},
    {&TMainForm::weckerRB, "", FileFault::NotChosen, "Es ist keine Sounddatei f\xC3\xBCr den Wecker gew\xC3\xA4hlt."},
};

// The sound's name is kept in the wave player, the program's in the caption of Label7. Any button
// other than weckerRB is treated as the program action.
void useFile(TMainForm& form, const FileCase& file) {
    if (file.button == &TMainForm::weckerRB)
        form.Waveplayer.fileName = file.name;
    else
        form.Label7.caption = file.name;
}

TEST_F(ArmingCheck, AFileTheActionCannotUseArmsNothingSavesNothingAndNamesIt) {
    for (const FileCase& file : fileCases) {
        SCOPED_TRACE(file.text);
        run.fake.messageBoxes.boxes.clear();
        choose(main().*file.button);
        useFile(main(), file);
        system().fileFaults = {{file.name, file.fault}};
        bool asBeforeWhileOpen = false;
        // Looks at the form while the message is open, so a form that was armed first and put back
        // after the message would be caught. The hint compared with is the one pressOK() notes
        // just before.
        run.fake.messageBoxes.whileOpen = [&](const auto&) {
            asBeforeWhileOpen = !main().armed() && main().window.visible && main().rbZeit.visible &&
                                main().abfTrayIcon.hint() == hintBeforeOK;
        };
        pressOK();

        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_FALSE(boxes()[0].error);
        EXPECT_EQ(boxes()[0].title, "Nachtwerk");
        EXPECT_EQ(boxes()[0].text, file.text);
        EXPECT_TRUE(asBeforeWhileOpen);
        expectUnarmedAsBeforeOK();
        EXPECT_FALSE(settingsSaved());
        // A file action is refused without the system being asked about power.
        EXPECT_TRUE(system().checks.empty());
    }
    // One wait after all the cases is enough, since a schedule started by any of them would fire
    // within these twenty minutes.
    run.time().advance(20 * minute);
    EXPECT_TRUE(system().requests.empty());
}

// Arms a shutdown first, then sends a command that differs in action, file and minutes, so a value
// taken over before the refusal would show in one of the checks at the end.
TEST_F(ArmingCheck, AFileRefusedForACommandGoesToTheCommandAndChangesNothing) {
    choose(main().aus);
    pressOK();
    const std::string armedHint = main().abfTrayIcon.hint();
    const std::string soundBefore = main().Waveplayer.fileName;
    // Pressing OK has saved the settings; removing the file makes a save by the command visible.
    forgetSaves();

    CommandRequest request;
    request.values.action = ExpiryAction::Wecker;
    request.values.file = "/home/jürgen/Musik";
    request.values.countdownMinutes = 3;
    request.start = true;
    system().fileFaults = {{"/home/jürgen/Musik", FileFault::Folder}};
    // Stays empty until the command reports back, so the assertion below also proves that the
    // answer came within this one dispatch.
    std::optional<CommandOutcome> outcome;
    run.program->dispatch([&] { carryOut(main(), request, [&](const CommandOutcome& done) { outcome = done; }); });

    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->status, commandNotArmed);
    // The sentence is the one the message box would show, ended with a line break for the
    // command's error output; no box opens.
    EXPECT_EQ(outcome->standardError,
              "Die Sounddatei \xE2\x80\x9E/home/jürgen/Musik\xE2\x80\x9C ist ein Ordner, keine Datei.\n");
    EXPECT_TRUE(boxes().empty());
    // The running schedule goes on with its own action, minutes and sound.
    EXPECT_TRUE(main().armed());
    EXPECT_TRUE(main().aus.chosen());
    EXPECT_EQ(main().spCountdown.text(), "10");
    EXPECT_EQ(main().Waveplayer.fileName, soundBefore);
    EXPECT_EQ(main().abfTrayIcon.hint(), armedHint);
    EXPECT_FALSE(settingsSaved());
}

TEST_F(ArmingCheck, AProgramThatCannotBeStartedAtTheMomentIsToldOnceTheTrayIsIdle) {
    choose(main().programmRB);
    main().Label7.caption = "/home/jürgen/backup.sh";
    pressOK();
    ASSERT_TRUE(main().armed());
    // Deleted since arming.
    system().fileFaults = {{"/home/jürgen/backup.sh", FileFault::Missing}};
    // Recorded while the box is open: by then the schedule must be over, the warning window closed
    // and the tray back to picture 0.
    bool idleWhileOpen = false;
    run.fake.messageBoxes.whileOpen = [&](const auto&) {
        idleWhileOpen = !main().armed() && !run.warning().window.visible && main().abfTrayIcon.imageIndex() == 0;
    };
    // Ten minutes of countdown and one to spare for the warning that precedes the action.
    ASSERT_TRUE(run.time().advanceUntil([this] { return !boxes().empty(); }, 11 * minute));

    // The start is requested even though the file is gone; the fault comes back as the result of
    // that request.
    EXPECT_EQ(system().requests, std::vector<std::string>{"start:/home/jürgen/backup.sh"});
    ASSERT_EQ(boxes().size(), 1u);
    // Marked as an error, unlike the refusals at OK, because here a running schedule failed to do
    // its work.
    EXPECT_TRUE(boxes()[0].error);
    EXPECT_EQ(boxes()[0].title, "Nachtwerk");
    EXPECT_EQ(boxes()[0].text, "Das Programm konnte nicht gestartet werden.\n\n"
                               "Das Programm \xE2\x80\x9E/home/jürgen/backup.sh\xE2\x80\x9C gibt es nicht.");
    EXPECT_TRUE(idleWhileOpen);
}

TEST_F(ArmingCheck, NothingChangesWhileTheAnswerIsPendingAndTheAnswerArmsOnce) {
    // From here on checks wait in pendingChecks until answer() is called.
    system().answerChecksLater = true;
    choose(main().aus);
    pressOK();
    // Time passing must not count as an answer. The full ten minutes in expectArmed() below show
    // that these thirty seconds are not taken off the countdown either.
    run.time().advance(30 * second);
    expectUnarmedAsBeforeOK();
    EXPECT_FALSE(settingsSaved());

    answer(PowerAvailability::Yes);
    expectArmed();
    EXPECT_TRUE(settingsSaved());
    // The countdown counts from the answer, and only once.
    forgetSaves();
    ASSERT_TRUE(run.time().advanceUntil([this] { return run.fired(); }, 11 * minute));
    EXPECT_TRUE(system().pendingChecks.empty());
    // Arming saves, so a file that reappeared would mean the one answer had armed a second time.
    EXPECT_FALSE(settingsSaved());
}

// Tries both late answers after each stop because they fail differently: a Yes that still counted
// would arm, a NotAvailable would open a box.
TEST_F(ArmingCheck, EveryWayToStopVoidsAPendingCheck) {
    struct StopCase {
        const char* name;
        std::function<void(VirtualProgram&)> stop;
    };
    const StopCase stops[] = {
        {"Stop", [](VirtualProgram& program) { program.press(&TMainForm::btStopClick); }},
        {"Abbrechen", [](VirtualProgram& program) { program.program->dispatch([&] { program.warning().BitBtn1Click(); }); }},
    };
    for (const StopCase& stop : stops) {
        for (const PowerAvailability late : {PowerAvailability::Yes, PowerAvailability::NotAvailable}) {
            SCOPED_TRACE(stop.name);
            system().answerChecksLater = true;
            choose(main().stby);
            pressOK();
            stop.stop(run);
            // Stopping sets the idle hint itself, so the comparison must start from the hint after
            // the stop, not from the one noted at OK.
            hintBeforeOK = main().abfTrayIcon.hint();
            answer(late);
            EXPECT_TRUE(boxes().empty());
            expectUnarmedAsBeforeOK();
            EXPECT_FALSE(settingsSaved());
        }
    }
}

TEST_F(ArmingCheck, OnlyTheLatestOKCounts) {
    system().answerChecksLater = true;
    choose(main().aus);
    pressOK();
    pressOK();
    // Each OK asks anew, even with the same action, and the answers below go to the older check
    // first.
    ASSERT_EQ(system().pendingChecks.size(), 2u);

    // The first answer is stale, whatever it says.
    answer(PowerAvailability::NotAvailable);
    EXPECT_TRUE(boxes().empty());
    expectUnarmedAsBeforeOK();
    answer(PowerAvailability::Yes);
    expectArmed();
}

TEST_F(ArmingCheck, AChoiceChangedWhileWaitingIsCheckedAnew) {
    system().answerChecksLater = true;
    choose(main().aus);
    pressOK();
    choose(main().ruhe);
    // This Yes belongs to the shutdown, but hibernation is chosen by now. It must not arm; a
    // second check is sent for the new choice instead.
    answer(PowerAvailability::Yes);
    EXPECT_FALSE(main().armed());
    EXPECT_EQ(system().checks, (std::vector<std::string>{"powerOff", "hibernate"}));

    answer(PowerAvailability::NotAvailable);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Der Ruhezustand ist auf diesem Computer nicht verf\xC3\xBCgbar.");
    expectUnarmedAsBeforeOK();

    // Changed to the alarm: armed without a further check.
    pressOK();
    // The pending check is for hibernation. Its refusal no longer matters to the alarm, so the box
    // count stays at the one from before.
    choose(main().weckerRB);
    answer(PowerAvailability::NotAvailable);
    EXPECT_TRUE(main().armed());
    EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(ArmingCheck, ARejectedCheckLeavesAnArmedScheduleRunning) {
    choose(main().aus);
    pressOK();
    // Goes past the second minute, so the hint has moved on from its first text and a rebuilt one
    // would differ.
    run.time().advance(2 * minute + 500);
    const std::string armedHint = main().abfTrayIcon.hint();
    run.press(&TMainForm::ffnen1Click);

    forgetSaves();
    system().availability[PowerAction::PowerOff] = PowerAvailability::NotPermitted;
    pressOK();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(main().armed());
    EXPECT_EQ(main().abfTrayIcon.hint(), armedHint);
    EXPECT_EQ(main().abfTrayIcon.imageIndex(), 1);
    // The standby button stays hidden: the form keeps the look of the running shutdown instead of
    // returning to the unarmed one.
    EXPECT_FALSE(main().stby.visible);
    EXPECT_FALSE(settingsSaved());
    // It fires when it was going to.
    EXPECT_TRUE(run.time().advanceUntil([this] { return run.fired(); }, 9 * minute));
    // Whole minutes, so 10:00 up to just under 11:00 passes. A countdown restarted by the second
    // OK would run to about 12:00 and miss the nine-minute limit above.
    EXPECT_EQ(run.time().elapsed() / minute, 10);
}

TEST_F(ArmingCheck, AnAnswerAfterTheProgramEndedIsDropped) {
    system().answerChecksLater = true;
    choose(main().ruhe);
    pressOK();
    // The fake outlives the program, so the check is still pending with nobody left to receive it.
    // The answer is given directly because answer() needs the program's dispatcher.
    run.program.reset();
    system().answerCheck(PowerAvailability::NeedsAuthorization);
    EXPECT_TRUE(boxes().empty());
}

}  // namespace
}  // namespace nachtwerk
