/*
 * Fetches the text into a buffer the system allocates, copies and trims it, and converts it to
 * UTF-8.
 */
#include "SystemMessage.h"

#include <windows.h>

#include "WideText.h"

namespace nachtwerk {

std::string systemMessage(unsigned long errorCode) {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the function stores a pointer in buffer, hence the cast; placeholders
    // such as %1 stay as they are.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        errorCode, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer != nullptr ? buffer : L"", length);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.pop_back();
    return utf8FromWide(text);
}

}  // namespace nachtwerk
