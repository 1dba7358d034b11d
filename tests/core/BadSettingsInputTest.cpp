/*
 * Starts the program on settings files that are damaged, oversized or unreadable, and pins down
 * what it then shows and what a later save may write. The parametrised test takes each BadInput
 * through one round: write the file, start, compare values and error boxes, save, start again. The
 * second fixture covers a settings path that cannot be read at all, where the defaults must appear
 * without an error box.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "TestSystem.h"
#include "VirtualProgram.h"

namespace nachtwerk {
namespace {

using namespace std::string_literals;

struct BadInput {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores, as GoogleTest demands.
    const char* name;
    std::string file;
    ExpiryAction action;
    std::string countdown;
    std::string sound;
    std::string error;     // the error box, "" for none
    std::string keptLine;  // a line of the user's that a later save must keep, "" for none
};
// ctest lists a case by its name, not its bytes.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

std::string integerError(const std::string& text) { return "Nachtwerk: '" + text + "' ist kein g\xC3\xBCltiger Integerwert."; }

class BadSettingsInput : public testing::ProgramFixture, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BadSettingsInput, GivesTheDefaultsOrTheErrorAndASaveKeepsTheRest) {
    const BadInput& c = GetParam();
    writeSettings(c.file);
    startProgram();
    EXPECT_EQ(main().expiryAction(), c.action);
    EXPECT_EQ(main().spCountdown.text(), c.countdown);
    EXPECT_EQ(main().Waveplayer.fileName, c.sound);
    // No expected error means an empty list, so an unexpected box fails the case just as a wrong
    // text does.
    EXPECT_EQ(errorTexts(), c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});

    // Drops the start-up's boxes, so that the next check sees only what the save reports.
    fake.messageBoxes.boxes.clear();
    dispatch([&] { main().IniFileSpeichern(); });
    EXPECT_TRUE(errorTexts().empty());
    // An empty string is found in any text, so the check would prove nothing for cases without
    // such a line.
    if (!c.keptLine.empty()) {
        EXPECT_NE(savedSettings().find(c.keptLine), std::string::npos);
    }
    // What was saved loads again without an error.
    startProgram();
    EXPECT_TRUE(errorTexts().empty());
}

const std::string longSound(2047, 's');
// 1024 bytes that look random but are the same on every run. 37 is odd, so each round meets all
// 256 byte values once; round 0 begins 0, 37, 74. NUL, line breaks and brackets are therefore all
// among them.
const std::string binaryJunk = [] {
    std::string all;
    for (int round = 0; round < 4; ++round) {
        for (int byte = 0; byte < 256; ++byte) all += static_cast<char>((byte * 37 + round) & 0xFF);
    }
    return all;
}();

// A value is cut after 2047 characters, and a number is cut before it is judged, so the error
// quotes 2047 sevens. 2147483647 still reads as an integer and is brought down to 1439; one more
// is an error and leaves 1. A NUL ends its value: "1\0" "5" gives 1. That literal is split because
// \05 would be a single octal escape, and its s suffix keeps the text behind the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSettingsInput,
    ::testing::Values(
        BadInput{"ValueOf2047Characters", "[Optionen]\r\nSound=" + longSound + "\r\n", ExpiryAction::Ausschalten, "60",
                 longSound, "", ""},
        BadInput{"ValueOf100000CharactersIsCut", "[Optionen]\r\nSound=" + std::string(100000, 's') + "\r\n",
                 ExpiryAction::Ausschalten, "60", longSound, "", ""},
        BadInput{"NumberOf100000Digits", "[Zeit]\r\nCountdown=" + std::string(100000, '7') + "\r\n",
                 ExpiryAction::Ausschalten, "1", "notify.wav", integerError(std::string(2047, '7')), ""},
        BadInput{"NumberJustPastTheIntegers", "[Zeit]\r\nCountdown=2147483648\r\n", ExpiryAction::Ausschalten, "1", "notify.wav",
                 integerError("2147483648"), ""},
        BadInput{"LargestInteger", "[Zeit]\r\nCountdown=2147483647\r\n", ExpiryAction::Ausschalten, "1439",
                 "notify.wav", "", ""},
        BadInput{"NulInsideAValue", "[Zeit]\r\nCountdown=1\0" "5\r\n[Optionen]\r\nSound=a\0.wav\r\n"s,
                 ExpiryAction::Ausschalten, "1", "a", "", ""},
        BadInput{"BinaryJunk", binaryJunk, ExpiryAction::Ausschalten, "60", "notify.wav", "", binaryJunk},
        BadInput{"LineFeedsOnly", "; mine\n[Modus]\nAusschalt-Modus=Standby\n[Zeit]\nCounter=15\n",
                 ExpiryAction::Standby, "15", "notify.wav", "", "; mine\n"},
        BadInput{"DuplicatesTheFirstWins",
                 "[Zeit]\r\nCountdown=20\r\nCountdown=30\r\n[Zeit]\r\nCountdown=40\r\n[Modus]\r\n"
                 "Ausschalt-Modus=Ruhezustand\r\n[modus]\r\nAusschalt-Modus=Standby\r\n",
                 ExpiryAction::Ruhezustand, "20", "notify.wav", "", "[Zeit]\r\nCountdown=40\r\n"},
        BadInput{"KeyBeforeAnySection", "Countdown=5\r\nAusschalt-Modus=Standby\r\n[Zeit]\r\n",
                 ExpiryAction::Ausschalten, "60", "notify.wav", "", "Countdown=5\r\nAusschalt-Modus=Standby\r\n"},
        BadInput{"SectionWithoutItsBracket", "[Zeit\r\nCountdown=5\r\n", ExpiryAction::Ausschalten, "5",
                 "notify.wav", "", ""}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

class UnreadableSettings : public testing::ProgramFixture {
protected:
    void expectDefaults() {
        EXPECT_TRUE(main().aus.chosen());
        EXPECT_EQ(main().spCountdown.text(), "60");
        EXPECT_EQ(main().Waveplayer.fileName, "notify.wav");
        EXPECT_TRUE(errorTexts().empty());
    }
};

TEST_F(UnreadableSettings, FolderInItsPlace) {
    // A folder exists under the right name but has no bytes to read, which differs from having no
    // file there.
    std::filesystem::create_directory(std::filesystem::u8path(settingsFile()));
    startProgram();
    expectDefaults();
}

TEST_F(UnreadableSettings, PipeInItsPlaceDoesNotHang) {
    // Opening a pipe with no writer would wait for ever; as root it is also
    // the one file that cannot be opened for reading at once.
    if (!testing::createPipe(settingsFile())) GTEST_SKIP() << "this system has no named pipes in its folders";
    startProgram();
    expectDefaults();
}

TEST_F(UnreadableSettings, FileWithoutReadPermissionGivesTheDefaultsAndIsNeverReplaced) {
    const std::string handWritten = "[Zeit]\r\nCountdown=15\r\n; mine\r\n";
    writeSettings(handWritten);
    testing::whileUnreadable(settingsFile(), [&] {
        startProgram();
        expectDefaults();
        // The window now holds the defaults, so a save that went through would replace the user's
        // 15 with 60.
        dispatch([&] { main().IniFileSpeichern(); });
        // expectDefaults has already found no box from the start, so this one error comes from the
        // save.
        EXPECT_EQ(errorTexts(), (std::vector<std::string>{"Nachtwerk: In " + settingsFile() +
                                                          " kann nicht geschrieben werden."}));
    });
    EXPECT_EQ(testing::fileBytes(settingsFile()), handWritten);
}

}  // namespace
}  // namespace nachtwerk
