/*
 * Checks which windows a fresh start shows and where the about window's links lead, with fake
 * services recording each open request. The tests build the program from the fixture's fake and
 * folder, call the form's click handlers directly and read back window flags and recorded
 * requests. The fake's program location has to be set before startProgram, so that the program
 * runs with it from the start.
 */
#include <gtest/gtest.h>

#include <filesystem>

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

    // Run from its own folder, the README beside it.
    about.Label1Click();
    about.Label2Click();
    const std::string readme = folder / "README.md";
    EXPECT_EQ(about.Label1.caption, "README");
    EXPECT_EQ(fake.actions.requests.front(), readme.front() == '/' ? "open:file://" + readme : "open:" + readme);
    EXPECT_EQ(fake.actions.requests.size(), 2u);
    // The literal is split before "ber" because the escape \xBC would otherwise take the b as a
    // further hex digit.
    EXPECT_EQ(about.Memo1,
              "Vielen Dank, dass Sie dieses \nProgramm testen und nutzen. \nIch w\xC3\xBCrde mich \xC3\xBC"
              "ber \nAnregungen und \nVerbesserungsvorschl\xC3\xA4ge \nfreuen. Die Nutzung dieses \n"
              "Programmes geschieht auf \neigenes Risiko. ");

    about.OKButtonClick();
    EXPECT_FALSE(about.window.visible);
    EXPECT_TRUE(main().window.visible);
}

// An installed program's README is in its documentation folder, wherever the
// prefix; nothing links to a host.
TEST_F(StartUpAndAbout, AnInstalledProgramLinksToItsInstalledReadme) {
    std::filesystem::create_directories(folder / "opt/bin");
    std::filesystem::create_directories(folder / "opt/share/nachtwerk");
    fake.programLocation.path = folder / "opt/bin/nachtwerk";
    const std::filesystem::path docFolder = std::filesystem::u8path(folder / "opt/share/doc/nachtwerk");
    // Paths compare element by element, so a result that still held opt/bin/../share would fail
    // here.
    EXPECT_EQ(std::filesystem::u8path(documentFolder(fake.programLocation.path)), docFolder.lexically_normal());
    startProgram();
    program->AboutBox.Label1Click();
    const std::string opened = fake.actions.requests.front();
    EXPECT_NE(opened.find("doc"), std::string::npos) << opened;
    EXPECT_EQ(opened.substr(opened.size() - 9), "README.md") << opened;
}

}  // namespace
}  // namespace nachtwerk
