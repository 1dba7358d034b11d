/*
 * Checks how choosing an action and clicking the picture change the sound, the program and the
 * settings file. Each test begins with a first start without a settings file, queues the dialog's
 * answers before the step that opens it, then reads the form, the saved bytes and the recorded
 * openings. Openings add up over a whole test, so an index such as at(2) depends on which earlier
 * steps opened the dialog.
 */
#include <gtest/gtest.h>

#include "VirtualProgram.h"

namespace nachtwerk {
namespace {

const char* const soundFilter = "Sounddateien (*.wav)|*.wav";
const char* const programFilter = "Programmdateien (*.exe)|*.exe";

class Selection : public testing::ProgramFixture {
protected:
    void SetUp() override { startProgram(); }
    void choose(RadioButton& action) { dispatch([&] { main().actionGroup.choose(action); }); }
    // std::nullopt stands for a cancelled dialog. The answer has to be queued first, because the
    // dialog opens and is answered inside Image1Click.
    void clickPicture(std::optional<std::string> answer) {
        fake.fileDialog.answers.push_back(std::move(answer));
        dispatch([&] { main().Image1Click(); });
    }
    // The line end is part of the search, so "Sound=" matches only an empty value and not
    // "Sound=notify.wav".
    bool saved(const std::string& line) const { return savedSettings().find(line + "\r\n") != std::string::npos; }
};

TEST_F(Selection, PictureWithTheAlarmChoosesTheSound) {
    choose(main().weckerRB);
    clickPicture("/home/anna/Wecker.wav");

    ASSERT_EQ(fake.fileDialog.openings.size(), 1u);
    EXPECT_EQ(fake.fileDialog.openings[0].filter, soundFilter);
    EXPECT_EQ(main().Waveplayer.fileName, "/home/anna/Wecker.wav");
    EXPECT_EQ(main().weckerRB.hint, "Wecken mit Sound: /home/anna/Wecker.wav");
    EXPECT_TRUE(saved("Sound=/home/anna/Wecker.wav"));
    EXPECT_TRUE(saved("Ausschalt-Modus=Wecker"));
}

TEST_F(Selection, PictureWithTheProgramKeepsTheSound) {
    choose(main().programmRB);
    clickPicture("/opt/My Tools/backup");

    EXPECT_EQ(fake.fileDialog.openings.at(0).filter, programFilter);
    EXPECT_EQ(main().Label7.caption, "/opt/My Tools/backup");
    EXPECT_EQ(main().programmRB.hint, "Start Programm: /opt/My Tools/backup");
    EXPECT_EQ(main().Waveplayer.fileName, "notify.wav");
    EXPECT_TRUE(saved("Programm=/opt/My Tools/backup"));
    EXPECT_TRUE(saved("Sound=notify.wav"));
}

// With a power action the picture still sets the sound, but the alarm's tooltip keeps the old
// name.
TEST_F(Selection, PictureWithAPowerActionSetsTheSoundQuietly) {
    // aus is chosen after a first start; no filter has been set yet.
    clickPicture("/tmp/a.wav");
    EXPECT_EQ(fake.fileDialog.openings.at(0).filter, "");
    EXPECT_EQ(main().Waveplayer.fileName, "/tmp/a.wav");
    EXPECT_EQ(main().weckerRB.hint, "Wecken mit Sound: notify.wav");
    EXPECT_TRUE(saved("Sound=/tmp/a.wav"));

    choose(main().programmRB);
    clickPicture("/usr/bin/backup");
    choose(main().stby);
    clickPicture("/tmp/b.wav");
    // Openings 0 to 2 are the three picture clicks. The choices between them open nothing, since
    // sound and program both have a value.
    EXPECT_EQ(fake.fileDialog.openings.at(2).filter, programFilter);  // the last one set
    EXPECT_EQ(main().Waveplayer.fileName, "/tmp/b.wav");
    EXPECT_EQ(main().Label7.caption, "/usr/bin/backup");
}

TEST_F(Selection, CancelledPictureChangesAndSavesNothing) {
    choose(main().programmRB);
    clickPicture("/usr/bin/backup");
    choose(main().weckerRB);
    const std::string before = savedSettings();

    clickPicture(std::nullopt);
    // The dialog opens with the name it was last given, here the program's, although the alarm is
    // now chosen.
    EXPECT_EQ(fake.fileDialog.openings.at(1).currentName, "/usr/bin/backup");
    EXPECT_EQ(main().Waveplayer.fileName, "notify.wav");
    EXPECT_EQ(main().weckerRB.hint, "Wecken mit Sound: notify.wav");
    EXPECT_EQ(savedSettings(), before);
}

TEST_F(Selection, ButtonsOpenTheDialogOnlyForAnEmptyValue) {
    // Sound and program both have default values after a first start, so neither choice has
    // anything to ask for.
    choose(main().weckerRB);
    choose(main().programmRB);
    EXPECT_TRUE(fake.fileDialog.openings.empty());

    // A cancel makes the value empty, saves it, and so asks again next time.
    main().Waveplayer.fileName.clear();
    choose(main().weckerRB);
    ASSERT_EQ(fake.fileDialog.openings.size(), 1u);
    EXPECT_EQ(fake.fileDialog.openings[0].filter, soundFilter);
    EXPECT_EQ(main().weckerRB.hint, "Wecken mit Sound: ");
    EXPECT_TRUE(saved("Sound="));

    choose(main().weckerRB);  // already chosen: nothing runs
    EXPECT_EQ(fake.fileDialog.openings.size(), 1u);

    // The alarm's handler runs only when the choice changes, so another action has to be chosen in
    // between.
    choose(main().aus);
    fake.fileDialog.answers.push_back("/snd/b.wav");
    choose(main().weckerRB);
    EXPECT_EQ(fake.fileDialog.openings.size(), 2u);
    EXPECT_EQ(main().Waveplayer.fileName, "/snd/b.wav");
    EXPECT_EQ(main().weckerRB.hint, "Wecken mit Sound: /snd/b.wav");
}

TEST_F(Selection, CancelledProgramButtonTakesTheDialogsLastName) {
    choose(main().weckerRB);
    clickPicture("/snd/c.wav");
    main().Label7.caption.clear();
    choose(main().programmRB);  // cancelled: the dialog still holds the sound

    // Opening 0 was the picture click for the sound. The cancelled program dialog is opening 1.
    EXPECT_EQ(fake.fileDialog.openings.at(1).filter, programFilter);
    EXPECT_EQ(main().Label7.caption, "/snd/c.wav");
    EXPECT_EQ(main().programmRB.hint, "Start Programm: /snd/c.wav");
    EXPECT_TRUE(saved("Programm=/snd/c.wav"));
}

TEST_F(Selection, FailedSaveKeepsTheAlarmsTooltip) {
    choose(main().weckerRB);
    // A folder in the file's place makes the save fail. The new sound is set before the save and
    // the tooltip only after it, so the sound changes and the tooltip stays.
    std::filesystem::create_directory(settingsFile());
    clickPicture("/snd/d.wav");

    EXPECT_EQ(errorTexts(), std::vector<std::string>{"Nachtwerk: In " + settingsFile() + " kann nicht geschrieben werden."});
    EXPECT_EQ(main().Waveplayer.fileName, "/snd/d.wav");
    EXPECT_EQ(main().weckerRB.hint, "Wecken mit Sound: notify.wav");
}

// A path the settings file would give back as another one is refused, the old one kept.
TEST_F(Selection, APathTheSettingsCannotHoldIsRefusedAndTheOldOneKept) {
    choose(main().weckerRB);
    clickPicture("/home/anna/Wecker.wav");
    const std::string before = savedSettings();
    // One path has a line break, one ends and one begins with a blank, and the last is too long
    // with 1 + 2047 + 4 = 2052 bytes.
    const std::string refused[] = {"/home/anna/zwei\nZeilen.wav", "/home/anna/Wecker.wav ", " /home/anna/a.wav",
                                   "/" + std::string(2047, 'w') + ".wav"};
    for (const std::string& path : refused) {
        SCOPED_TRACE(path.substr(0, 40));
        // Without this the boxes of earlier rounds would add up and the count of one below would
        // fail.
        fake.messageBoxes.boxes.clear();
        clickPicture(path);
        ASSERT_EQ(errorTexts().size(), 1u);
        EXPECT_NE(errorTexts()[0].find("l\xC3\xA4sst sich nicht in den Einstellungen speichern"), std::string::npos);
        EXPECT_EQ(main().Waveplayer.fileName, "/home/anna/Wecker.wav");
        EXPECT_EQ(main().weckerRB.hint, "Wecken mit Sound: /home/anna/Wecker.wav");
        EXPECT_EQ(savedSettings(), before);
    }
    // The longest path the file holds is taken.
    const std::string longest = "/" + std::string(2042, 'w') + ".wav";
    // 1 + 2042 + 4 = 2047 bytes.
    clickPicture(longest);
    EXPECT_EQ(main().Waveplayer.fileName, longest);
}

}  // namespace
}  // namespace nachtwerk
