/*
 * Checks where the settings file lies on Windows: below the folder that APPDATA names, here with
 * UTF-8 bytes in its path, or below some other folder when the variable is not set.
 */
#include <gtest/gtest.h>

#include "SettingsLocation.h"
#include "TemporaryFolder.h"

namespace nachtwerk {
namespace {

using testing::EnvironmentVariable;

TEST(SettingsLocation, ApplicationDataFolder) {
    EnvironmentVariable appData("APPDATA", "C:\\Users\\J\xC3\xBCrgen\\AppData\\Roaming");
    EXPECT_EQ(settingsPathInConfigurationFolder(), "C:\\Users\\J\xC3\xBCrgen\\AppData\\Roaming\\Nachtwerk\\Nachtwerk.ini");
}

TEST(SettingsLocation, ApplicationDataFolderOfTheSystemWhenTheVariableIsMissing) {
    EnvironmentVariable appData("APPDATA", nullptr);
    const std::string path = settingsPathInConfigurationFolder();
    EXPECT_GT(path.size(), std::string("C:\\Nachtwerk\\Nachtwerk.ini").size()) << path;
    // 24 is the length of the expected ending: 10 characters for the folder with its backslash, 14
    // for the file.
    EXPECT_EQ(path.substr(path.size() - 24), "\\Nachtwerk\\Nachtwerk.ini") << path;
}

}  // namespace
}  // namespace nachtwerk
