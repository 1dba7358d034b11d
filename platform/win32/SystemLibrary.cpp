#include "SystemLibrary.h"

#include <string>

namespace nachtwerk {

FARPROC systemLibraryFunction(const wchar_t* library, const char* function) {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const std::wstring path = std::wstring(folder, length) + L"\\" + library;
    // Loaded once for the program's life: the function stays valid.
    HMODULE module = LoadLibraryW(path.c_str());
    return module == nullptr ? nullptr : GetProcAddress(module, function);
}

}  // namespace nachtwerk
