#pragma once

#include <string>

namespace nachtwerk {

// The settings file is kept in Windows code page 1252, one byte a character;
// the program's texts are UTF-8.

// Every byte has a character, so this never fails. The five bytes that the
// code page leaves unassigned (81, 8D, 8F, 90, 9D) become the control
// characters of the same number, as Windows decodes them.
std::string utf8FromCp1252(const std::string& cp1252);

// A character that the code page cannot hold, and a byte that is no valid
// UTF-8, is written as "?", as the Windows profile functions do.
std::string cp1252FromUtf8(const std::string& utf8);

// Whether every character of the text has a byte in the code page.
bool cp1252CanHold(const std::string& utf8);

// The text with the code page's capital letters in small ones, for matching
// names without regard to case; other characters stay as they are.
std::string caseFolded(const std::string& utf8);

// The byte in small letters: ASCII and the code page's own letters (Ä, Š, Œ, Ž, Ÿ, ...).
unsigned char cp1252ToLower(unsigned char byte);

}  // namespace nachtwerk
