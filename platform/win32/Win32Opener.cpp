#include "Win32Opener.h"

#include <shellapi.h>

#include "WideText.h"

namespace nachtwerk {

Win32ShellCalls systemShellCalls() {
    return Win32ShellCalls{[](HWND owner, const wchar_t* operation, const wchar_t* file, const wchar_t* parameters,
                              const wchar_t* folder, INT show) {
        return ShellExecuteW(owner, operation, file, parameters, folder, show);
    }};
}

Win32Opener::Win32Opener(Win32ShellCalls calls) : calls_(std::move(calls)) {}

void Win32Opener::startProgram(const std::string& path) { open(path); }

void Win32Opener::openAddress(const std::string& address) { open(address); }

void Win32Opener::open(const std::string& file) {
    // The result is not examined: nothing is reported back.
    calls_.shellExecute(nullptr, nullptr, wideFromUtf8(file).c_str(), L"", L"", SW_SHOWNORMAL);
}

}  // namespace nachtwerk
