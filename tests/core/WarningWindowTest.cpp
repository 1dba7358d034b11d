#include <gtest/gtest.h>

#include "ProgramFixture.h"

namespace nachtwerk {
namespace {

class WarningWindow : public testing::ProgramFixture {
protected:
    void SetUp() override { startProgram(); }

    // Arms a one-minute countdown and runs time until the warning window shows.
    void armAndFire(RadioButton& action) {
        dispatch([&] { mainForm().actionGroup.choose(action); });
        dispatch([&] { mainForm().modeGroup.choose(mainForm().rbCountdown); });
        mainForm().spCountdown.setValue(1);
        dispatch([&] { mainForm().btOKClick(); });
        ASSERT_TRUE(mainForm().armed());
        ASSERT_TRUE(fakes.time.advanceUntil([&] { return endeForm().window.visible; }, 2 * 60 * 1000));
    }
    const std::vector<std::string>& requests() const { return fakes.actions.requests; }
    // ... and on until the action's request is made.
    void armAndRequest(RadioButton& action) {
        armAndFire(action);
        ASSERT_TRUE(fakes.time.advanceUntil([&] { return !requests().empty(); }, 10 * 1000));
    }

    // The state after the grace period, as a whole.
    bool idle() {
        return !endeForm().window.visible && !mainForm().armed() && mainForm().abfTrayIcon.imageIndex() == 0 &&
               mainForm().abfTrayIcon.hint() == "Nachtwerk nicht aktiv";
    }
    const std::vector<RecordingMessageBoxes::Box>& boxes() const { return fakes.messageBoxes.boxes; }

    void expectIdle() {
        EXPECT_FALSE(endeForm().window.visible);
        EXPECT_EQ(endeForm().sekunden.caption, "5");
        EXPECT_FALSE(endeForm().Timer1.enabled());
        EXPECT_FALSE(endeForm().tmZeit.enabled());
        EXPECT_FALSE(mainForm().armed());
        EXPECT_EQ(mainForm().abfTrayIcon.imageIndex(), 0);
        EXPECT_EQ(mainForm().abfTrayIcon.hint(), "Nachtwerk nicht aktiv");
        EXPECT_EQ(mainForm().prCountdown.position, 0);
        for (const RadioButton* button : {&mainForm().rbZeit, &mainForm().rbDayly, &mainForm().rbCountdown,
                                          &mainForm().aus, &mainForm().stby, &mainForm().ruhe}) {
            EXPECT_TRUE(button->visible) << button->caption;
        }
    }
};

TEST_F(WarningWindow, CountsFiveSecondsThenRunsTheActionOnce) {
    armAndFire(mainForm().aus);
    EXPECT_FALSE(mainForm().armed());
    EXPECT_FALSE(mainForm().window.visible);
    EXPECT_EQ(endeForm().left, 321);
    EXPECT_EQ(endeForm().top, 264);
    EXPECT_EQ(endeForm().Label1.caption, "Ausschalten...");
    EXPECT_GE(endeForm().window.activationRequests, 1u);

    for (const char* shown : {"5", "4", "3", "2", "1"}) {
        EXPECT_EQ(endeForm().sekunden.caption, shown);
        EXPECT_TRUE(requests().empty());
        fakes.time.advance(shown == std::string("1") ? 999 : 1000);
    }
    EXPECT_TRUE(requests().empty());
    fakes.time.advance(1);
    EXPECT_EQ(requests(), std::vector<std::string>{"powerOff"});
    expectIdle();

    fakes.time.advance(60 * 1000);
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
    for (const Case& c : cases) {
        fakes.actions.requests.clear();
        armAndFire(mainForm().*c.action);
        EXPECT_EQ(endeForm().Label1.caption, c.text);
        fakes.time.advance(5000);
        EXPECT_EQ(requests(), std::vector<std::string>{c.request});
        expectIdle();
    }
}

TEST_F(WarningWindow, TheStoredValuesAreUsedUnchanged) {
    mainForm().Label7.caption = "/opt/My Tools/run me";
    armAndFire(mainForm().programmRB);
    fakes.time.advance(5000);
    EXPECT_EQ(requests(), std::vector<std::string>{"start:/opt/My Tools/run me"});
}

TEST_F(WarningWindow, CancelMakesNoRequestAndRestoresTheWindow) {
    armAndFire(mainForm().ruhe);
    fakes.time.advance(2000);
    dispatch([&] { endeForm().BitBtn1Click(); });

    expectIdle();
    EXPECT_EQ(mainForm().tmCountdown.interval(), 60000);
    EXPECT_TRUE(mainForm().ruhe.chosen());          // as saved at arming
    EXPECT_EQ(mainForm().spCountdown.text(), "1");  // as saved at arming
    EXPECT_FALSE(mainForm().window.visible);
    fakes.time.advance(60 * 1000);
    EXPECT_TRUE(requests().empty());
}

TEST_F(WarningWindow, CancelWithABadFileStillShowsTheTrayIdle) {
    armAndFire(mainForm().aus);
    writeSettings("[Zeit]\r\nCountdown=x\r\n");
    dispatch([&] { endeForm().BitBtn1Click(); });

    EXPECT_EQ(errorTexts(), std::vector<std::string>{"Nachtwerk: 'x' ist kein g\xC3\xBCltiger Integerwert."});
    expectIdle();
    EXPECT_EQ(mainForm().spCountdown.text(), "1");
    fakes.time.advance(60 * 1000);
    EXPECT_TRUE(requests().empty());
}

TEST_F(WarningWindow, StopDuringTheCountEndsTheWarning) {
    armAndFire(mainForm().aus);
    fakes.time.advance(2000);
    dispatch([&] { mainForm().btStopClick(); });

    expectIdle();
    fakes.time.advance(60 * 1000);
    EXPECT_TRUE(requests().empty());
}

TEST_F(WarningWindow, QuittingDuringTheCountRunsNoActionAndTakesNoLaterEvent) {
    // At the count's start, half way, and in the grace period's last millisecond.
    for (const std::int64_t quitAfter : {0, 1500, 4999}) {
        SCOPED_TRACE(quitAfter);
        startProgram();
        armAndFire(mainForm().aus);
        fakes.time.advance(quitAfter);
        dispatch([&] { mainForm().startClick(); });

        EXPECT_FALSE(endeForm().Timer1.enabled());
        EXPECT_FALSE(endeForm().tmZeit.enabled());
        EXPECT_FALSE(mainForm().tmSekunden.enabled());
        EXPECT_FALSE(mainForm().tmCountdown.enabled());
        EXPECT_FALSE(mainForm().Timer.enabled());
        fakes.time.advance(5 * 60 * 1000);
        EXPECT_TRUE(requests().empty());
        // A click already on its way when the program began to end arms nothing.
        dispatch([&] { mainForm().btOKClick(); });
        EXPECT_FALSE(mainForm().armed());
        fakes.time.advance(5 * 60 * 1000);
        EXPECT_TRUE(requests().empty());
    }
}

TEST_F(WarningWindow, ASecondFiringStartsAgainAtFive) {
    armAndFire(mainForm().aus);
    fakes.time.advance(5000);
    fakes.actions.requests.clear();

    armAndFire(mainForm().stby);
    EXPECT_EQ(endeForm().sekunden.caption, "5");
    EXPECT_EQ(endeForm().Label1.caption, "In den Standby-Modus...");
    fakes.time.advance(4999);
    EXPECT_TRUE(requests().empty());
    fakes.time.advance(1);
    EXPECT_EQ(requests(), std::vector<std::string>{"suspend"});
}

TEST_F(WarningWindow, RepaintsNeitherRestartNorExtendTheCount) {
    armAndFire(mainForm().aus);
    fakes.time.advance(2500);
    fakes.screen.size = {800, 600};
    mainForm().window.visible = true;  // opened from the tray meanwhile
    endeForm().FormPaint();
    EXPECT_EQ(endeForm().left, 209);
    EXPECT_EQ(endeForm().top, 180);
    EXPECT_FALSE(mainForm().window.visible);
    EXPECT_EQ(endeForm().sekunden.caption, "3");

    fakes.time.advance(2499);
    EXPECT_TRUE(requests().empty());
    fakes.time.advance(1);
    EXPECT_EQ(requests(), std::vector<std::string>{"powerOff"});
}

TEST_F(WarningWindow, PaintWhileHiddenStartsNothing) {
    endeForm().FormPaint();
    EXPECT_FALSE(endeForm().Timer1.enabled());
    EXPECT_TRUE(mainForm().window.visible);
    fakes.time.advance(10 * 1000);
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(endeForm().sekunden.caption, "5");
}

PowerOutcome failed(PowerFailure failure, std::string reason, std::vector<PowerBlocker> blockers = {}) {
    return PowerOutcome{true, std::move(reason), failure, std::move(blockers)};
}

TEST_F(WarningWindow, ARefusalIsToldOnceTheWindowIsHiddenAndTheTrayIdle) {
    struct Case {
        RadioButton TMainForm::*action;
        PowerOutcome outcome;
        const char* text;
    };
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
            fakes.messageBoxes.boxes.clear();
            fakes.actions.requests.clear();
            fakes.actions.answerRequestsLater = later;
            fakes.actions.outcome = refusal.outcome;
            bool idleWhileOpen = false;
            fakes.messageBoxes.whileOpen = [&](const auto&) { idleWhileOpen = idle(); };
            armAndRequest(mainForm().*refusal.action);
            if (later) {
                EXPECT_TRUE(idle());
                EXPECT_TRUE(boxes().empty());
                dispatch([&] { fakes.actions.answerRequest(refusal.outcome); });
            }
            ASSERT_EQ(boxes().size(), 1u);
            EXPECT_TRUE(boxes()[0].error);
            EXPECT_EQ(boxes()[0].title, "Nachtwerk");
            EXPECT_EQ(boxes()[0].text, refusal.text);
            EXPECT_TRUE(idleWhileOpen);
            EXPECT_TRUE(idle());
            EXPECT_EQ(fakes.actions.requests.size(), 1u);
        }
    }
}

TEST_F(WarningWindow, ARequestThatWorkedShowsNothing) {
    fakes.actions.answerRequestsLater = true;
    for (RadioButton* action : {&mainForm().aus, &mainForm().stby, &mainForm().ruhe}) {
        armAndRequest(*action);
        // Standby and hibernation answer when the machine is awake again.
        fakes.time.advance(60 * 60 * 1000);
        dispatch([&] { fakes.actions.answerRequest(PowerOutcome{}); });
        EXPECT_TRUE(idle());
        fakes.actions.requests.clear();
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(WarningWindow, AnOutcomeAfterTheProgramEndedIsDropped) {
    fakes.actions.answerRequestsLater = true;
    armAndRequest(mainForm().aus);
    program.reset();
    fakes.actions.answerRequest(failed(PowerFailure::NoAnswer, ""));
    EXPECT_TRUE(boxes().empty());
}

}  // namespace
}  // namespace nachtwerk
