#include "Win32ProgramLocation.h"

#include <windows.h>

#include <vector>

#include "WideText.h"

namespace nachtwerk {

std::string Win32ProgramLocation::executablePath() const {
    // Grows the buffer until the whole path fits, for paths beyond MAX_PATH.
    std::vector<wchar_t> path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) return utf8FromWide(std::wstring(path.data(), length));
        path.resize(path.size() * 2);
    }
}

}  // namespace nachtwerk
