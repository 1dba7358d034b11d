#include "FileSystem.h"

#include <windows.h>
#include <shlobj.h>

#include <chrono>
#include <random>
#include <thread>

namespace nachtwerk {

namespace {

std::wstring wide(const std::string& utf8) { return pathFromUtf8(utf8).wstring(); }

// Closes a file handle when it goes out of scope.
struct FileHandle {
    explicit FileHandle(HANDLE h) : handle(h) {}
    ~FileHandle() { close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool valid() const { return handle != INVALID_HANDLE_VALUE; }
    bool close() {
        const bool closed = !valid() || CloseHandle(handle) != 0;
        handle = INVALID_HANDLE_VALUE;
        return closed;
    }
    HANDLE handle;
};

// A fresh file beside target, opened for writing only by us.
HANDLE createTemporaryBeside(const std::wstring& target, std::wstring& temporaryPath) {
    std::random_device randomness;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = target + L".tmp" + std::to_wstring(randomness() % 1000000);
        const HANDLE file = CreateFileW(temporaryPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

bool writeAll(HANDLE file, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1 << 20));
        DWORD done = 0;
        if (!WriteFile(file, bytes.data() + written, chunk, &done, nullptr) || done == 0) return false;
        written += done;
    }
    return true;
}

bool isFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// An editor or a virus scanner that holds the file open denies its
// replacement for a moment; the move is tried again for about a second.
bool moveOver(const std::wstring& from, const std::wstring& to) {
    for (int attempt = 0;; ++attempt) {
        if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
        const DWORD error = GetLastError();
        const bool held = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
                          error == ERROR_LOCK_VIOLATION;
        if (!held || attempt == 20) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace

bool replaceFileWhole(const std::string& path, const std::string& bytes) {
    const std::wstring target = wide(path);
    // A folder in the file's place is never replaced, nor waited for.
    if (isFolder(target)) return false;

    std::wstring temporaryPath;
    FileHandle file(createTemporaryBeside(target, temporaryPath));
    if (!file.valid()) return false;
    bool written = writeAll(file.handle, bytes) && FlushFileBuffers(file.handle);
    written = file.close() && written;
    if (!written || !moveOver(temporaryPath, target)) {
        DeleteFileW(temporaryPath.c_str());
        return false;
    }
    return true;
}

bool canCreateFilesIn(const std::string& folder) {
    // Windows' own answer (the folder's attributes, _access) says yes even for
    // C:\Windows: only creating a file tells.
    const std::wstring base = wide(folder) + L"\\.nachtwerk-write-test-";
    std::random_device randomness;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring probe = base + std::to_wstring(randomness() % 1000000);
        const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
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
    return utf8FromPath(std::filesystem::path(appData) / L"Nachtwerk");
}

}  // namespace nachtwerk
