// The Win32 power service under the whole program: the request at the end of
// the warning window's count, and a refusal told in the program's words with
// the system's own message.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "RecordedPowerSystem.h"
#include "VirtualProgram.h"

namespace nachtwerk {
namespace {

// Puts the real Win32PowerService under the program while its system calls go to a recorder, so a
// test follows the way from the OK button to the call without suspending the machine. Time is
// virtual.
class Win32PowerThroughTheCore : public testing::ProgramFixture {
protected:
    // Called by each test rather than from SetUp, so that the recorder's failures can be set
    // before the program starts.
    void start() {
        const Services services{fake.time,   fake.time,         fake.messageBoxes, fake.fileDialog, fake.screen,
                                fake.programLocation, power, fake.actions,      fake.actions, fake.wake};
        program = std::make_unique<Nachtwerk>(services);
        program->start();
    }
    void armStandbyAndWaitForTheRequest() {
        dispatch([&] { main().actionGroup.choose(main().stby); });
        dispatch([&] { main().modeGroup.choose(main().rbCountdown); });
        main().spCountdown.setValue(1);
        dispatch([&] { main().btOKClick(); });
        ASSERT_TRUE(main().armed());
        // The limit is 130 seconds of virtual time: the one minute of countdown, with room for the
        // warning window's count.
        ASSERT_TRUE(fake.time.advanceUntil([&] { return requested(); }, 2 * 60 * 1000 + 10 * 1000));
    }
    bool requested() const {
        return std::find(system.log.begin(), system.log.end(), "SetSystemPowerState(1, 1)") != system.log.end();
    }

    // Declared before the service, which is built from its calls; members are constructed in this
    // order.
    testing::RecordedPowerSystem system;
    Win32PowerService power{system.calls};
};

TEST_F(Win32PowerThroughTheCore, StandbyIsRequestedOnceAtTheEndOfTheCount) {
    start();
    armStandbyAndWaitForTheRequest();
    EXPECT_EQ(std::count(system.log.begin(), system.log.end(), "SetSystemPowerState(1, 1)"), 1);
    EXPECT_TRUE(fake.messageBoxes.boxes.empty());
}

TEST_F(Win32PowerThroughTheCore, ARefusalReachesTheUserWithTheSystemsMessage) {
    // The refused request is still logged, which is what the wait in
    // armStandbyAndWaitForTheRequest relies on. The error's number, 1314, returns at the end of
    // the expected text.
    system.failingStep = "request";
    system.failingError = ERROR_PRIVILEGE_NOT_HELD;
    start();
    armStandbyAndWaitForTheRequest();
    ASSERT_EQ(fake.messageBoxes.boxes.size(), 1u);
    EXPECT_TRUE(fake.messageBoxes.boxes[0].error);
    EXPECT_EQ(fake.messageBoxes.boxes[0].text,
              "Der Computer konnte nicht in den Standby-Modus versetzt werden.\n\nDas System erlaubt es diesem "
              "Benutzer nicht.\n\nMeldung des Systems: system message 1314");
}

TEST_F(Win32PowerThroughTheCore, StandbyThatTheSystemDoesNotAllowIsNotArmed) {
    system.suspendAllowed = false;
    start();
    dispatch([&] { main().actionGroup.choose(main().stby); });
    dispatch([&] { main().modeGroup.choose(main().rbCountdown); });
    dispatch([&] { main().btOKClick(); });
    // The refusal comes at the OK button, before any countdown, so no time is advanced here.
    EXPECT_FALSE(main().armed());
    ASSERT_EQ(fake.messageBoxes.boxes.size(), 1u);
    EXPECT_NE(fake.messageBoxes.boxes[0].text.find("nicht verf\xC3\xBCgbar"), std::string::npos)
        << fake.messageBoxes.boxes[0].text;
}

}  // namespace
}  // namespace nachtwerk
