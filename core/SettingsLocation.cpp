/*
 * Picks the settings file's path from the program's place on disk. An installed program uses the
 * configuration folder; any other keeps the file beside itself if that folder can be written.
 * Loading starts from the path for saving and falls back to the file beside the executable, so
 * carrying over must run before the load to have an effect on it.
 */
#include "SettingsLocation.h"

#include <filesystem>

#include "Errors.h"
#include "FileSystem.h"
#include "ProfileFile.h"

namespace nachtwerk {

namespace {

std::string folderOf(const std::string& path) {
    const std::string folder = utf8FromPath(pathFromUtf8(path).parent_path());
    // A bare file name has an empty parent path; "." makes the folder tests look at the current
    // directory.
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
    // Only a dot exactly four bytes from the end counts as an extension: "tool.exe" gives
    // "tool.ini", but "tool.sh" gives "tool.sh.ini".
    if (name.size() >= 4 && name[name.size() - 4] == '.') {
        return executablePath.substr(0, executablePath.size() - 3) + "ini";
    }
    return executablePath + ".ini";
}

std::string settingsPathInConfigurationFolder() {
    return utf8FromPath(pathFromUtf8(userSettingsFolder()) / "Nachtwerk.ini");
}

bool isInstalledProgram(const std::string& executablePath) {
    std::error_code error;
    return std::filesystem::is_directory(
        pathFromUtf8(folderOf(executablePath)) / NACHTWERK_DATA_FOLDER_FROM_PROGRAM_FOLDER, error);
}

std::string settingsPathForSaving(const std::string& executablePath) {
    if (isInstalledProgram(executablePath)) return settingsPathInConfigurationFolder();
    const std::string beside = settingsPathBesideExecutable(executablePath);
    return folderWritable(folderOf(beside)) ? beside : settingsPathInConfigurationFolder();
}

void carryOverSettingsOfEarlierVersion(const std::string& executablePath) {
    if (!isInstalledProgram(executablePath)) return;
    const std::string target = settingsPathInConfigurationFolder();
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is gone also counts as
    // present and nothing is carried over.
    if (std::filesystem::exists(std::filesystem::symlink_status(pathFromUtf8(target), error))) return;
    // Earlier versions were installed as "Nachtwerk", with their file beside it.
    for (const std::string& earlier : {settingsPathBesideExecutable(executablePath),
                                       utf8FromPath(pathFromUtf8(folderOf(executablePath)) / "Nachtwerk.ini")}) {
        if (!std::filesystem::is_regular_file(pathFromUtf8(earlier), error)) continue;
        std::filesystem::create_directories(pathFromUtf8(target).parent_path(), error);
        try {
            // The profile file keeps every line it does not write; an unreadable file is never saved.
            ProfileFile::load(earlier).save(target);
        } catch (const NachtwerkError&) {
            // Nothing changed; the load reads the file beside the executable, as before.
        }
        // The first regular file found ends the search even when its save failed; the second name
        // is tried only if the first is absent.
        return;
    }
}

std::string settingsPathForLoading(const std::string& executablePath) {
    const std::string forSaving = settingsPathForSaving(executablePath);
    if (exists(forSaving)) return forSaving;
    const std::string beside = settingsPathBesideExecutable(executablePath);
    return exists(beside) ? beside : forSaving;
}

}  // namespace nachtwerk
