/*
 * Converts between UTF-16 little-endian bytes and UTF-8, one character per step, and leaves the
 * UTF-8 side to appendUtf8 and decodeUtf8. Surrogate pairs are joined and split here; a surrogate
 * without its partner goes through as a single unit.
 */
#include "Utf16.h"

#include "Utf8.h"

namespace nachtwerk {

namespace {

// Needs at + 1 inside bytes. The casts to unsigned char keep bytes from 80 up from turning
// negative.
char32_t unitAt(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) | (static_cast<char32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8);
}

void appendUnit(std::string& out, char32_t unit) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
}

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string utf8FromUtf16Le(const std::string& bytes, std::string& oddByte) {
    std::string out;
    out.reserve(bytes.size());
    const std::size_t units = bytes.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t unit = unitAt(bytes, 2 * i);
        if (isHighSurrogate(unit) && i + 1 < units && isLowSurrogate(unitAt(bytes, 2 * i + 2))) {
            const char32_t low = unitAt(bytes, 2 * i + 2);
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200, which is 0x1F600.
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
            ++i;
        } else {
            appendUtf8(out, unit);
        }
    }
    oddByte = bytes.size() % 2 != 0 ? bytes.substr(bytes.size() - 1) : std::string();
    return out;
}

std::string utf16LeFromUtf8(const std::string& utf8) {
    std::string out;
    out.reserve(2 * utf8.size());
    std::size_t index = 0;
    while (index < utf8.size()) {
        char32_t character = 0;
        // A failed decode has still moved index on by one byte, so the loop comes to its end.
        if (!decodeUtf8(utf8, index, character, true)) character = '?';
        if (character >= 0x10000) {
            appendUnit(out, 0xD800 + ((character - 0x10000) >> 10));
            appendUnit(out, 0xDC00 + ((character - 0x10000) & 0x3FF));
        } else {
            appendUnit(out, character);
        }
    }
    return out;
}

}  // namespace nachtwerk
