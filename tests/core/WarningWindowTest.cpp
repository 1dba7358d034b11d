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

}  // namespace
}  // namespace nachtwerk
