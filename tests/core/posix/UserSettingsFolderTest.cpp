/*
 * Checks how the settings path follows from XDG_CONFIG_HOME and HOME, with HOME fixed throughout
 * and the other variable set anew in each block.
 */
#include <gtest/gtest.h>

#include "SettingsLocation.h"
#include "TemporaryFolder.h"

namespace nachtwerk {
namespace {

using testing::EnvironmentVariable;

TEST(SettingsLocation, ConfigurationFolder) {
    EnvironmentVariable home("HOME", "/home/anna");
    {
        EnvironmentVariable config("XDG_CONFIG_HOME", "/srv/config");
        EXPECT_EQ(settingsPathInConfigurationFolder(), "/srv/config/nachtwerk/Nachtwerk.ini");
    }
    {
        // Null stands for an unset variable, so the path falls back to .config under HOME.
        EnvironmentVariable config("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(settingsPathInConfigurationFolder(), "/home/anna/.config/nachtwerk/Nachtwerk.ini");
    }
    {
        // A relative value counts as unset; used as it is, it would depend on the working
        // directory.
        EnvironmentVariable config("XDG_CONFIG_HOME", "relative/config");
        EXPECT_EQ(settingsPathInConfigurationFolder(), "/home/anna/.config/nachtwerk/Nachtwerk.ini");
    }
}

}  // namespace
}  // namespace nachtwerk
