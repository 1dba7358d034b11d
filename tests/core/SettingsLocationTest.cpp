#include "SettingsLocation.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TemporaryFolder.h"
#include "TestSystem.h"
#include "VirtualProgram.h"

namespace nachtwerk {
namespace {

using namespace std::string_literals;
using testing::EnvironmentVariable;
using testing::fileBytes;
using testing::TemporaryFolder;
using testing::writeFileBytes;

TEST(SettingsLocation, NameBesideTheExecutable) {
    struct Case {
        const char* executable;
        const char* settings;
    };
    const Case cases[] = {
        {"/opt/tools/Nachtwerk.exe", "/opt/tools/Nachtwerk.ini"},
        {"/opt/tools/Nachtwerk", "/opt/tools/Nachtwerk.ini"},
        {"/opt/tools.old/Nachtwerk", "/opt/tools.old/Nachtwerk.ini"},  // a dot in the folder is no extension
        {"/opt/tools/nacht.werk", "/opt/tools/nacht.werk.ini"},        // four characters after the dot
        {"/opt/tools/x.ab", "/opt/tools/x.ab.ini"},
        {"D:\\Tools\\Nachtwerk.exe", "D:\\Tools\\Nachtwerk.ini"},
    };
    for (const Case& c : cases) EXPECT_EQ(settingsPathBesideExecutable(c.executable), c.settings) << c.executable;
}

TEST(SettingsLocation, BesideTheExecutableUnlessItsFolderCannotBeWritten) {
    TemporaryFolder folder;
    EnvironmentVariable config(testing::userSettingsVariable, (folder / "config").c_str());
    writeFileBytes(folder / "installed", "");
    const std::string inConfig = testing::settingsFileInUserFolder(folder / "config");

    EXPECT_EQ(settingsPathForSaving(folder / "Nachtwerk"), folder / "Nachtwerk.ini");
    EXPECT_EQ(settingsPathForLoading(folder / "Nachtwerk"), folder / "Nachtwerk.ini");
    // A folder that is no folder cannot be written, as root too.
    EXPECT_EQ(settingsPathForSaving(folder / "installed/Nachtwerk"), inConfig);
    EXPECT_EQ(settingsPathForLoading(folder / "installed/Nachtwerk"), inConfig);
}

TEST(SettingsLocation, InstalledProgramKnownByItsDataFolder) {
    struct Case {
        const char* executable;
        const char* dataFolder;  // made as a folder, or "" for none
        bool installed;
    };
    const Case cases[] = {
        {"usr/bin/nachtwerk", "usr/share/nachtwerk", true},
        {"home/anna/.local/bin/nachtwerk", "home/anna/.local/share/nachtwerk", true},
        {"src/build-release/app/Nachtwerk", "", false},
        {"home/anna/Nachtwerk/Nachtwerk", "home/anna/Nachtwerk/share/nachtwerk", false},  // data beside, not above
        {"opt/bin/nachtwerk", "opt/share/other", false},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        std::filesystem::create_directories(std::filesystem::path(folder / c.executable).parent_path());
        if (*c.dataFolder != '\0') std::filesystem::create_directories(folder / c.dataFolder);
        EXPECT_EQ(isInstalledProgram(folder / c.executable), c.installed) << c.executable;
    }
    // A data "folder" that is a file is no installation.
    TemporaryFolder folder;
    std::filesystem::create_directories(folder / "usr/bin");
    std::filesystem::create_directories(folder / "usr/share");
    writeFileBytes(folder / "usr/share/nachtwerk", "");
    EXPECT_FALSE(isInstalledProgram(folder / "usr/bin/nachtwerk"));
}

// The program installed under a prefix of the test's own, its bin folder writable.
class InstalledProgram : public testing::ProgramFixture {
protected:
    InstalledProgram() {
        std::filesystem::create_directories(folder / "usr/bin");
        std::filesystem::create_directories(folder / "usr/share/nachtwerk");
        fake.programLocation.path = folder / "usr/bin/nachtwerk";
    }
    void armCountdown() {
        main().modeGroup.choose(main().rbCountdown);
        dispatch([&] { main().btOKClick(); });
    }
    const std::string besideFile = folder / "usr/bin/nachtwerk.ini";
    const std::string configFile = testing::settingsFileInUserFolder(folder / "config");
};

TEST_F(InstalledProgram, SavesInTheConfigurationFolderNeverBesideTheExecutable) {
    startProgram();
    EXPECT_EQ(main().settingsPath(), configFile);
    armCountdown();
    EXPECT_TRUE(errorTexts().empty());
    EXPECT_NE(fileBytes(configFile).find("Countdown=60\r\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(besideFile));

    // The same executable copied into a folder of its own keeps its file beside it.
    std::filesystem::create_directories(folder / "portable");
    fake.programLocation.path = folder / "portable/nachtwerk";
    startProgram();
    armCountdown();
    EXPECT_TRUE(std::filesystem::exists(folder / "portable/nachtwerk.ini"));
}

TEST_F(InstalledProgram, EarlierFileBesideTheExecutableIsCarriedOverOnceWithAllItsLines) {
    // Earlier versions were installed as "Nachtwerk"; the user's own lines, code page 1252, a bare line feed.
    const std::string earlier =
        "; von Hand\r\n"
        "[Zeit]\r\n"
        "Counter=15\r\n"
        "Farbe=gr\xFCn\n"
        "[Eigenes]\r\n"
        "x=1";
    for (const char* name : {"nachtwerk.ini", "Nachtwerk.ini"}) {
        SCOPED_TRACE(name);
        const std::string earlierFile = folder / ("usr/bin/"s + name);
        std::filesystem::remove_all(folder / "config");
        std::filesystem::remove(folder / "usr/bin/nachtwerk.ini");
        std::filesystem::remove(folder / "usr/bin/Nachtwerk.ini");
        writeFileBytes(earlierFile, earlier);

        startProgram();
        EXPECT_EQ(fileBytes(configFile), earlier);
        EXPECT_EQ(main().spCountdown.text(), "15");
        armCountdown();
        const std::string saved = fileBytes(configFile);
        EXPECT_EQ(saved.rfind("; von Hand\r\n[Zeit]\r\nCounter=15\r\nFarbe=gr\xFCn\n", 0), 0u) << saved;
        EXPECT_NE(saved.find("[Eigenes]\r\nx=1"), std::string::npos) << saved;

        // Read once: the old file is left as it was and no longer looked at.
        EXPECT_EQ(fileBytes(earlierFile), earlier);
        writeFileBytes(earlierFile, "[Zeit]\r\nCounter=30\r\n");
        startProgram();
        EXPECT_EQ(fileBytes(configFile), saved);
        EXPECT_EQ(main().spCountdown.text(), "15");
        EXPECT_TRUE(errorTexts().empty());
    }
}

TEST_F(InstalledProgram, CarryOverThatCannotBeWrittenStillLoadsTheEarlierFile) {
    writeFileBytes(besideFile, "[Zeit]\r\nCounter=15\r\n");
    writeFileBytes(folder / "config", "a file, so the configuration folder cannot be made");
    startProgram();
    EXPECT_EQ(main().spCountdown.text(), "15");
    EXPECT_TRUE(errorTexts().empty());
    EXPECT_EQ(fileBytes(besideFile), "[Zeit]\r\nCounter=15\r\n");
}

TEST_F(InstalledProgram, NothingToCarryOver) {
    // A folder or a FIFO of the old name is no settings file; the load takes the defaults and writes nothing.
    std::filesystem::create_directory(besideFile);
    testing::createPipe(folder / "usr/bin/Nachtwerk.ini");  // where the system has pipes
    startProgram();
    EXPECT_EQ(main().spCountdown.text(), "60");
    EXPECT_FALSE(std::filesystem::exists(folder / "config"));
}

}  // namespace
}  // namespace nachtwerk
