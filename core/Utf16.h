#pragma once

#include <string>

namespace nachtwerk {

// UTF-16 in little-endian byte order, the Unicode form of the Windows profile
// files (the file begins with the bytes FF FE). Both ways are lossless for
// every UTF-16 text: a lone surrogate travels as its three UTF-8 bytes.

// The bytes after the byte order mark; a last odd byte is given back in oddByte.
std::string utf8FromUtf16Le(const std::string& bytes, std::string& oddByte);

// A byte that is no UTF-8 becomes "?".
std::string utf16LeFromUtf8(const std::string& utf8);

}  // namespace nachtwerk
