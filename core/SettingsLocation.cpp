#include "SettingsLocation.h"

#include <filesystem>

#include "FileSystem.h"

namespace nachtwerk {

namespace {

std::string folderOf(const std::string& path) {
    const std::string folder = utf8FromPath(pathFromUtf8(path).parent_path());
    return folder.empty() ? "." : folder;
}

bool exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(pathFromUtf8(path), error);
}

bool folderWritable(const std::string& folder) {
    std::error_code error;
    return std::filesystem::is_directory(pathFromUtf8(folder), error) && canCreateFilesIn(folder);
}

}  // namespace

std::string settingsPathBesideExecutable(const std::string& executablePath) {
    const std::string name = utf8FromPath(pathFromUtf8(executablePath).filename());
    if (name.size() >= 4 && name[name.size() - 4] == '.') {
        return executablePath.substr(0, executablePath.size() - 3) + "ini";
    }
    return executablePath + ".ini";
}

std::string settingsPathInConfigurationFolder() {
    return utf8FromPath(pathFromUtf8(userSettingsFolder()) / "Nachtwerk.ini");
}

std::string settingsPathForSaving(const std::string& executablePath) {
    const std::string beside = settingsPathBesideExecutable(executablePath);
    return folderWritable(folderOf(beside)) ? beside : settingsPathInConfigurationFolder();
}

std::string settingsPathForLoading(const std::string& executablePath) {
    const std::string forSaving = settingsPathForSaving(executablePath);
    if (exists(forSaving)) return forSaving;
    const std::string beside = settingsPathBesideExecutable(executablePath);
    return exists(beside) ? beside : forSaving;
}

}  // namespace nachtwerk
