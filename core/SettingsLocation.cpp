#include "SettingsLocation.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace nachtwerk {

namespace {

std::string folderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

bool folderWritable(const std::string& folder) {
    std::error_code error;
    return std::filesystem::is_directory(folder, error) && ::access(folder.c_str(), W_OK) == 0;
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return home;
    const passwd* account = ::getpwuid(::getuid());
    return account != nullptr && account->pw_dir != nullptr ? account->pw_dir : "";
}

}  // namespace

std::string settingsPathBesideExecutable(const std::string& executablePath) {
    const std::string name = std::filesystem::path(executablePath).filename().string();
    if (name.size() >= 4 && name[name.size() - 4] == '.') {
        return executablePath.substr(0, executablePath.size() - 3) + "ini";
    }
    return executablePath + ".ini";
}

std::string settingsPathInConfigurationFolder() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // Relative values are to be ignored, as the desktop's base-folder rules say.
    const std::filesystem::path base = configHome != nullptr && configHome[0] == '/'
                                           ? std::filesystem::path(configHome)
                                           : std::filesystem::path(homeFolder()) / ".config";
    return (base / "nachtwerk" / "Nachtwerk.ini").string();
}

std::string settingsPathForSaving(const std::string& executablePath) {
    const std::string beside = settingsPathBesideExecutable(executablePath);
    return folderWritable(folderOf(beside)) ? beside : settingsPathInConfigurationFolder();
}

std::string settingsPathForLoading(const std::string& executablePath) {
    const std::string forSaving = settingsPathForSaving(executablePath);
    std::error_code error;
    if (std::filesystem::exists(forSaving, error)) return forSaving;
    const std::string beside = settingsPathBesideExecutable(executablePath);
    return std::filesystem::exists(beside, error) ? beside : forSaving;
}

}  // namespace nachtwerk
