#pragma once

#include <string>

namespace nachtwerk {

// Finds the file behind the alarm sound's name. A bare name such as the
// default "notify.wav" is looked for beside the executable, then in the
// installed data folder, then in the current folder; a name with a folder
// in it is used exactly as given.
class AlarmSoundLookup {
public:
    AlarmSoundLookup(std::string executableFolder, std::string dataFolder);

    // The file to play, or an empty text when a bare name is found nowhere
    // (or the name is empty).
    std::string resolve(const std::string& name) const;

    // Where the program's own data lies once installed.
    static std::string installedDataFolder();

private:
    std::string executableFolder_;
    std::string dataFolder_;
};

}  // namespace nachtwerk
