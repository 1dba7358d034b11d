// The settings file at its limits on every system: oversized files, the
// leftovers of killed saves, and chosen paths beyond the code page.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "ProfileFile.h"
#include "VirtualProgram.h"

namespace nachtwerk {
namespace {

namespace fs = std::filesystem;
using testing::writeFileBytes;
using namespace std::string_literals;

std::size_t entriesIn(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

class SettingsFileLimits : public testing::ProgramFixture {
protected:
    std::string writeError() const { return "Nachtwerk: In " + settingsFile() + " kann nicht geschrieben werden."; }
};

// A file above the limit is neither read nor replaced; one at the limit is
// read, and a save that would take it past the limit is refused.
TEST_F(SettingsFileLimits, FileAboveOneMebibyteIsNeitherReadNorReplaced) {
    struct Case {
        std::uintmax_t size;
        bool read;
        bool saved;
    };
    const Case cases[] = {
        {ProfileFile::largestFileSize - 1000, true, true},
        {ProfileFile::largestFileSize, true, false},
        {ProfileFile::largestFileSize + 1, false, false},
        {1ULL << 30, false, false},  // sparse, so it costs no disk
    };
    const std::string tail = "\r\n[Zeit]\r\nCountdown=15\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        writeSettings("");
        fs::resize_file(settingsFile(), c.size - tail.size());
        {
            std::ofstream out(fs::u8path(settingsFile()), std::ios::binary | std::ios::app);
            out << tail;
        }
        fake.messageBoxes.boxes.clear();
        startProgram();
        EXPECT_EQ(main().spCountdown.text(), c.read ? "15" : "60");
        const std::string tooLarge = "Nachtwerk: Die Einstellungsdatei " + settingsFile() +
                                     " ist gr\xC3\xB6\xC3\x9F" "er als 1 MiB und wird nicht gelesen.";
        EXPECT_EQ(errorTexts(), c.read ? std::vector<std::string>{} : std::vector<std::string>{tooLarge});

        fake.messageBoxes.boxes.clear();
        dispatch([&] { main().IniFileSpeichern(); });
        EXPECT_EQ(errorTexts(), c.saved ? std::vector<std::string>{} : std::vector<std::string>{writeError()});
        if (!c.saved) {
            EXPECT_EQ(fs::file_size(settingsFile()), c.size);
        }
        EXPECT_EQ(entriesIn(folder.path()), 1u);
    }
}

TEST_F(SettingsFileLimits, SaveRemovesTheLeftoversOfKilledSaves) {
    const auto make = [&](const std::string& name, std::chrono::minutes age) {
        writeFileBytes(folder / name, "half");
        fs::last_write_time(folder / name, fs::file_time_type::clock::now() - age);
    };
    const std::chrono::hours long_ago{2};
    make("Nachtwerk.ini.tmp004711", long_ago);
    make("Nachtwerk.ini.tmp42", long_ago);  // as earlier versions named them
    make("Nachtwerk.ini.tmp123456", std::chrono::minutes(0));  // young, but no save holds it
    make("Nachtwerk.ini.tmpx", long_ago);
    make("Nachtwerk.ini.tmp1234567", long_ago);
    make("Anderes.ini.tmp004711", long_ago);
    startProgram();
    dispatch([&] { main().IniFileSpeichern(); });

    EXPECT_TRUE(errorTexts().empty());
    EXPECT_FALSE(fs::exists(folder / "Nachtwerk.ini.tmp004711"));
    EXPECT_FALSE(fs::exists(folder / "Nachtwerk.ini.tmp42"));
    EXPECT_FALSE(fs::exists(folder / "Nachtwerk.ini.tmp123456"));
    for (const char* kept : {"Nachtwerk.ini.tmpx", "Nachtwerk.ini.tmp1234567", "Anderes.ini.tmp004711"}) {
        EXPECT_TRUE(fs::exists(folder / kept)) << kept;
    }
}

// A chosen path reads back as itself, whatever its characters; a path the
// code page can hold leaves the file in the code page.
TEST_F(SettingsFileLimits, ChosenPathReadsBackAsItself) {
    struct Case {
        const char* path;
        bool codePage;
    };
    const Case cases[] = {
        {"/home/anna/Musik/\xD0\x97\xD0\xB2\xD0\xBE\xD0\xBD\xD0\xBE\xD0\xBA.wav", false},   // Звонок
        {"/home/jan/d\xC5\x82ugi \xC5\x9Bpiew.wav", false},                                   // długi śpiew
        {"/home/mei/\xE9\x97\xB9\xE9\x92\x9F \xF0\x9F\x94\x94.wav", false},                    // a CJK name and an emoji
        {"/home/j\xC3\xBCrgen/Wecker \xE2\x82\xAC.wav", true},                                 // jürgen, €
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        fs::remove(settingsFile());
        writeSettings("; mine \xE4\r\n");
        startProgram();
        main().actionGroup.choose(main().weckerRB);
        fake.fileDialog.answers.push_back(std::string(c.path));
        dispatch([&] { main().Image1Click(); });
        EXPECT_TRUE(errorTexts().empty());

        const std::string saved = savedSettings();
        EXPECT_EQ(saved.compare(0, 2, "\xFF\xFE") != 0, c.codePage);
        if (c.codePage) {
            EXPECT_EQ(saved.rfind("; mine \xE4\r\n", 0), 0u);
        }
        startProgram();
        EXPECT_EQ(main().Waveplayer.fileName, c.path);
        EXPECT_EQ(main().weckerRB.hint, std::string("Wecken mit Sound: ") + c.path);
        const ProfileFile reread = ProfileFile::load(settingsFile());
        EXPECT_EQ(reread.read("Optionen", "Sound", ""), c.path);
        // The user's own line, in the code page or in UTF-16.
        const std::string userLine = c.codePage ? "; mine \xE4\r\n"s : "\xFF\xFE;\0 \0m\0i\0n\0e\0 \0\xE4\0\r\0\n\0"s;
        EXPECT_EQ(saved.rfind(userLine, 0), 0u);
    }
}

}  // namespace
}  // namespace nachtwerk
