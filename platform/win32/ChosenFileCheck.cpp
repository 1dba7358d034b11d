/*
 * Resolves a chosen name to a path, asks the system for its attributes and, if wanted, tries to
 * open it; the first step that fails decides the fault returned.
 */
#include "ChosenFileCheck.h"

#include <windows.h>

#include <vector>

#include "WideText.h"

namespace nachtwerk {

namespace {

// The full path of a bare name, or nothing where the system finds none.
std::wstring searched(const std::wstring& name) {
    // Without a buffer the call returns the size needed, which the second call is then given.
    const DWORD length = SearchPathW(nullptr, name.c_str(), nullptr, 0, nullptr, nullptr);
    if (length == 0) return {};
    std::vector<wchar_t> found(length + 1);
    if (SearchPathW(nullptr, name.c_str(), nullptr, length + 1, found.data(), nullptr) == 0) return {};
    return found.data();
}

}  // namespace

FileCheck checkWindowsFile(const std::string& path, bool readable) {
    if (path.empty()) return {FileFault::NotChosen};
    std::wstring file = wideFromUtf8(path);
    // A slash, backslash or colon makes it a path, taken as it stands: "alarm.wav" is searched
    // for, "sounds\alarm.wav" is not.
    if (file.find_first_of(L"\\/:") == std::wstring::npos) {
        file = searched(file);
        if (file.empty()) return {FileFault::Missing};
    }
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return {FileFault::Missing};
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return {FileFault::Folder};
    if (attributes & FILE_ATTRIBUTE_DEVICE) return {FileFault::NotRegularFile};
    if (!readable) return {};
    // The attributes do not tell whether this user may read the file, so it is opened for a
    // moment. Sharing all access lets this succeed beside a program that is writing the file, if
    // that one shares reading.
    const HANDLE opened = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return {FileFault::NotReadable};
    CloseHandle(opened);
    return {};
}

}  // namespace nachtwerk
