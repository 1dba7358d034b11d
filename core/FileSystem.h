#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace nachtwerk {

// The settings file's calls to the file system, one implementation per system
// (posix/FileSystem.cpp, windows/FileSystem.cpp); the naming of the
// temporary files is shared (FileSystem.cpp). Paths are UTF-8 texts.

// Path texts as the system reads them: its separators (on Windows the
// backslash and "/"), its roots (C:\ and \\server\share\ on Windows, / on Linux).
// The folder a path lies in; "" for a bare name.
std::string folderOfPath(const std::string& path);
// The last part of a path; "" where the path ends in a separator or is a root.
std::string fileNameOfPath(const std::string& path);
// name (a relative path) in folder.
std::string joinedPath(const std::string& folder, const std::string& name);
// name itself where it is absolute, else name in folder.
std::string pathIn(const std::string& folder, const std::string& name);
// The path with "." and ".." resolved by the text alone (on Windows as the
// system resolves a path it opens, every separator a backslash).
std::string lexicallyNormalPath(const std::string& path);

enum class PathKind { Missing, RegularFile, Folder, Other };
// What is at path, through links; a link to nothing, or a path that cannot be
// asked, is Missing.
PathKind pathKind(const std::string& path);
// Whether anything has that name, also a link that leads nowhere.
bool pathEntryExists(const std::string& path);
// Creates the folder and the missing folders above it; a failure shows in
// what is then done in it.
void createFolders(const std::string& folder);

enum class SettingsFileState {
    Missing,     // nothing there, also a link to nothing
    Read,        // a regular file, itself or through links, read whole
    NotRegular,  // a folder, a device, a FIFO, a socket, a loop of links
    TooLarge,    // a regular file larger than the limit
    Unreadable,  // there, but it cannot be opened or read
};

struct SettingsFileContents {
    SettingsFileState state = SettingsFileState::Missing;
    std::string bytes;  // only when Read
};

// Reads the file, through links, when it is a regular file of at most
// largestSize bytes. Anything else is not opened, or opened without waiting
// and not read: a FIFO never blocks, a device gives nothing of itself.
SettingsFileContents readSettingsFile(const std::string& path, std::size_t largestSize);

// The file that a save of path replaces or creates: path itself, or the end
// of its chain of links, so that a link stays a link. Nothing when the path
// is, or leads to, anything but a regular file or a missing one.
std::optional<std::string> settingsFileSaveTarget(const std::string& path);

// Replaces target (a path that settingsFileSaveTarget gave) by a file holding
// bytes, in one step: a temporary file beside it with target's permissions
// and owner, flushed to disk, then moved over it. Refuses an existing target
// that is not a regular file, is larger than largestSize, or that the user
// may not write by the file's own permissions (its owner's write bit, or
// the read-only attribute, counts also for the administrator). False when it
// refused or failed; the old file is then unchanged and no temporary file is left.
bool replaceFileWhole(const std::string& target, const std::string& bytes, std::size_t largestSize);

// Removes the temporary files of earlier saves of target that were killed
// half-way: regular files of ours, named by temporaryFileName, whose writer
// no longer runs, however young. A save holds its temporary file (a lock on
// POSIX, a handle that shares nothing on Windows) until it is moved; a file
// that cannot be asked so goes once it has not changed for olderThan.
void removeAbandonedTemporaryFiles(const std::string& target, std::chrono::seconds olderThan);
constexpr std::chrono::minutes abandonedSaveAge{10};

// Shared by every system: "<target>.tmp" and six digits.
std::string temporaryFileName(const std::string& target, unsigned number);
// Whether name (a file name without folder) is one of target's temporary
// files; earlier versions wrote fewer digits.
bool isTemporaryFileName(const std::string& targetName, const std::string& name);

// Whether a new file can be created in the folder.
bool canCreateFilesIn(const std::string& folder);

// The user's own folder for the program's settings, used when the program's
// folder cannot be written.
std::string userSettingsFolder();

}  // namespace nachtwerk
