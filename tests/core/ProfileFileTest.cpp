/*
 * Checks the settings file format from bytes to disk. The first tests cover conversion between
 * UTF-8 and code page 1252, on which reading and writing of values rest. Two tables then run a
 * file held in memory through read or write and compare the value found or the complete bytes. The
 * last group loads, changes and saves real files in a temporary folder. Throughout, callers pass
 * names and values in UTF-8, while the file holds code page bytes or UTF-16LE, and bytes that were
 * not addressed must come back unchanged.
 */
#include "ProfileFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "Cp1252.h"
#include "Errors.h"
#include "TemporaryFolder.h"

namespace nachtwerk {
namespace {

using testing::fileBytes;
using testing::TemporaryFolder;
using testing::writeFileBytes;
using namespace std::string_literals;

TEST(Cp1252, ConvertsTheCodePagesCharactersBothWays) {
    struct Case {
        const char* utf8;
        const char* cp1252;
    };
    const Case cases[] = {
        {"T\xC3\xA4glich", "T\xE4glich"},
        {"\xE2\x82\xAC", "\x80"},     // euro sign
        {"\xC5\xB8", "\x9F"},         // Ÿ
        {"\xE2\x80\x9E", "\x84"},     // low double quote
        {"\xC2\x81", "\x81"},         // unassigned byte, kept as its control character
        {"\xC3\xBF", "\xFF"},         // ÿ
        {"C:\\Programme\\x.exe", "C:\\Programme\\x.exe"},
    };
    // Both directions use the same pair, so a character mapped one way but not back shows up here.
    for (const Case& c : cases) {
        EXPECT_EQ(cp1252FromUtf8(c.utf8), c.cp1252) << c.utf8;
        EXPECT_EQ(utf8FromCp1252(c.cp1252), c.utf8) << c.utf8;
    }
}

TEST(Cp1252, EveryByteSurvivesTheWayThroughUtf8) {
    std::string all;
    // The counter is an int because an 8-bit one could not reach 256. The loop includes the code
    // page's unassigned bytes, which must map to something distinct or they would not come back.
    for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
    EXPECT_EQ(cp1252FromUtf8(utf8FromCp1252(all)), all);
}

TEST(Cp1252, CharactersTheCodePageLacksBecomeQuestionMarks) {
    // A whole character becomes one question mark, however many bytes it has, while invalid input
    // gives one for each byte, as C0 AF shows. The literal is split before "b" because a hex
    // escape would otherwise take the b as a further digit.
    EXPECT_EQ(cp1252FromUtf8("a\xE4\xB8\xAD" "b"), "a?b");          // a CJK character
    EXPECT_EQ(cp1252FromUtf8("\xF0\x9F\x98\x80"), "?");             // an emoji
    EXPECT_EQ(cp1252FromUtf8("x\xFFy\xC3"), "x?y?");                // no valid UTF-8
    EXPECT_EQ(cp1252FromUtf8("\xC0\xAF"), "??");                    // an overlong "/"
}

// A file in the profile files' Unicode form: FF FE, then UTF-16LE.
std::string unicodeFile(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        // Low byte first: U+00E4 becomes E4 00. Working unit by unit passes surrogates through as
        // they are, so a character beyond the basic plane takes four bytes and a lone surrogate
        // can be written on purpose.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

struct ReadCase {
    // Also becomes the test's name, so it must be unique within the table and made of letters,
    // digits or underscores.
    const char* name;
    // A std::string and not a pointer, because the bytes may contain NUL.
    std::string file;
    const char* section;
    const char* key;
    std::string expected;
};
// ctest lists a case by its name, not its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ProfileFileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProfileFileRead, FindsTheValueOrGivesTheFallback) {
    const ReadCase& c = GetParam();
    // The fallback is a word that no case stores, so a value that was found cannot be mistaken for
    // it, not even an empty one.
    EXPECT_EQ(ProfileFile::fromBytes(c.file).read(c.section, c.key, "fallback"), c.expected);
}

// Names match without regard to case, also for letters such as Ä, and the first of duplicate
// sections or keys wins. An empty value counts as found. A value ends at a NUL and is cut at 2047
// characters. The s suffix on the NUL case keeps the bytes behind the zero, which a plain literal
// would lose on conversion to std::string.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileFileRead,
    ::testing::Values(
        ReadCase{"EmptyFile", "", "Zeit", "Stunde", "fallback"},
        ReadCase{"MissingSection", "[Modus]\r\nStunde=7\r\n", "Zeit", "Stunde", "fallback"},
        ReadCase{"MissingKey", "[Zeit]\r\nMinute=7\r\n", "Zeit", "Stunde", "fallback"},
        ReadCase{"EmptyValueIsNoFallback", "[Zeit]\r\nStunde=\r\n", "Zeit", "Stunde", ""},
        ReadCase{"NamesInSmallLetters", "[zeit]\r\nstunde=7\r\n", "Zeit", "Stunde", "7"},
        ReadCase{"CodePageLettersIgnoreCase", "[\xC4RGER]\r\n\xDC" "BER=1\r\n", "\xC3\xA4rger", "\xC3\xBC" "ber", "1"},
        ReadCase{"BlanksAroundEquals", "[Zeit]\r\n  Stunde =\t7  \r\n", "Zeit", "Stunde", "7"},
        ReadCase{"BlanksAroundSectionName", " [ Zeit ] \r\nStunde=7\r\n", "Zeit", "Stunde", "7"},
        ReadCase{"CommentLinesAreNoKeys", "[Zeit]\r\n;Stunde=9\r\nStunde=7\r\n", "Zeit", "Stunde", "7"},
        ReadCase{"LineFeedOnly", "[Modus]\nA=1\n[Zeit]\nStunde=7\n", "Zeit", "Stunde", "7"},
        ReadCase{"NoLineEndAtTheEnd", "[Zeit]\r\nStunde=7", "Zeit", "Stunde", "7"},
        ReadCase{"KeyBeforeAnySectionIsIgnored", "Stunde=9\r\n[Zeit]\r\n", "Zeit", "Stunde", "fallback"},
        ReadCase{"FirstOfDuplicateSections", "[Zeit]\r\nStunde=7\r\n[Zeit]\r\nStunde=9\r\n", "Zeit", "Stunde", "7"},
        ReadCase{"FirstOfDuplicateKeys", "[Zeit]\r\nStunde=7\r\nSTUNDE=9\r\n", "Zeit", "Stunde", "7"},
        ReadCase{"KeyOfTheNextSectionIsNotFound", "[Zeit]\r\n[Optionen]\r\nStunde=7\r\n", "Zeit", "Stunde", "fallback"},
        ReadCase{"EqualsInTheValue", "[Optionen]\r\nProgramm=/opt/a=b\r\n", "Optionen", "Programm", "/opt/a=b"},
        ReadCase{"ValueInCodePage", "[Zeit]\r\nModus=T\xE4glich\r\n", "Zeit", "Modus", "T\xC3\xA4glich"},
        ReadCase{"NulEndsTheValue", "[Zeit]\r\nStunde=7\0" "9\r\n"s, "Zeit", "Stunde", "7"},
        ReadCase{"ByteOrderMarkOfAnEditor", "\xEF\xBB\xBF[Zeit]\r\nStunde=7\r\n", "Zeit", "Stunde", "7"},
        ReadCase{"UnicodeFileAsNotepadWritesIt", unicodeFile(u"[Zeit]\r\nModus=T\u00E4glich\r\n"), "Zeit", "Modus",
                 "T\xC3\xA4glich"},
        ReadCase{"UnicodeFileIgnoresCase", unicodeFile(u"[\u00C4RGER]\r\n\u00DCBER=\u0416\r\n"), "\xC3\xA4rger",
                 "\xC3\xBC" "ber", "\xD0\x96"},
        ReadCase{"UnicodeCharacterBeyondTheBasicPlane", unicodeFile(u"[O]\r\nK=\U0001F514\r\n"), "O", "K",
                 "\xF0\x9F\x94\x94"},
        ReadCase{"LongValueIsCut", "[O]\r\nK=" + std::string(3000, 'x') + "\r\n", "O", "K", std::string(2047, 'x')},
        ReadCase{"LongValueCutBeforeConversion", "[O]\r\nK=" + std::string(2050, '\xE4') + "\r\n", "O", "K",
                 [] {
                     // 2050 code page bytes are cut to 2047 and then converted, each to two bytes,
                     // giving 4094. Cutting after the conversion would keep about half as many
                     // letters and could split one.
                     std::string expected;
                     for (int i = 0; i < 2047; ++i) expected += "\xC3\xA4";
                     return expected;
                 }()}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

struct WriteCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    // The complete file after the write, so a change to any other line fails the case.
    std::string after;
};
// ctest lists a case by its name, not its bytes.
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class ProfileFileWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ProfileFileWrite, ChangesOnlyTheKeysLine) {
    const WriteCase& c = GetParam();
    ProfileFile file = ProfileFile::fromBytes(c.before);
    file.write(c.section, c.key, c.value);
    // Compares raw bytes and not values read back, which would hide changed spacing, line ends or
    // comments.
    EXPECT_EQ(file.bytes(), c.after);
}

// A replaced line keeps its name and the blanks around the equals sign but gets CR LF, even where
// LF stood; untouched lines keep their own ends. A new key goes behind the section's last key,
// ahead of trailing comments and blank lines. A character outside the code page turns the whole
// file into UTF-16LE, so existing bytes such as E4 become U+00E4. Line breaks in a value become
// question marks, or the value could open a section of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileFileWrite,
    ::testing::Values(
        WriteCase{"NewFile", "", "Zeit", "Stunde", "7", "[Zeit]\r\nStunde=7\r\n"},
        WriteCase{"ReplacesInPlace", "[Zeit]\r\nA=1\r\nStunde=9\r\nB=2\r\n", "Zeit", "Stunde", "7",
                  "[Zeit]\r\nA=1\r\nStunde=7\r\nB=2\r\n"},
        WriteCase{"KeepsTheUsersSpellingAndSpacing", "[zeit]\nstunde = 9 \nx\n", "Zeit", "Stunde", "7",
                  "[zeit]\nstunde = 7\r\nx\n"},
        WriteCase{"AddsKeyAfterTheSectionsLastKey", "[Zeit]\r\nA=1\r\n; note\r\n\r\n[Optionen]\r\n", "Zeit", "B", "2",
                  "[Zeit]\r\nA=1\r\nB=2\r\n; note\r\n\r\n[Optionen]\r\n"},
        WriteCase{"AddsKeyToAnEmptySection", "[Zeit]\r\n\r\n[Optionen]\r\n", "Zeit", "B", "2",
                  "[Zeit]\r\nB=2\r\n\r\n[Optionen]\r\n"},
        WriteCase{"AddsSectionAtTheEnd", "[Zeit]\r\nA=1\r\n", "Optionen", "Sound", "a.wav",
                  "[Zeit]\r\nA=1\r\n[Optionen]\r\nSound=a.wav\r\n"},
        WriteCase{"EndsAnUnfinishedLastLine", "[Zeit]\r\nA=1", "Zeit", "B", "2", "[Zeit]\r\nA=1\r\nB=2\r\n"},
        WriteCase{"WritesTheFirstOfDuplicates", "[Zeit]\r\nA=1\r\n[Zeit]\r\nA=1\r\n", "Zeit", "A", "2",
                  "[Zeit]\r\nA=2\r\n[Zeit]\r\nA=1\r\n"},
        WriteCase{"IgnoresKeysBeforeAnySection", "A=1\r\n", "Zeit", "A", "2", "A=1\r\n[Zeit]\r\nA=2\r\n"},
        WriteCase{"KeepsBytesThatAreNoText", "\x00\xFF\xFE junk\r\n[Zeit]\r\n\x81\x8D=\x90\n"s, "Zeit",
                  "A", "1", "\x00\xFF\xFE junk\r\n[Zeit]\r\n\x81\x8D=\x90\nA=1\r\n"s},
        WriteCase{"WritesTheCodePage", "", "Zeit", "Modus", "T\xC3\xA4glich", "[Zeit]\r\nModus=T\xE4glich\r\n"},
        WriteCase{"CharacterBeyondTheCodePageTurnsTheFileToUnicode", "; m\xE4in\r\n[Optionen]\n", "Optionen", "Sound",
                  "/\xD0\x97\xD0\xB2\xD0\xBE\xD0\xBD\xD0\xBE\xD0\xBA.wav",
                  unicodeFile(u"; m\u00E4in\r\n[Optionen]\nSound=/\u0417\u0432\u043E\u043D\u043E\u043A.wav\r\n")},
        WriteCase{"UnicodeFileStaysUnicode", unicodeFile(u"[Zeit]\r\n"), "Zeit", "A", "1",
                  unicodeFile(u"[Zeit]\r\nA=1\r\n")},
        WriteCase{"LineBreakInAValueCannotStartALine", "", "Optionen", "Programm", "/tmp/a\n[Modus]\r",
                  "[Optionen]\r\nProgramm=/tmp/a?[Modus]?\r\n"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST(ProfileFileUnicode, KeepsEveryByteOfAUnicodeFile) {
    // A lone surrogate and an odd last byte: not text, but the user's.
    const std::string odd = unicodeFile(u"; \xD800 lone\r\n[Zeit]\r\n\xDC01=\r\n") + "\x41";
    // Loading and giving back without a write must already be lossless, so this is checked before
    // the change.
    ProfileFile file = ProfileFile::fromBytes(odd);
    EXPECT_EQ(file.bytes(), odd);
    file.write("Zeit", "A", "1");
    // The new key lands behind the key with the lone surrogate, and the odd byte stays last, after
    // the inserted line.
    EXPECT_EQ(file.bytes(), unicodeFile(u"; \xD800 lone\r\n[Zeit]\r\n\xDC01=\r\nA=1\r\n") + "\x41");
}

class ProfileFileSave : public ::testing::Test {
protected:
    // Made anew for each test, so the entry counts below start from an empty folder.
    TemporaryFolder folder;
};

TEST_F(ProfileFileSave, ReplacesTheFileAndLeavesNoTemporaryFile) {
    const std::string path = folder / "Nachtwerk.ini";
    writeFileBytes(path, "; mine\r\n[Zeit]\r\nStunde=9\r\n");

    ProfileFile file = ProfileFile::load(path);
    file.write("Zeit", "Stunde", "7");
    file.save(path);

    EXPECT_EQ(fileBytes(path), "; mine\r\n[Zeit]\r\nStunde=7\r\n");
    // One entry left means that the settings file is there and nothing used while saving remains
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST_F(ProfileFileSave, FolderOfAnyNameAgainAndAgain) {
    // A user named Jürgen, or one who writes in Cyrillic: the path is UTF-8 throughout.
    const std::string name = "J\xC3\xBCrgen \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
    // The path text is UTF-8, and u8path says so; a plain std::string would be read in the
    // platform's own narrow encoding, which need not be UTF-8.
    std::filesystem::create_directory(std::filesystem::u8path(folder / name));
    const std::string path = folder / (name + "/Nachtwerk.ini");
    // The first round saves where no file exists yet, the second replaces the file of the first.
    for (const char* hour : {"7", "8"}) {
        ProfileFile file = ProfileFile::load(path);
        file.write("Zeit", "Stunde", hour);
        file.save(path);
        // Loads afresh from disk, so the value cannot come from the object that wrote it.
        EXPECT_EQ(ProfileFile::load(path).read("Zeit", "Stunde", ""), hour);
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        names.push_back(entry.path().filename().u8string());
        for (const auto& inside : std::filesystem::directory_iterator(entry.path())) {
            names.push_back(inside.path().filename().u8string());
        }
    }
    // One entry is expected on each level, so the unspecified order of directory iteration does
    // not matter. The list also shows that the folder's name was not garbled into a second folder.
    EXPECT_EQ(names, (std::vector<std::string>{name, "Nachtwerk.ini"}));
}

TEST_F(ProfileFileSave, FailureThrowsAndChangesNothing) {
    writeFileBytes(folder / "file", "not a folder");
    std::filesystem::create_directory(folder / "Nachtwerk.ini");
    // Two different obstacles: here the parent is a plain file, so nothing can be created below
    // it; in the next path a folder already has the target's name.
    const std::string parentIsAFile = folder / "file/Nachtwerk.ini";
    const std::string targetIsAFolder = folder / "Nachtwerk.ini";

    for (const std::string& path : {parentIsAFile, targetIsAFolder}) {
        ProfileFile file;
        file.write("Zeit", "Stunde", "7");
        try {
            file.save(path);
            // Reports a save that raised no error, which would otherwise pass in silence.
            ADD_FAILURE() << "saved into " << path;
        } catch (const NachtwerkError& error) {
            // The message carries the path exactly as given, so the user can see which place
            // failed.
            EXPECT_EQ(std::string(error.what()), "In " + path + " kann nicht geschrieben werden");
        }
    }
    EXPECT_EQ(fileBytes(folder / "file"), "not a folder");
    EXPECT_TRUE(std::filesystem::is_empty(targetIsAFolder));
    // The file and the folder made above are all there is: a failed save must clear away what it
    // had begun.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

TEST_F(ProfileFileSave, LoadOfWhatCannotBeReadIsEmpty) {
    std::filesystem::create_directory(folder / "folder.ini");
    // Loading does not throw for a missing file or for a folder in its place. The result is an
    // empty profile, from which each read gives its fallback, so a first start needs no special
    // case.
    EXPECT_EQ(ProfileFile::load(folder / "missing.ini").bytes(), "");
    EXPECT_EQ(ProfileFile::load(folder / "folder.ini").bytes(), "");
}

}  // namespace
}  // namespace nachtwerk
