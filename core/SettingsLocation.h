#pragma once

#include <string>

namespace nachtwerk {

// Where the settings file lives, worked out anew for every load and save.

// Beside the executable: "Nachtwerk.exe" gives "Nachtwerk.ini" (the last
// three characters replaced), "Nachtwerk" gives "Nachtwerk.ini".
std::string settingsPathBesideExecutable(const std::string& executablePath);

// Nachtwerk.ini in the user's own settings folder: $XDG_CONFIG_HOME/nachtwerk
// when that is an absolute path, else ~/.config/nachtwerk; on Windows
// %APPDATA%\Nachtwerk.
std::string settingsPathInConfigurationFolder();

// Beside the executable while its folder can be written, else in the
// configuration folder (an installed program).
std::string settingsPathForSaving(const std::string& executablePath);

// The file a save would write, so that a save and a later load meet; for an
// installed program that has saved nothing yet, a file shipped beside it.
std::string settingsPathForLoading(const std::string& executablePath);

}  // namespace nachtwerk
