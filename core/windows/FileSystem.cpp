#include "FileSystem.h"

#include <windows.h>
#include <shlobj.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <thread>

#include "WideText.h"

namespace nachtwerk {

namespace {

std::wstring wide(const std::string& utf8) { return wideFromUtf8(utf8); }

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool startsWithDrive(const std::string& path) {
    return path.size() >= 2 && path[1] == ':' && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// The length of the path's root: "C:\" 3, "C:" 2, "\\server\share\" (also
// "\\?\C:\") up to its fourth separator, a lone separator 1, a relative path 0.
std::size_t rootLength(const std::string& path) {
    if (startsWithDrive(path)) return path.size() > 2 && isSeparator(path[2]) ? 3 : 2;
    if (path.empty() || !isSeparator(path[0])) return 0;
    if (path.size() < 2 || !isSeparator(path[1])) return 1;
    std::size_t end = 2;
    for (int part = 0; part < 2 && end < path.size(); ++part) {
        while (end < path.size() && !isSeparator(path[end])) ++end;
        if (end < path.size()) ++end;
    }
    return end;
}

// Where the last part of the path begins.
std::size_t fileNameStart(const std::string& path) {
    const std::size_t root = rootLength(path);
    std::size_t start = path.size();
    while (start > root && !isSeparator(path[start - 1])) --start;
    return start;
}

// A fully qualified path: "C:\..." or "\\server\share\...", not "\..." nor "C:...".
bool isAbsolute(const std::string& path) {
    if (startsWithDrive(path)) return path.size() > 2 && isSeparator(path[2]);
    return path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]);
}

// Closes a file handle when it goes out of scope.
struct FileHandle {
    explicit FileHandle(HANDLE h) : handle(h) {}
    ~FileHandle() { close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool valid() const { return handle != INVALID_HANDLE_VALUE; }
    // Having nothing to close counts as success. The handle is reset afterwards, so the destructor
    // may follow an explicit close without closing twice.
    bool close() {
        const bool closed = !valid() || CloseHandle(handle) != 0;
        handle = INVALID_HANDLE_VALUE;
        return closed;
    }
    HANDLE handle;
};

// A fresh file beside target, opened for writing only by us.
HANDLE createTemporaryBeside(const std::string& target, std::wstring& temporaryPath) {
    std::random_device randomness;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = wide(temporaryFileName(target, randomness()));
        // CREATE_NEW refuses a name that exists, so no other file is overwritten, and the share
        // mode 0 keeps other programs out until the handle is closed.
        const HANDLE file = CreateFileW(temporaryPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        // Only a taken name leads to another attempt; another error returns at once, with
        // GetLastError still telling the reason.
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

bool writeAll(HANDLE file, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        // WriteFile counts in 32 bits, so the data goes out in pieces of at most 1 MiB: 2.5 MiB
        // takes pieces of 1, 1 and 0.5.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1 << 20));
        DWORD done = 0;
        // A success that wrote nothing is treated as a failure, or the loop could run forever.
        if (!WriteFile(file, bytes.data() + written, chunk, &done, nullptr) || done == 0) return false;
        written += done;
    }
    return true;
}

// A missing folder on the way counts like a missing file.
bool isMissing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// The size comes in two halves: high 1 and low 0 mean 4294967296 bytes.
std::uint64_t sizeOf(const WIN32_FILE_ATTRIBUTE_DATA& data) {
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// An editor or a virus scanner that holds the file open denies its
// replacement for a moment; the move is tried again for about a second.
bool moveOver(const std::wstring& from, const std::wstring& to) {
    for (int attempt = 0;; ++attempt) {
        // The write-through flag makes the call return only after the move has reached the disk.
        // Copying between volumes is not allowed for, and not needed, since the temporary file
        // lies beside the target.
        if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
        const DWORD error = GetLastError();
        const bool held = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
                          error == ERROR_LOCK_VIOLATION;
        // Attempts 0 to 20 make 21 tries with 20 pauses of 50 ms between them, one second in all.
        // The calling thread is blocked meanwhile. Errors other than these three would not pass by
        // waiting.
        if (!held || attempt == 20) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace

SettingsFileContents readSettingsFile(const std::string& path, std::size_t largestSize) {
    const std::wstring file = wide(path);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // The attributes are looked at before opening, so a folder or an oversized file is turned away
    // without a handle.
    if (!GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data)) {
        return {isMissing(GetLastError()) ? SettingsFileState::Missing : SettingsFileState::Unreadable, {}};
    }
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return {SettingsFileState::NotRegular, {}};
    if (sizeOf(data) > largestSize) return {SettingsFileState::TooLarge, {}};

    // All three share flags are given so that reading neither fails because another program has
    // the file open for writing nor stops others from replacing it.
    FileHandle in(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // The file can vanish between the look and the open, so missing is told apart here again.
    if (!in.valid()) return {isMissing(GetLastError()) ? SettingsFileState::Missing : SettingsFileState::Unreadable, {}};
    // A device or a pipe by the file's name ("NUL", "\\.\pipe\...") is no settings file.
    if (GetFileType(in.handle) != FILE_TYPE_DISK) return {SettingsFileState::NotRegular, {}};

    SettingsFileContents contents{SettingsFileState::Read, {}};
    // The whole limit plus one byte is reserved at once, so the buffer needs no growing, at the
    // price of that much memory even for a small file.
    contents.bytes.resize(largestSize + 1);
    std::size_t filled = 0;
    // One byte more than the limit shows a file that grew since the look above.
    while (filled <= largestSize) {
        DWORD done = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(contents.bytes.size() - filled, 1 << 20));
        if (!ReadFile(in.handle, contents.bytes.data() + filled, chunk, &done, nullptr)) {
            return {SettingsFileState::Unreadable, {}};
        }
        // A successful read of zero bytes is the end of the file.
        if (done == 0) break;
        filled += done;
    }
    if (filled > largestSize) return {SettingsFileState::TooLarge, {}};
    contents.bytes.resize(filled);
    return contents;
}

std::optional<std::string> settingsFileSaveTarget(const std::string& path) {
    const std::wstring file = wide(path);
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (isMissing(GetLastError())) return path;
        return std::nullopt;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::nullopt;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return path;

    // A link: the file it leads to is replaced, so that the link stays. One
    // that leads nowhere is left alone, since the system cannot say where.
    FileHandle linked(CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!linked.valid() || GetFileType(linked.handle) != FILE_TYPE_DISK) return std::nullopt;
    std::wstring finalPath(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(linked.handle, finalPath.data(),
                                                       static_cast<DWORD>(finalPath.size()), FILE_NAME_NORMALIZED);
        if (length == 0) return std::nullopt;
        if (length < finalPath.size()) {
            finalPath.resize(length);
            return utf8FromWide(finalPath);
        }
        finalPath.resize(length + 1);
    }
}

// The target should come from settingsFileSaveTarget, because moving onto a link would replace the
// link. The old file stays as it is until the move, so a failed write costs nothing but the
// temporary file.
bool replaceFileWhole(const std::string& target, const std::string& bytes, std::size_t largestSize) {
    const std::wstring file = wide(target);
    WIN32_FILE_ATTRIBUTE_DATA existing{};
    if (GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &existing)) {
        // A folder, a read-only file or one above the limit is never replaced, nor waited for.
        if ((existing.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) return false;
        if (sizeOf(existing) > largestSize) return false;
    } else if (!isMissing(GetLastError())) {
        return false;
    }

    std::wstring temporaryPath;
    FileHandle out(createTemporaryBeside(target, temporaryPath));
    if (!out.valid()) return false;
    // Flushed before the move, so that the final name does not come to stand for data still in the
    // cache.
    bool written = writeAll(out.handle, bytes) && FlushFileBuffers(out.handle);
    // The handle shares nothing, so the move would be refused while it is open. close stands first
    // to run after a failed write as well.
    written = out.close() && written;
    if (!written || !moveOver(temporaryPath, file)) {
        // Reached with the handle closed, without which the deletion would fail too.
        DeleteFileW(temporaryPath.c_str());
        return false;
    }
    return true;
}

void removeAbandonedTemporaryFiles(const std::string& target, std::chrono::seconds) {
    const std::string targetName = fileNameOfPath(target);
    const std::string folder = folderOfPath(target);
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((wide(target) + L".tmp*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = utf8FromWide(found.cFileName);
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) continue;
        if (!isTemporaryFileName(targetName, name)) continue;
        // A save under way holds its file open sharing nothing: deleting it fails, and it stays.
        DeleteFileW(wide(joinedPath(folder, name)).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

std::string folderOfPath(const std::string& path) {
    const std::size_t root = rootLength(path);
    std::size_t end = fileNameStart(path);
    // "C:\a\\b" lies in "C:\a", "C:\b" in the root "C:\".
    while (end > root && isSeparator(path[end - 1])) --end;
    return path.substr(0, end);
}

std::string fileNameOfPath(const std::string& path) { return path.substr(fileNameStart(path)); }

std::string joinedPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || isSeparator(folder.back()) || rootLength(folder) == folder.size()) return folder + name;
    return folder + '\\' + name;
}

std::string pathIn(const std::string& folder, const std::string& name) {
    // "C:\x", "\\server\share\x" and "D:x" stand for themselves; "\x" lies on the folder's drive.
    if (isAbsolute(name) || startsWithDrive(name)) return name;
    if (rootLength(name) == 1) return (startsWithDrive(folder) ? folder.substr(0, 2) : std::string()) + name;
    return joinedPath(folder, name);
}

std::string lexicallyNormalPath(const std::string& path) {
    const std::wstring given = wide(path);
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) return path;
        if (length < full.size()) {
            full.resize(length);
            return utf8FromWide(full);
        }
        full.resize(length + 1);
    }
}

PathKind pathKind(const std::string& path) {
    const std::wstring file = wide(path);
    DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
    // Opened, a link tells what it leads to and a device ("NUL", "COM1") what it is.
    FileHandle opened(CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (opened.valid()) {
        if (GetFileType(opened.handle) != FILE_TYPE_DISK) return PathKind::Other;
        BY_HANDLE_FILE_INFORMATION information{};
        if (GetFileInformationByHandle(opened.handle, &information)) attributes = information.dwFileAttributes;
    } else if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return PathKind::Missing;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return PathKind::Folder;
    return (attributes & FILE_ATTRIBUTE_DEVICE) != 0 ? PathKind::Other : PathKind::RegularFile;
}

bool pathEntryExists(const std::string& path) { return GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

void createFolders(const std::string& folder) {
    if (folder.empty() || pathKind(folder) == PathKind::Folder) return;
    const std::string above = folderOfPath(folder);
    if (above != folder) createFolders(above);
    CreateDirectoryW(wide(folder).c_str(), nullptr);
}

bool canCreateFilesIn(const std::string& folder) {
    // Windows' own answer (the folder's attributes, _access) says yes even for
    // C:\Windows: only creating a file tells.
    const std::wstring base = wide(folder) + L"\\.nachtwerk-write-test-";
    std::random_device randomness;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A number from 0 to 999999 keeps two probes running at once from meeting on the same
        // name, apart from rare cases the loop retries.
        const std::wstring probe = base + std::to_wstring(randomness() % 1000000);
        const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            // Closing also deletes the probe, because of FILE_FLAG_DELETE_ON_CLOSE.
            CloseHandle(file);
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    return false;
}

std::string userSettingsFolder() {
    std::wstring appData;
    if (const wchar_t* fromEnvironment = _wgetenv(L"APPDATA"); fromEnvironment != nullptr && *fromEnvironment) {
        appData = fromEnvironment;
    } else {
        wchar_t known[MAX_PATH] = {};
        if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, known))) appData = known;
    }
    return joinedPath(utf8FromWide(appData), "Nachtwerk");
}

}  // namespace nachtwerk
