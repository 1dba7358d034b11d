#include <gtest/gtest.h>

#include "ProgramFixture.h"

namespace nachtwerk {
namespace {

const char* const soundFilter = "Sounddateien (*.wav)|*.wav";
const char* const programFilter = "Programmdateien (*.exe)|*.exe";

class Selection : public testing::ProgramFixture {
protected:
    void SetUp() override { startProgram(); }
    void choose(RadioButton& action) { dispatch([&] { mainForm().actionGroup.choose(action); }); }
    void clickPicture(std::optional<std::string> answer) {
        fakes.fileDialog.answers.push_back(std::move(answer));
        dispatch([&] { mainForm().Image1Click(); });
    }
    bool saved(const std::string& line) const { return savedSettings().find(line + "\r\n") != std::string::npos; }
};

TEST_F(Selection, PictureWithTheAlarmChoosesTheSound) {
    choose(mainForm().weckerRB);
    clickPicture("/home/anna/Wecker.wav");

    ASSERT_EQ(fakes.fileDialog.openings.size(), 1u);
    EXPECT_EQ(fakes.fileDialog.openings[0].filter, soundFilter);
    EXPECT_EQ(mainForm().Waveplayer.fileName, "/home/anna/Wecker.wav");
    EXPECT_EQ(mainForm().weckerRB.hint, "Wecken mit Sound: /home/anna/Wecker.wav");
    EXPECT_TRUE(saved("Sound=/home/anna/Wecker.wav"));
    EXPECT_TRUE(saved("Ausschalt-Modus=Wecker"));
}

TEST_F(Selection, PictureWithTheProgramKeepsTheSound) {
    choose(mainForm().programmRB);
    clickPicture("/opt/My Tools/backup");

    EXPECT_EQ(fakes.fileDialog.openings.at(0).filter, programFilter);
    EXPECT_EQ(mainForm().Label7.caption, "/opt/My Tools/backup");
    EXPECT_EQ(mainForm().programmRB.hint, "Start Programm: /opt/My Tools/backup");
    EXPECT_EQ(mainForm().Waveplayer.fileName, "notify.wav");
    EXPECT_TRUE(saved("Programm=/opt/My Tools/backup"));
    EXPECT_TRUE(saved("Sound=notify.wav"));
}

TEST_F(Selection, PictureWithAPowerActionSetsTheSoundQuietly) {
    // aus is chosen after a first start; no filter has been set yet.
    clickPicture("/tmp/a.wav");
    EXPECT_EQ(fakes.fileDialog.openings.at(0).filter, "");
    EXPECT_EQ(mainForm().Waveplayer.fileName, "/tmp/a.wav");
    EXPECT_EQ(mainForm().weckerRB.hint, "Wecken mit Sound: notify.wav");
    EXPECT_TRUE(saved("Sound=/tmp/a.wav"));

    choose(mainForm().programmRB);
    clickPicture("/usr/bin/backup");
    choose(mainForm().stby);
    clickPicture("/tmp/b.wav");
    EXPECT_EQ(fakes.fileDialog.openings.at(2).filter, programFilter);  // the last one set
    EXPECT_EQ(mainForm().Waveplayer.fileName, "/tmp/b.wav");
    EXPECT_EQ(mainForm().Label7.caption, "/usr/bin/backup");
}

TEST_F(Selection, CancelledPictureChangesAndSavesNothing) {
    choose(mainForm().programmRB);
    clickPicture("/usr/bin/backup");
    choose(mainForm().weckerRB);
    const std::string before = savedSettings();

    clickPicture(std::nullopt);
    EXPECT_EQ(fakes.fileDialog.openings.at(1).currentName, "/usr/bin/backup");
    EXPECT_EQ(mainForm().Waveplayer.fileName, "notify.wav");
    EXPECT_EQ(mainForm().weckerRB.hint, "Wecken mit Sound: notify.wav");
    EXPECT_EQ(savedSettings(), before);
}

TEST_F(Selection, ButtonsOpenTheDialogOnlyForAnEmptyValue) {
    choose(mainForm().weckerRB);
    choose(mainForm().programmRB);
    EXPECT_TRUE(fakes.fileDialog.openings.empty());

    // A cancel makes the value empty, saves it, and so asks again next time.
    mainForm().Waveplayer.fileName.clear();
    choose(mainForm().weckerRB);
    ASSERT_EQ(fakes.fileDialog.openings.size(), 1u);
    EXPECT_EQ(fakes.fileDialog.openings[0].filter, soundFilter);
    EXPECT_EQ(mainForm().weckerRB.hint, "Wecken mit Sound: ");
    EXPECT_TRUE(saved("Sound="));

    choose(mainForm().weckerRB);  // already chosen: nothing runs
    EXPECT_EQ(fakes.fileDialog.openings.size(), 1u);

    choose(mainForm().aus);
    fakes.fileDialog.answers.push_back("/snd/b.wav");
    choose(mainForm().weckerRB);
    EXPECT_EQ(fakes.fileDialog.openings.size(), 2u);
    EXPECT_EQ(mainForm().Waveplayer.fileName, "/snd/b.wav");
    EXPECT_EQ(mainForm().weckerRB.hint, "Wecken mit Sound: /snd/b.wav");
}

TEST_F(Selection, CancelledProgramButtonTakesTheDialogsLastName) {
    choose(mainForm().weckerRB);
    clickPicture("/snd/c.wav");
    mainForm().Label7.caption.clear();
    choose(mainForm().programmRB);  // cancelled: the dialog still holds the sound

    EXPECT_EQ(fakes.fileDialog.openings.at(1).filter, programFilter);
    EXPECT_EQ(mainForm().Label7.caption, "/snd/c.wav");
    EXPECT_EQ(mainForm().programmRB.hint, "Start Programm: /snd/c.wav");
    EXPECT_TRUE(saved("Programm=/snd/c.wav"));
}

TEST_F(Selection, FailedSaveKeepsTheAlarmsTooltip) {
    choose(mainForm().weckerRB);
    std::filesystem::create_directory(settingsFile());
    clickPicture("/snd/d.wav");

    EXPECT_EQ(errorTexts(), std::vector<std::string>{"Nachtwerk: In " + settingsFile() + " kann nicht geschrieben werden."});
    EXPECT_EQ(mainForm().Waveplayer.fileName, "/snd/d.wav");
    EXPECT_EQ(mainForm().weckerRB.hint, "Wecken mit Sound: notify.wav");
}

// A path the settings file would give back as another one is refused, the old one kept.
TEST_F(Selection, APathTheSettingsCannotHoldIsRefusedAndTheOldOneKept) {
    choose(mainForm().weckerRB);
    clickPicture("/home/anna/Wecker.wav");
    const std::string before = savedSettings();
    const std::string refused[] = {"/home/anna/zwei\nZeilen.wav", "/home/anna/Wecker.wav ", " /home/anna/a.wav",
                                   "/" + std::string(2047, 'w') + ".wav"};
    for (const std::string& path : refused) {
        SCOPED_TRACE(path.substr(0, 40));
        fakes.messageBoxes.boxes.clear();
        clickPicture(path);
        ASSERT_EQ(errorTexts().size(), 1u);
        EXPECT_NE(errorTexts()[0].find("l\xC3\xA4sst sich nicht in den Einstellungen speichern"), std::string::npos);
        EXPECT_EQ(mainForm().Waveplayer.fileName, "/home/anna/Wecker.wav");
        EXPECT_EQ(mainForm().weckerRB.hint, "Wecken mit Sound: /home/anna/Wecker.wav");
        EXPECT_EQ(savedSettings(), before);
    }
    // The longest path the file holds is taken.
    const std::string longest = "/" + std::string(2042, 'w') + ".wav";
    clickPicture(longest);
    EXPECT_EQ(mainForm().Waveplayer.fileName, longest);
}

}  // namespace
}  // namespace nachtwerk
