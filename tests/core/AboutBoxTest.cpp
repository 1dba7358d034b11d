#include <gtest/gtest.h>

#include "VirtualProgram.h"

namespace nachtwerk {
namespace {

class StartUpAndAbout : public testing::ProgramFixture {};

TEST_F(StartUpAndAbout, StartShowsOnlyTheMainWindow) {
    program = std::make_unique<Nachtwerk>(fake.services());
    EXPECT_FALSE(program->MainForm.window.visible);
    program->start();
    EXPECT_TRUE(program->MainForm.window.visible);
    EXPECT_FALSE(program->AboutBox.window.visible);
    EXPECT_FALSE(program->EndeForm.window.visible);
    EXPECT_EQ(program->EndeForm.sekunden.caption, "5");
}

TEST_F(StartUpAndAbout, AboutWindowLinksAndText) {
    startProgram();
    TAboutBox& about = program->AboutBox;
    about.Show();
    about.Show();
    EXPECT_TRUE(about.window.visible);
    EXPECT_EQ(about.window.activationRequests, 1u);

    about.Label1Click();
    about.Label2Click();
    EXPECT_EQ(fake.actions.requests,
              (std::vector<std::string>{"open:https://nachtwerk.example.org/",
                                        "open:mailto:nachtwerk@example.org?subject=Nachtwerk"}));
    EXPECT_EQ(about.Memo1,
              "Vielen Dank, dass Sie dieses \nProgramm testen und nutzen. \nIch w\xC3\xBCrde mich \xC3\xBC"
              "ber \nAnregungen und \nVerbesserungsvorschl\xC3\xA4ge \nfreuen. Die Nutzung dieses \n"
              "Programmes geschieht auf \neigenes Risiko. ");

    about.OKButtonClick();
    EXPECT_FALSE(about.window.visible);
    EXPECT_TRUE(main().window.visible);
}

}  // namespace
}  // namespace nachtwerk
