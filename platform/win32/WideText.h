#pragma once

#include <string>

namespace nachtwerk {

// The core's UTF-8 texts to the wide texts of the Win32 calls and back, so
// that a path with any characters reaches the system unchanged.
std::wstring wideFromUtf8(const std::string& utf8);
std::string utf8FromWide(const std::wstring& wide);

}  // namespace nachtwerk
