// The Win32 power service under the whole program: the request at the end of
// the warning window's count, and a refusal told in the program's words with
// the system's own message.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "ProgramFixture.h"
#include "RecordedPowerSystem.h"

namespace nachtwerk {
namespace {

class Win32PowerThroughTheCore : public testing::ProgramFixture {
protected:
    void start() {
        const Services services{fakes.time,   fakes.time,         fakes.messageBoxes, fakes.fileDialog, fakes.screen,
                                fakes.programLocation, power, fakes.actions,      fakes.actions, fakes.wake};
        program = std::make_unique<Nachtwerk>(services);
        program->start();
    }
    void armStandbyAndWaitForTheRequest() {
        dispatch([&] { mainForm().actionGroup.choose(mainForm().stby); });
        dispatch([&] { mainForm().modeGroup.choose(mainForm().rbCountdown); });
        mainForm().spCountdown.setValue(1);
        dispatch([&] { mainForm().btOKClick(); });
        ASSERT_TRUE(mainForm().armed());
        ASSERT_TRUE(fakes.time.advanceUntil([&] { return requested(); }, 2 * 60 * 1000 + 10 * 1000));
    }
    bool requested() const {
        return std::find(system.log.begin(), system.log.end(), "SetSystemPowerState(1, 1)") != system.log.end();
    }

    testing::RecordedPowerSystem system;
    Win32PowerService power{system.calls};
};

TEST_F(Win32PowerThroughTheCore, StandbyIsRequestedOnceAtTheEndOfTheCount) {
    start();
    armStandbyAndWaitForTheRequest();
    EXPECT_EQ(std::count(system.log.begin(), system.log.end(), "SetSystemPowerState(1, 1)"), 1);
    EXPECT_TRUE(fakes.messageBoxes.boxes.empty());
}

TEST_F(Win32PowerThroughTheCore, ARefusalReachesTheUserWithTheSystemsMessage) {
    system.failingStep = "request";
    system.failingError = ERROR_PRIVILEGE_NOT_HELD;
    start();
    armStandbyAndWaitForTheRequest();
    ASSERT_EQ(fakes.messageBoxes.boxes.size(), 1u);
    EXPECT_TRUE(fakes.messageBoxes.boxes[0].error);
    EXPECT_EQ(fakes.messageBoxes.boxes[0].text,
              "Der Computer konnte nicht in den Standby-Modus versetzt werden.\n\nDas System erlaubt es diesem "
              "Benutzer nicht.\n\nMeldung des Systems: system message 1314");
}

TEST_F(Win32PowerThroughTheCore, StandbyThatTheSystemDoesNotAllowIsNotArmed) {
    system.suspendAllowed = false;
    start();
    dispatch([&] { mainForm().actionGroup.choose(mainForm().stby); });
    dispatch([&] { mainForm().modeGroup.choose(mainForm().rbCountdown); });
    dispatch([&] { mainForm().btOKClick(); });
    EXPECT_FALSE(mainForm().armed());
    ASSERT_EQ(fakes.messageBoxes.boxes.size(), 1u);
    EXPECT_NE(fakes.messageBoxes.boxes[0].text.find("nicht verf\xC3\xBCgbar"), std::string::npos)
        << fakes.messageBoxes.boxes[0].text;
}

}  // namespace
}  // namespace nachtwerk
