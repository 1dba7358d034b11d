#pragma once

#include <windows.h>

namespace nachtwerk {

// A function of one of the system's own libraries, looked up when first
// wanted, so that the library and what it loads in turn (the file dialog's
// printing support, the sound's codecs) stay out of memory until then. The
// library is loaded from the system folder only, never from the program's or
// the current one. Null where the system has no such library or function.
FARPROC systemLibraryFunction(const wchar_t* library, const char* function);

template <typename Function>
Function systemFunction(const wchar_t* library, const char* function) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(systemLibraryFunction(library, function)));
}

}  // namespace nachtwerk
