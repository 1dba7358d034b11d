#pragma once

#include <cstddef>
#include <string>

namespace nachtwerk {

// The program's texts are UTF-8; these are the two steps every conversion
// to and from the settings file's encodings is made of.

void appendUtf8(std::string& out, char32_t character);

// Decodes one character at index and advances past it. A malformed sequence
// gives false and skips one byte. With surrogatesAllowed, the three-byte
// form of a lone UTF-16 surrogate (which a UTF-16 file may hold) is taken too.
bool decodeUtf8(const std::string& text, std::size_t& index, char32_t& character, bool surrogatesAllowed = false);

// The text with each byte that is no UTF-8 replaced by "?".
std::string validUtf8(const std::string& text);

}  // namespace nachtwerk
