#include "SystemLibrary.h"

#include <string>

namespace nachtwerk {

FARPROC systemLibraryFunction(const wchar_t* library, const char* function) {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const std::wstring path = std::wstring(folder, length) + L"\\" + library;
    // Loaded once for the program's life: the function stays valid. The
    // libraries it loads in turn are looked for in the system folder too, not
    // first in the program's folder; Windows 7 without its 2011 loader update
    // knows no such search and is given the full path alone.
    HMODULE module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module == nullptr && GetLastError() == ERROR_INVALID_PARAMETER) module = LoadLibraryW(path.c_str());
    return module == nullptr ? nullptr : GetProcAddress(module, function);
}

}  // namespace nachtwerk
