#include "Win32Opener.h"

#include <shellapi.h>

#include "ChosenFileCheck.h"
#include "WideText.h"

namespace nachtwerk {

Win32ShellCalls systemShellCalls() {
    return Win32ShellCalls{[](HWND owner, const wchar_t* operation, const wchar_t* file, const wchar_t* parameters,
                              const wchar_t* folder, INT show) {
        return ShellExecuteW(owner, operation, file, parameters, folder, show);
    }};
}

Win32Opener::Win32Opener(Win32ShellCalls calls) : calls_(std::move(calls)) {}

FileCheck Win32Opener::checkProgram(const std::string& path) const { return checkWindowsFile(path, false); }

FileCheck Win32Opener::startProgram(const std::string& path) {
    const INT_PTR answer = open(path);
    if (answer > 32) return {};
    if (path.empty()) return {FileFault::NotChosen};
    if (answer == ERROR_FILE_NOT_FOUND || answer == ERROR_PATH_NOT_FOUND) return {FileFault::Missing};
    return {FileFault::NotStartable};
}

void Win32Opener::openAddress(const std::string& address) {
    // A link that no program takes is the shell's to tell.
    open(address);
}

INT_PTR Win32Opener::open(const std::string& file) {
    return reinterpret_cast<INT_PTR>(
        calls_.shellExecute(nullptr, nullptr, wideFromUtf8(file).c_str(), L"", L"", SW_SHOWNORMAL));
}

}  // namespace nachtwerk
