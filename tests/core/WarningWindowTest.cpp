/*
 * Takes the whole program through its warning in virtual time: a one-minute countdown runs out,
 * the warning window counts five seconds, and then the chosen action's request is made, unless the
 * count is broken off first. The fixture's helpers bring a test to a fixed point on that path, and
 * the test goes on by moving the clock or dispatching a click. Requests and message boxes gather
 * in the fakes, so a test that expects a further one clears the earlier ones first.
 */
#include <gtest/gtest.h>

#include "VirtualProgram.h"

namespace nachtwerk {
namespace {

// The base fixture leaves program null, and main() and warning() go through it, so SetUp() has to
// start the program before a test or helper uses them.
class WarningWindow : public testing::ProgramFixture {
protected:
    void SetUp() override { startProgram(); }

    // Arms a one-minute countdown and runs time until the warning window shows.
    void armAndFire(RadioButton& action) {
        dispatch([&] { main().actionGroup.choose(action); });
        dispatch([&] { main().modeGroup.choose(main().rbCountdown); });
        main().spCountdown.setValue(1);
        dispatch([&] { main().btOKClick(); });
        ASSERT_TRUE(main().armed());
        // Stops as soon as the window shows, so the spans a test advances afterwards count from
        // the start of the grace period. Two minutes leave room for the one-minute countdown.
        ASSERT_TRUE(fake.time.advanceUntil([&] { return warning().window.visible; }, 2 * 60 * 1000));
    }
    const std::vector<std::string>& requests() const { return fake.actions.requests; }
    // ... and on until the action's request is made.
    void armAndRequest(RadioButton& action) {
        // The request list must be empty on entry: an old request would satisfy the condition
        // below before the new one is made.
        armAndFire(action);
        ASSERT_TRUE(fake.time.advanceUntil([&] { return !requests().empty(); }, 10 * 1000));
    }

    // The state after the grace period, as a whole.
    bool idle() {
        return !warning().window.visible && !main().armed() && main().abfTrayIcon.imageIndex() == 0 &&
               main().abfTrayIcon.hint() == "Nachtwerk nicht aktiv";
    }
    const std::vector<RecordingMessageBoxes::Box>& boxes() const { return fake.messageBoxes.boxes; }

    // Goes further than idle(): the caption must be back at 5 for the next warning, both of the
    // warning's timers off and the progress at zero.
    void expectIdle() {
        EXPECT_FALSE(warning().window.visible);
        EXPECT_EQ(warning().sekunden.caption, "5");
        EXPECT_FALSE(warning().Timer1.enabled());
        EXPECT_FALSE(warning().tmZeit.enabled());
        EXPECT_FALSE(main().armed());
        EXPECT_EQ(main().abfTrayIcon.imageIndex(), 0);
        EXPECT_EQ(main().abfTrayIcon.hint(), "Nachtwerk nicht aktiv");
        EXPECT_EQ(main().prCountdown.position, 0);
        for (const RadioButton* button : {&main().rbZeit, &main().rbDayly, &main().rbCountdown,
                                          &main().aus, &main().stby, &main().ruhe}) {
            EXPECT_TRUE(button->visible) << button->caption;
        }
    }
};

TEST_F(WarningWindow, CountsFiveSecondsThenRunsTheActionOnce) {
    armAndFire(main().aus);
    EXPECT_FALSE(main().armed());
    EXPECT_FALSE(main().window.visible);
    EXPECT_EQ(warning().left, 321);
    EXPECT_EQ(warning().top, 264);
    EXPECT_EQ(warning().Label1.caption, "Ausschalten...");
    EXPECT_GE(warning().window.activationRequests, 1u);

    // Four steps of 1000 ms and a last one of 999 ms end at 4999 ms with no request made; the
    // single millisecond after the loop completes the 5000. std::string makes the comparison one
    // of characters, not of pointers.
    for (const char* shown : {"5", "4", "3", "2", "1"}) {
        EXPECT_EQ(warning().sekunden.caption, shown);
        EXPECT_TRUE(requests().empty());
        fake.time.advance(shown == std::string("1") ? 999 : 1000);
    }
    EXPECT_TRUE(requests().empty());
    fake.time.advance(1);
    EXPECT_EQ(requests(), std::vector<std::string>{"powerOff"});
    expectIdle();

    fake.time.advance(60 * 1000);
    EXPECT_EQ(requests(), std::vector<std::string>{"powerOff"});
}

TEST_F(WarningWindow, EachActionMakesItsOneRequest) {
    struct Case {
        RadioButton TMainForm::*action;
        const char* text;
        const char* request;
    };
    const Case cases[] = {
        {&TMainForm::aus, "Ausschalten...", "powerOff"},
        {&TMainForm::stby, "In den Standby-Modus...", "suspend"},
        {&TMainForm::ruhe, "In den Ruhezustand versetzen...", "hibernate"},
        {&TMainForm::weckerRB, "Wecker...", "play:notify.wav"},
        {&TMainForm::programmRB, "Externes Programm wird gestartet...", "start:C:\\Windows\\NOTEPAD.EXE"},
    };
    // The rounds share one program, so expectIdle() at the end of one also proves the ground for
    // arming the next.
    for (const Case& c : cases) {
        fake.actions.requests.clear();
        armAndFire(main().*c.action);
        EXPECT_EQ(warning().Label1.caption, c.text);
        fake.time.advance(5000);
        EXPECT_EQ(requests(), std::vector<std::string>{c.request});
        expectIdle();
    }
}

TEST_F(WarningWindow, TheStoredValuesAreUsedUnchanged) {
    // The path has two spaces: it must reach the request whole, neither quoted nor split at them.
    main().Label7.caption = "/opt/My Tools/run me";
    armAndFire(main().programmRB);
    fake.time.advance(5000);
    EXPECT_EQ(requests(), std::vector<std::string>{"start:/opt/My Tools/run me"});
}

TEST_F(WarningWindow, CancelMakesNoRequestAndRestoresTheWindow) {
    armAndFire(main().ruhe);
    fake.time.advance(2000);
    dispatch([&] { warning().BitBtn1Click(); });

    expectIdle();
    EXPECT_EQ(main().tmCountdown.interval(), 60000);
    EXPECT_TRUE(main().ruhe.chosen());          // as saved at arming
    EXPECT_EQ(main().spCountdown.text(), "1");  // as saved at arming
    EXPECT_FALSE(main().window.visible);
    // Sixty seconds outlast both the three seconds left of the count and a one-minute countdown,
    // so neither has gone on.
    fake.time.advance(60 * 1000);
    EXPECT_TRUE(requests().empty());
}

TEST_F(WarningWindow, CancelWithABadFileStillShowsTheTrayIdle) {
    armAndFire(main().aus);
    // Written only now because arming saves the file itself; this way the cancel is what reads the
    // bad number.
    writeSettings("[Zeit]\r\nCountdown=x\r\n");
    dispatch([&] { warning().BitBtn1Click(); });

    // The dispatcher turns the error into a box, yet the warning has to close and the tray go idle
    // all the same.
    EXPECT_EQ(errorTexts(), std::vector<std::string>{"Nachtwerk: 'x' ist kein g\xC3\xBCltiger Integerwert."});
    expectIdle();
    EXPECT_EQ(main().spCountdown.text(), "1");
    fake.time.advance(60 * 1000);
    EXPECT_TRUE(requests().empty());
}

TEST_F(WarningWindow, StopDuringTheCountEndsTheWarning) {
    armAndFire(main().aus);
    fake.time.advance(2000);
    // Firing has already made armed() false, so Stop has to end the warning without relying on it.
    dispatch([&] { main().btStopClick(); });

    expectIdle();
    fake.time.advance(60 * 1000);
    EXPECT_TRUE(requests().empty());
}

TEST_F(WarningWindow, QuittingDuringTheCountRunsNoActionAndTakesNoLaterEvent) {
    // At the count's start, half way, and in the grace period's last millisecond.
    for (const std::int64_t quitAfter : {0, 1500, 4999}) {
        SCOPED_TRACE(quitAfter);
        // Each round needs a new program, as the last one has been quit. The assignment in
        // startProgram() builds the new one before it destroys the old.
        startProgram();
        armAndFire(main().aus);
        fake.time.advance(quitAfter);
        dispatch([&] { main().startClick(); });

        EXPECT_FALSE(warning().Timer1.enabled());
        EXPECT_FALSE(warning().tmZeit.enabled());
        EXPECT_FALSE(main().tmSekunden.enabled());
        EXPECT_FALSE(main().tmCountdown.enabled());
        EXPECT_FALSE(main().Timer.enabled());
        fake.time.advance(5 * 60 * 1000);
        EXPECT_TRUE(requests().empty());
        // A click already on its way when the program began to end arms nothing.
        dispatch([&] { main().btOKClick(); });
        EXPECT_FALSE(main().armed());
        // Had the click armed the one-minute countdown, five minutes would suffice for it to fire
        // and for the count to end in a request.
        fake.time.advance(5 * 60 * 1000);
        EXPECT_TRUE(requests().empty());
    }
}

TEST_F(WarningWindow, ASecondFiringStartsAgainAtFive) {
    armAndFire(main().aus);
    fake.time.advance(5000);
    fake.actions.requests.clear();

    armAndFire(main().stby);
    EXPECT_EQ(warning().sekunden.caption, "5");
    EXPECT_EQ(warning().Label1.caption, "In den Standby-Modus...");
    fake.time.advance(4999);
    EXPECT_TRUE(requests().empty());
    fake.time.advance(1);
    EXPECT_EQ(requests(), std::vector<std::string>{"suspend"});
}

TEST_F(WarningWindow, RepaintsNeitherRestartNorExtendTheCount) {
    armAndFire(main().aus);
    fake.time.advance(2500);
    // Another screen size proves that a paint places the window anew: 209, 180 here instead of the
    // 321, 264 it has when it first appears.
    fake.screen.size = {800, 600};
    main().window.visible = true;  // opened from the tray meanwhile
    warning().FormPaint();
    EXPECT_EQ(warning().left, 209);
    EXPECT_EQ(warning().top, 180);
    EXPECT_FALSE(main().window.visible);
    // The caption fell to 4 at 1000 ms and to 3 at 2000 ms; a restarted count would show 5. The
    // request is still due at 5000 ms, which is 2500 + 2499 + 1.
    EXPECT_EQ(warning().sekunden.caption, "3");

    fake.time.advance(2499);
    EXPECT_TRUE(requests().empty());
    fake.time.advance(1);
    EXPECT_EQ(requests(), std::vector<std::string>{"powerOff"});
}

TEST_F(WarningWindow, PaintWhileHiddenStartsNothing) {
    // During a warning a paint hides the main window; with the warning hidden it must leave that
    // window and the timer alone.
    warning().FormPaint();
    EXPECT_FALSE(warning().Timer1.enabled());
    EXPECT_TRUE(main().window.visible);
    fake.time.advance(10 * 1000);
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(warning().sekunden.caption, "5");
}

// The leading true marks a failure; a default PowerOutcome{} stands for success further down.
PowerOutcome failed(PowerFailure failure, std::string reason, std::vector<PowerBlocker> blockers = {}) {
    return PowerOutcome{true, std::move(reason), failure, std::move(blockers)};
}

TEST_F(WarningWindow, ARefusalIsToldOnceTheWindowIsHiddenAndTheTrayIdle) {
    struct Case {
        RadioButton TMainForm::*action;
        PowerOutcome outcome;
        const char* text;
    };
    // The first sentence names the action, the next paragraph the reason, and the system's own
    // message comes last. One blocker gives the singular wording, two the plural. NoAnswer never
    // says that the action failed, because it may still happen.
    const Case cases[] = {
        {&TMainForm::aus, failed(PowerFailure::NotPermitted, "Access denied"),
         "Der Computer konnte nicht ausgeschaltet werden.\n\nDas System erlaubt es diesem Benutzer nicht.\n\n"
         "Meldung des Systems: Access denied"},
        {&TMainForm::aus,
         failed(PowerFailure::Blocked, "Interactive authentication required.",
                {{"APT", "APT is installing or removing packages"}}),
         "Der Computer konnte nicht ausgeschaltet werden.\n\nDieses Programm verhindert es zurzeit:\n"
         "APT: APT is installing or removing packages\n\n"
         "Meldung des Systems: Interactive authentication required."},
        {&TMainForm::stby,
         failed(PowerFailure::Blocked, "", {{"Brenner", "Eine DVD wird gebrannt"}, {"Sicherung", ""}}),
         "Der Computer konnte nicht in den Standby-Modus versetzt werden.\n\nDiese Programme verhindern es "
         "zurzeit:\nBrenner: Eine DVD wird gebrannt\nSicherung"},
        {&TMainForm::stby, failed(PowerFailure::NeedsAuthorization, "Interactive authentication required."),
         "Der Computer konnte nicht in den Standby-Modus versetzt werden.\n\nDas System verlangt daf\xC3\xBCr ein "
         "Passwort, zum Beispiel weil noch ein anderer Benutzer angemeldet ist.\n\n"
         "Meldung des Systems: Interactive authentication required."},
        {&TMainForm::ruhe, failed(PowerFailure::NotAvailable, "Not enough swap space for hibernation"),
         "Der Computer konnte nicht in den Ruhezustand versetzt werden.\n\nDer Ruhezustand ist auf diesem "
         "Computer nicht verf\xC3\xBCgbar.\n\nMeldung des Systems: Not enough swap space for hibernation"},
        {&TMainForm::ruhe, failed(PowerFailure::NoAnswer, ""),
         "Das System hat auf die Anforderung noch nicht geantwortet.\n\nDer Ruhezustand kann also noch geschehen."},
        {&TMainForm::aus, failed(PowerFailure::NoAnswer, "Did not receive a reply."),
         "Das System hat auf die Anforderung noch nicht geantwortet.\n\nDas Ausschalten kann also noch geschehen.\n\n"
         "Meldung des Systems: Did not receive a reply."},
        {&TMainForm::aus, failed(PowerFailure::NoService, "Connection refused"),
         "Der Computer konnte nicht ausgeschaltet werden.\n\nDer Energiedienst des Systems ist nicht erreichbar."
         "\n\nMeldung des Systems: Connection refused"},
        {&TMainForm::aus, failed(PowerFailure::Refused, "There's already a shutdown or sleep operation in progress"),
         "Der Computer konnte nicht ausgeschaltet werden.\n\nDas System hat die Anforderung abgelehnt.\n\n"
         "Meldung des Systems: There's already a shutdown or sleep operation in progress"},
    };
    for (const bool later : {false, true}) {
        for (const Case& refusal : cases) {
            SCOPED_TRACE(std::string(later ? "later: " : "at once: ") + refusal.text);
            fake.messageBoxes.boxes.clear();
            fake.actions.requests.clear();
            fake.actions.answerRequestsLater = later;
            fake.actions.outcome = refusal.outcome;
            bool idleWhileOpen = false;
            // Runs while the box is open: the value stays false if no box appears, or if the
            // warning or the tray is not yet idle by then. It refers to a local of this round, so
            // it is set anew for each.
            fake.messageBoxes.whileOpen = [&](const auto&) { idleWhileOpen = idle(); };
            armAndRequest(main().*refusal.action);
            if (later) {
                // The program does not wait for the answer: the warning is gone and the tray idle
                // before it comes, and nothing is shown until then.
                EXPECT_TRUE(idle());
                EXPECT_TRUE(boxes().empty());
                dispatch([&] { fake.actions.answerRequest(refusal.outcome); });
            }
            ASSERT_EQ(boxes().size(), 1u);
            EXPECT_TRUE(boxes()[0].error);
            EXPECT_EQ(boxes()[0].title, "Nachtwerk");
            EXPECT_EQ(boxes()[0].text, refusal.text);
            EXPECT_TRUE(idleWhileOpen);
            EXPECT_TRUE(idle());
            EXPECT_EQ(fake.actions.requests.size(), 1u);
        }
    }
}

TEST_F(WarningWindow, ARequestThatWorkedShowsNothing) {
    fake.actions.answerRequestsLater = true;
    for (RadioButton* action : {&main().aus, &main().stby, &main().ruhe}) {
        armAndRequest(*action);
        // Standby and hibernation answer when the machine is awake again.
        fake.time.advance(60 * 60 * 1000);
        dispatch([&] { fake.actions.answerRequest(PowerOutcome{}); });
        EXPECT_TRUE(idle());
        fake.actions.requests.clear();
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(WarningWindow, AnOutcomeAfterTheProgramEndedIsDropped) {
    fake.actions.answerRequestsLater = true;
    armAndRequest(main().aus);
    program.reset();
    // Called directly, as dispatch() would go through the destroyed program. The fakes outlive the
    // program, so an answer can still arrive and must not reach its windows.
    fake.actions.answerRequest(failed(PowerFailure::NoAnswer, ""));
    EXPECT_TRUE(boxes().empty());
}

}  // namespace
}  // namespace nachtwerk
