/*
 * Works out the settings file's path from the executable's path and from what is on disk at the
 * moment of the call. Loading starts from the path a save would use and falls back to the file
 * beside the executable only when nothing is there. A carry-over takes effect only for loads that
 * come after it.
 */
#include "SettingsLocation.h"

#include "Errors.h"
#include "FileSystem.h"
#include "ProfileFile.h"

namespace nachtwerk {

namespace {

// A bare file name has no folder part; "." makes the checks look in the current folder.
std::string folderOf(const std::string& path) {
    const std::string folder = folderOfPath(path);
    return folder.empty() ? "." : folder;
}

bool exists(const std::string& path) { return pathKind(path) != PathKind::Missing; }

bool folderWritable(const std::string& folder) {
    return pathKind(folder) == PathKind::Folder && canCreateFilesIn(folder);
}

}  // namespace

std::string settingsPathBesideExecutable(const std::string& executablePath) {
    const std::string name = fileNameOfPath(executablePath);
    // Only a dot exactly four characters from the end counts as an extension: "a.exe" gives
    // "a.ini", while "a.sh" becomes "a.sh.ini".
    if (name.size() >= 4 && name[name.size() - 4] == '.') {
        return executablePath.substr(0, executablePath.size() - 3) + "ini";
    }
    return executablePath + ".ini";
}

std::string settingsPathInConfigurationFolder() {
    return joinedPath(userSettingsFolder(), "Nachtwerk.ini");
}

bool isInstalledProgram(const std::string& executablePath) {
    return pathKind(joinedPath(folderOf(executablePath), NACHTWERK_DATA_FOLDER_FROM_PROGRAM_FOLDER)) ==
           PathKind::Folder;
}

std::string settingsPathForSaving(const std::string& executablePath) {
    if (isInstalledProgram(executablePath)) return settingsPathInConfigurationFolder();
    const std::string beside = settingsPathBesideExecutable(executablePath);
    return folderWritable(folderOf(beside)) ? beside : settingsPathInConfigurationFolder();
}

void carryOverSettingsOfEarlierVersion(const std::string& executablePath) {
    if (!isInstalledProgram(executablePath)) return;
    const std::string target = settingsPathInConfigurationFolder();
    // An entry already at the target ends the carry-over, so later starts do not overwrite newer
    // settings.
    if (pathEntryExists(target)) return;
    // Earlier versions were installed as "Nachtwerk", with their file beside it.
    for (const std::string& earlier : {settingsPathBesideExecutable(executablePath),
                                       joinedPath(folderOf(executablePath), "Nachtwerk.ini")}) {
        if (pathKind(earlier) != PathKind::RegularFile) continue;
        createFolders(folderOfPath(target));
        try {
            // The profile file keeps every line it does not write; an unreadable file is never saved.
            ProfileFile::load(earlier).save(target);
        } catch (const NachtwerkError&) {
            // Nothing changed; the load reads the file beside the executable, as before.
        }
        // The first regular file found decides: if its copy fails, the second name is not tried.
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
