/*
 * Checks the settings file in both directions: which bytes a save writes, and which choices a
 * start takes from given bytes. The tests put a file in place, start the program, and compare the
 * form, the error boxes and the saved bytes. Calling startProgram a second time shows what really
 * went through the file. The last group makes saves fail and checks how far arming gets and that
 * what was on the disk stays whole.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "TestSystem.h"
#include "VirtualProgram.h"

namespace nachtwerk {
namespace {

using namespace std::string_literals;
using testing::EnvironmentVariable;
using testing::fileBytes;
using testing::writeFileBytes;

// Compared byte for byte, so the order of sections and keys and the CR LF line ends count too. The
// a umlaut is the single byte E4 of code page 1252, not the two bytes of UTF-8.
const std::string exampleFile =
    "[Modus]\r\n"
    "Ausschalt-Modus=Wecker\r\n"
    "[Zeit]\r\n"
    "Modus=T\xE4glich\r\n"
    "Stunde=7\r\n"
    "Minute=30\r\n"
    "Countdown=60\r\n"
    "[Optionen]\r\n"
    "Sound=notify.wav\r\n"
    "Programm=C:\\Windows\\NOTEPAD.EXE\r\n";

class SettingsFile : public testing::ProgramFixture {};

TEST_F(SettingsFile, SaveWritesTheKnownFileAndReadsItBack) {
    startProgram();
    main().modeGroup.choose(main().rbDayly);
    main().spStunde.setValue(7);
    main().spMinute.setValue(30);
    main().actionGroup.choose(main().weckerRB);
    dispatch([&] { main().IniFileSpeichern(); });
    EXPECT_EQ(savedSettings(), exampleFile);

    // The second start has only the file to go by, so the values below have made the whole way out
    // and back.
    startProgram();
    EXPECT_TRUE(main().rbDayly.chosen());
    EXPECT_TRUE(main().weckerRB.chosen());
    EXPECT_EQ(main().spStunde.text(), "7");
    EXPECT_EQ(main().spMinute.text(), "30");
    EXPECT_EQ(main().spCountdown.text(), "60");
    EXPECT_TRUE(fake.messageBoxes.boxes.empty());
}

// A save changes only what it must. The line with blanks around its equals sign stays as written
// because its value is still Standby, and unknown keys, odd bytes and the bare line feed stay too.
TEST_F(SettingsFile, SaveKeepsTheUsersOwnLines) {
    const std::string before =
        "; Nachtwerk, written by hand\r\n"
        "[Modus]\r\n"
        "Ausschalt-Modus = Standby\r\n"
        "Farbe=blau\r\n"
        "\r\n"
        "[Eigenes]\r\n"
        "x=\xFF\x01\n"
        "[zeit]\r\n"
        "counter=15\r\n"
        "\r\n";
    writeSettings(before);
    startProgram();
    main().spCountdown.setValue(25);
    dispatch([&] { main().IniFileSpeichern(); });

    // [zeit] is taken as the section Zeit whatever its case. The missing keys go after its last
    // line, before the blank line, and the missing section Optionen goes to the end of the file.
    // The old counter=15 stays beside the new Countdown=25, which comes first at the next load.
    EXPECT_EQ(savedSettings(),
              "; Nachtwerk, written by hand\r\n"
              "[Modus]\r\n"
              "Ausschalt-Modus = Standby\r\n"
              "Farbe=blau\r\n"
              "\r\n"
              "[Eigenes]\r\n"
              "x=\xFF\x01\n"
              "[zeit]\r\n"
              "counter=15\r\n"
              "Modus=Zeit\r\n"
              "Stunde=20\r\n"
              "Minute=31\r\n"
              "Countdown=25\r\n"
              "\r\n"
              "[Optionen]\r\n"
              "Sound=notify.wav\r\n"
              "Programm=C:\\Windows\\NOTEPAD.EXE\r\n");
}

TEST_F(SettingsFile, FirstStartWithoutAFile) {
    startProgram();
    TMainForm& form = main();
    EXPECT_TRUE(form.aus.chosen());
    EXPECT_TRUE(form.rbZeit.chosen());
    EXPECT_EQ(form.spStunde.text(), "20");
    EXPECT_EQ(form.spMinute.text(), "31");
    EXPECT_EQ(form.spCountdown.text(), "60");
    EXPECT_EQ(form.Waveplayer.fileName, "notify.wav");
    EXPECT_EQ(form.Label7.caption, "C:\\Windows\\NOTEPAD.EXE");
    EXPECT_EQ(form.weckerRB.hint, "Wecken mit Sound: notify.wav");
    EXPECT_EQ(form.programmRB.hint, "Start Programm: C:\\Windows\\NOTEPAD.EXE");
    EXPECT_TRUE(fake.fileDialog.openings.empty());
    EXPECT_TRUE(fake.messageBoxes.boxes.empty());
    // A start with nothing to load uses the defaults without writing them, so no file appears
    // until something is saved.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// A settings file's bytes and what the form has to show after a start with it. The numbers are the
// texts of the controls, so minute zero is "0" and not "00".
struct LoadCase {
    // Also becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores only.
    const char* name;
    std::string file;
    ExpiryAction action;
    ScheduleMode mode;
    const char* hour;
    const char* minute;
    const char* countdown;
    const char* sound;
    const char* error;  // the error box, "" for none
};
// ctest lists a case by its name, not its bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

// The fixture already brings in googletest's Test class, so only the parameter interface is added;
// TestWithParam would bring in a second one. The leading :: is needed because plain testing means
// nachtwerk::testing here.
class SettingsLoad : public testing::ProgramFixture, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SettingsLoad, SetsTheChoicesFromTheFile) {
    const LoadCase& c = GetParam();
    writeSettings(c.file);
    startProgram();
    const TMainForm& form = main();
    EXPECT_EQ(form.expiryAction(), c.action);
    EXPECT_EQ(form.scheduleMode(), c.mode);
    EXPECT_EQ(form.spStunde.text(), c.hour);
    EXPECT_EQ(form.spMinute.text(), c.minute);
    EXPECT_EQ(form.spCountdown.text(), c.countdown);
    EXPECT_EQ(form.Waveplayer.fileName, c.sound);
    // The whole list is compared, so a file with several bad values must still give just one box.
    EXPECT_EQ(errorTexts(), *c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
    // Even a file with bad values must not keep the window from showing.
    EXPECT_TRUE(form.window.visible);
}

using A = ExpiryAction;
using M = ScheduleMode;

// Countdowns are kept within 1 to 1439: Counter=0 gives 1 and 5000 gives 1439. Countdown wins over
// Counter, so 15 and 30 give 15. Hour and minute count only in daily mode, where 30 becomes 23 and
// missing ones give 18:00. Section and key names match in any case, but the mode's value must
// match byte for byte. A bad countdown falls back to 1, while a bad hour or minute leaves the
// control as it was. The countdown is read first, so its error is shown even when the hour is bad
// too.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsLoad,
    ::testing::Values(
        LoadCase{"CounterZero", "[Zeit]\r\nCounter=0\r\n", A::Ausschalten, M::Zeit, "20", "31", "1", "notify.wav", ""},
        LoadCase{"CounterAboveTheLimit", "[Zeit]\r\nCounter=5000\r\n", A::Ausschalten, M::Zeit, "20", "31", "1439",
                 "notify.wav", ""},
        LoadCase{"SavedCountdownSurvives", "[Zeit]\r\nCountdown=15\r\n", A::Ausschalten, M::Zeit, "20", "31", "15",
                 "notify.wav", ""},
        LoadCase{"CountdownBeforeCounter", "[Zeit]\r\nCounter=30\r\nCountdown=15\r\n", A::Ausschalten, M::Zeit, "20",
                 "31", "15", "notify.wav", ""},
        LoadCase{"DailyHourAboveTheLimit", "[Zeit]\r\nModus=T\xE4glich\r\nStunde=30\r\nMinute=5\r\n", A::Ausschalten,
                 M::Taeglich, "23", "5", "60", "notify.wav", ""},
        LoadCase{"DailyWithoutHourAndMinute", "[Zeit]\r\nModus=T\xE4glich\r\n", A::Ausschalten, M::Taeglich, "18",
                 "0", "60", "notify.wav", ""},
        LoadCase{"ZeitKeepsTheClocksTime", "[Zeit]\r\nModus=Zeit\r\nStunde=7\r\n", A::Ausschalten, M::Zeit, "20",
                 "31", "60", "notify.wav", ""},
        LoadCase{"SmallDailyIsNoMode", "[Zeit]\r\nModus=t\xE4glich\r\nStunde=7\r\n", A::Ausschalten, M::Zeit, "20",
                 "31", "60", "notify.wav", ""},
        LoadCase{"CapitalDailyIsNoMode", "[Zeit]\r\nModus=T\xC4GLICH\r\n", A::Ausschalten, M::Zeit, "20", "31", "60",
                 "notify.wav", ""},
        LoadCase{"Utf8DailyIsNoMode", "[Zeit]\r\nModus=T\xC3\xA4glich\r\n", A::Ausschalten, M::Zeit, "20", "31", "60",
                 "notify.wav", ""},
        LoadCase{"NamesInSmallLetters", "[modus]\r\nausschalt-modus=Standby\r\n[zeit]\r\nmodus=Countdown\r\n",
                 A::Standby, M::Countdown, "20", "31", "60", "notify.wav", ""},
        LoadCase{"UnknownActionKeepsTheLayoutsAlarm", "[Modus]\r\nAusschalt-Modus=Aus\r\n", A::Wecker, M::Zeit, "20",
                 "31", "60", "notify.wav", ""},
        // A value that is no whole number costs only its own control.
        LoadCase{"EmptyCounterCostsOnlyTheCountdown",
                 "[Modus]\r\nAusschalt-Modus=Standby\r\n[Zeit]\r\nModus=Countdown\r\nCounter=\r\n"
                 "[Optionen]\r\nSound=a.wav\r\n",
                 A::Standby, M::Countdown, "20", "31", "1", "a.wav", "Nachtwerk: '' ist kein g\xC3\xBCltiger Integerwert."},
        LoadCase{"BadHourCostsOnlyTheHour",
                 "[Modus]\r\nAusschalt-Modus=Standby\r\n[Zeit]\r\nModus=T\xE4glich\r\nStunde=7h\r\nMinute=45\r\n"
                 "Counter=9\r\n[Optionen]\r\nSound=a.wav\r\n",
                 A::Standby, M::Taeglich, "20", "45", "9", "a.wav", "Nachtwerk: '7h' ist kein g\xC3\xBCltiger Integerwert."},
        LoadCase{"TwoBadValuesShowTheFirst",
                 "[Zeit]\r\nModus=T\xE4glich\r\nStunde=7h\r\nMinute=x\r\nCountdown=6O\r\n", A::Ausschalten,
                 M::Taeglich, "20", "31", "1", "notify.wav", "Nachtwerk: '6O' ist kein g\xC3\xBCltiger Integerwert."},
        LoadCase{"HugeNumberIsNoInteger", "[Zeit]\r\nCountdown=123456789012345678901234567890\r\n", A::Ausschalten,
                 M::Zeit, "20", "31", "1", "notify.wav",
                 "Nachtwerk: '123456789012345678901234567890' ist kein g\xC3\xBCltiger Integerwert."},
        LoadCase{"EmptySoundStaysEmpty", "[Optionen]\r\nSound=\r\n", A::Ausschalten, M::Zeit, "20", "31", "60", "",
                 ""}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsFile, EmptyProgramWithTheProgramActionAsksForOneAtStartUp) {
    writeSettings("[Modus]\r\nAusschalt-Modus=Programm\r\n[Optionen]\r\nProgramm=\r\n");
    // The dialog opens during the start itself, so its answer has to be waiting before
    // startProgram.
    fake.fileDialog.answers.push_back("/usr/bin/xeyes");
    startProgram();

    ASSERT_EQ(fake.fileDialog.openings.size(), 1u);
    EXPECT_EQ(fake.fileDialog.openings[0].filter, "Programmdateien (*.exe)|*.exe");
    EXPECT_TRUE(main().programmRB.chosen());
    EXPECT_EQ(main().Label7.caption, "/usr/bin/xeyes");
    // The chosen program is saved at once, without arming or any other step by the user.
    EXPECT_NE(savedSettings().find("Programm=/usr/bin/xeyes\r\n"), std::string::npos);
}

// The counter ends in the letter O, not a zero. Sound and program must still be loaded after that
// error, or the save in btOKClick would write other values over the user's lines.
TEST_F(SettingsFile, BadNumberLeavesTheSoundAndTheProgramToTheNextSave) {
    const std::string userLines = "[Optionen]\r\nSound=/home/anna/Musik/wach.wav\r\nProgramm=/usr/bin/xeyes\r\n";
    writeSettings("[Zeit]\r\nCounter=6O\r\n" + userLines);
    startProgram();
    EXPECT_EQ(errorTexts(), std::vector<std::string>{"Nachtwerk: '6O' ist kein g\xC3\xBCltiger Integerwert."});
    dispatch([&] { main().btOKClick(); });
    EXPECT_NE(savedSettings().find(userLines), std::string::npos) << savedSettings();
    // The program's path is kept in Label7's caption; the label's own name must not end up in the
    // file.
    EXPECT_EQ(savedSettings().find("Label7"), std::string::npos);
}

TEST_F(SettingsFile, CancelReloadsTheFileWrittenAtArming) {
    startProgram();
    main().modeGroup.choose(main().rbCountdown);
    main().spCountdown.setValue(15);
    main().actionGroup.choose(main().stby);
    dispatch([&] { main().btOKClick(); });
    // These two changes are made after btOKClick has saved and are never saved themselves.
    // Cancelling the warning loads the file again, so 15 and stby come back in place of 3 and
    // ruhe.
    main().spCountdown.setValue(3);
    main().actionGroup.choose(main().ruhe);

    dispatch([&] { warning().BitBtn1Click(); });
    EXPECT_EQ(main().spCountdown.text(), "15");
    EXPECT_TRUE(main().stby.chosen());
}

// A save that fails, with the failure made real for root too.
class SettingsSaveFailure : public testing::ProgramFixture {
protected:
    void armCountdown() {
        main().modeGroup.choose(main().rbCountdown);
        dispatch([&] { main().btOKClick(); });
    }
    // Arming starts the timers, then saves, then hides the window and changes the tray icon. A
    // failed save stops it in between: the program is armed, but the window is still visible and
    // the icon is still image 0. The path is passed in because the file need not be beside the
    // executable.
    void expectArmingEndedAfterTheTimers(const std::string& path) {
        EXPECT_EQ(errorTexts(), std::vector<std::string>{"Nachtwerk: In " + path + " kann nicht geschrieben werden."});
        EXPECT_TRUE(main().armed());
        EXPECT_TRUE(main().window.visible);
        EXPECT_EQ(main().abfTrayIcon.imageIndex(), 0);
    }
};

// No file can be made below a path that is itself a file, whatever the user's rights, so this also
// fails for root.
TEST_F(SettingsSaveFailure, FolderThatIsAFile) {
    writeFileBytes(folder / "installed", "a file");
    fake.programLocation.path = folder / "installed/Nachtwerk";
    // The configuration folder cannot be made either.
    EnvironmentVariable config(testing::userSettingsVariable, (folder / "installed/config").c_str());
    startProgram();
    // The folder beside the executable cannot be written, so the program turns to the user's
    // folder, and the error has to name that path.
    const std::string path = main().settingsPath();
    EXPECT_EQ(path, testing::settingsFileInUserFolder(folder / "installed/config"));

    armCountdown();
    expectArmingEndedAfterTheTimers(path);
    // The file in the folder's place must not be replaced by a folder to make room for the
    // settings.
    EXPECT_EQ(fileBytes(folder / "installed"), "a file");
}

// The start passes over a folder in the file's place without an error box; only the save reports
// it, since the helper expects exactly one text.
TEST_F(SettingsSaveFailure, SettingsFileThatIsAFolder) {
    std::filesystem::create_directory(std::filesystem::u8path(settingsFile()));
    startProgram();
    armCountdown();
    expectArmingEndedAfterTheTimers(settingsFile());
    // The failed save must not leave anything inside the folder either.
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::u8path(settingsFile())));
}

TEST_F(SettingsSaveFailure, FullDiskKeepsTheOldFile) {
    // These are 8 + 14 = 22 bytes, already more than the 16 allowed below, so a save written
    // straight over this file could leave it cut short.
    const std::string before = "[Zeit]\r\nCountdown=15\r\n";
    writeSettings(before);
    startProgram();

    // The file size limit stands in for a full disk: every write past it fails.
    if (!testing::withFileSizeLimit(16, [&] { armCountdown(); })) {
        GTEST_SKIP() << "this system has no file size limit to stand in for a full disk";
    }

    expectArmingEndedAfterTheTimers(settingsFile());
    EXPECT_EQ(savedSettings(), before);
    // Only the settings file may be left in the folder, so a half-written temporary file has to be
    // removed when the save fails.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

}  // namespace
}  // namespace nachtwerk
