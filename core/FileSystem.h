#pragma once

#include <filesystem>
#include <string>

namespace nachtwerk {

// The settings file's calls to the file system, one implementation per system
// (posix/FileSystem.cpp, windows/FileSystem.cpp). Paths are UTF-8 texts.

// A UTF-8 path as the system's own path: on Windows the wide form, so that a
// folder named "Jürgen" is opened as itself and not read in the ANSI code page.
inline std::filesystem::path pathFromUtf8(const std::string& utf8) { return std::filesystem::u8path(utf8); }
inline std::string utf8FromPath(const std::filesystem::path& path) { return path.u8string(); }

// Replaces the file at path by one holding bytes, in one step: a temporary
// file beside it, flushed to disk, then moved over the old one. False when
// that failed; the old file is then unchanged and no temporary file is left.
bool replaceFileWhole(const std::string& path, const std::string& bytes);

// Whether a new file can be created in the folder.
bool canCreateFilesIn(const std::string& folder);

// The user's own folder for the program's settings, used when the program's
// folder cannot be written.
std::string userSettingsFolder();

}  // namespace nachtwerk
