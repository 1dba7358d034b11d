/*
 * Derives the executable's folder separately for the alarm's sound lookup and the wake helper's
 * search; the power service and the opener start with their defaults.
 */
#include "LinuxServices.h"

#include <filesystem>

namespace nachtwerk {

LinuxServices::LinuxServices(const ProgramLocation& location)
    : alarm(AlarmSoundLookup(folderOf(location.executablePath()), AlarmSoundLookup::installedDataFolder())),
      wake(HelperWakeService::findHelper(folderOf(location.executablePath()))) {}

std::string LinuxServices::folderOf(const std::string& executablePath) {
    return std::filesystem::path(executablePath).parent_path().string();
}

}  // namespace nachtwerk
