#include "SettingsLocation.h"

#include <gtest/gtest.h>

#include "TemporaryFolder.h"

namespace nachtwerk {
namespace {

using testing::EnvironmentVariable;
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
    };
    for (const Case& c : cases) EXPECT_EQ(settingsPathBesideExecutable(c.executable), c.settings) << c.executable;
}

TEST(SettingsLocation, ConfigurationFolder) {
    EnvironmentVariable home("HOME", "/home/anna");
    {
        EnvironmentVariable config("XDG_CONFIG_HOME", "/srv/config");
        EXPECT_EQ(settingsPathInConfigurationFolder(), "/srv/config/nachtwerk/Nachtwerk.ini");
    }
    {
        EnvironmentVariable config("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(settingsPathInConfigurationFolder(), "/home/anna/.config/nachtwerk/Nachtwerk.ini");
    }
    {
        EnvironmentVariable config("XDG_CONFIG_HOME", "relative/config");
        EXPECT_EQ(settingsPathInConfigurationFolder(), "/home/anna/.config/nachtwerk/Nachtwerk.ini");
    }
}

TEST(SettingsLocation, BesideTheExecutableUnlessItsFolderCannotBeWritten) {
    TemporaryFolder folder;
    EnvironmentVariable config("XDG_CONFIG_HOME", (folder / "config").c_str());
    writeFileBytes(folder / "installed", "");
    const std::string inConfig = folder / "config/nachtwerk/Nachtwerk.ini";

    EXPECT_EQ(settingsPathForSaving(folder / "Nachtwerk"), folder / "Nachtwerk.ini");
    EXPECT_EQ(settingsPathForLoading(folder / "Nachtwerk"), folder / "Nachtwerk.ini");
    // A folder that is no folder cannot be written, as root too.
    EXPECT_EQ(settingsPathForSaving(folder / "installed/Nachtwerk"), inConfig);
    EXPECT_EQ(settingsPathForLoading(folder / "installed/Nachtwerk"), inConfig);
}

}  // namespace
}  // namespace nachtwerk
