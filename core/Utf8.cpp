/*
 * Encodes and decodes UTF-8 by hand, one code point per call. decodeUtf8 moves the caller's index
 * forward on success and on failure alike, so a loop over a text, as in validUtf8, ends whatever
 * bytes it holds.
 */
#include "Utf8.h"

namespace nachtwerk {

// Writes one to four bytes by the size of the value. Surrogates are not refused here, which the
// UTF-16 conversion relies on for lone ones.
void appendUtf8(std::string& out, char32_t character) {
    if (character < 0x80) {
        out += static_cast<char>(character);
    } else if (character < 0x800) {
        out += static_cast<char>(0xC0 | (character >> 6));
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        out += static_cast<char>(0xE0 | (character >> 12));
        out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (character >> 18));
        out += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    }
}

// index must be less than text.size(), since the lead byte is read unchecked. On failure character
// keeps its old value.
bool decodeUtf8(const std::string& text, std::size_t& index, char32_t& character, bool surrogatesAllowed) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(index);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        character = lead;
        ++index;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        // smallest is the least value that needs this length; it exposes overlong forms such as C0
        // 80, which would decode to 0.
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        ++index;
        return false;
    }
    if (index + length > text.size()) {
        ++index;
        return false;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(index + i);
        if ((next & 0xC0) != 0x80) {
            // Skipping just the lead byte gives the next one its own chance: in C3 41 the C3 fails
            // and the 41 is then read as "A".
            ++index;
            return false;
        }
        // E2 82 AC grows from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    if (value < smallest || value > 0x10FFFF || (surrogate && !surrogatesAllowed)) {
        ++index;
        return false;
    }
    index += length;
    character = value;
    return true;
}

std::string validUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t index = 0;
    while (index < text.size()) {
        const std::size_t from = index;
        char32_t character = 0;
        if (decodeUtf8(text, index, character)) {
            out.append(text, from, index - from);
        } else {
            out += '?';
        }
    }
    return out;
}

}  // namespace nachtwerk
