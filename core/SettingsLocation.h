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

// Whether the executable lies where the install rules put it (<prefix>/bin,
// with the program's data folder <prefix>/share/nachtwerk beside it), rather
// than in a folder of its own (a build folder, a copied or unpacked folder).
bool isInstalledProgram(const std::string& executablePath);

// An installed program's file is in the configuration folder; one run from its
// own folder keeps it beside the executable while that folder can be written.
std::string settingsPathForSaving(const std::string& executablePath);

// Once, for an installed program that has no file in the configuration folder
// yet: the file beside it from an earlier version (its own name's, else
// "Nachtwerk.ini") is copied there, every line kept. Nothing happens when there
// is nothing to carry over or the copy fails.
void carryOverSettingsOfEarlierVersion(const std::string& executablePath);

// The file a save would write, so that a save and a later load meet; for an
// installed program that has saved nothing yet, a file shipped beside it.
std::string settingsPathForLoading(const std::string& executablePath);

}  // namespace nachtwerk
