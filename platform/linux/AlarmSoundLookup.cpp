/*
 * Tries the folders in a fixed order and returns the first regular file of that name, touching the
 * disk anew on each call.
 */
#include "AlarmSoundLookup.h"

#include <filesystem>
#include <system_error>

namespace nachtwerk {

AlarmSoundLookup::AlarmSoundLookup(std::string executableFolder, std::string dataFolder)
    : executableFolder_(std::move(executableFolder)), dataFolder_(std::move(dataFolder)) {}

std::string AlarmSoundLookup::resolve(const std::string& name) const {
    if (name.empty()) return {};
    // Not checked for existence, so the caller may get a path that cannot be opened.
    if (name.find('/') != std::string::npos) return name;

    for (const std::string& folder : {executableFolder_, dataFolder_}) {
        if (folder.empty()) continue;
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        std::error_code ignored;
        // With an error code, a missing or unreadable folder counts as not found instead of
        // throwing.
        if (std::filesystem::is_regular_file(candidate, ignored)) return candidate.string();
    }
    // The current folder last: a bare name relative to it is the name itself.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(name, ignored)) return name;
    return {};
}

std::string AlarmSoundLookup::installedDataFolder() { return NACHTWERK_DATA_FOLDER; }

}  // namespace nachtwerk
