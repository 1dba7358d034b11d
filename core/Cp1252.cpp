/*
 * Converts text between UTF-8 and code page 1252 and folds case by way of the code page's bytes.
 * Bytes 80 to 9F go through one table, searched backwards for the way from character to byte;
 * outside it, byte and character number are equal.
 */
#include "Cp1252.h"

#include "Utf8.h"

namespace nachtwerk {

namespace {

// The characters of the bytes 80 to 9F.
constexpr char32_t upperControlRange[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// The character's byte, or false when the code page has none.
bool cp1252Byte(char32_t character, char& byte) {
    // Characters 80 to 9F must go on to the table: U+0081 is found there, while U+0080 has no
    // byte.
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
        byte = static_cast<char>(character);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (upperControlRange[i] == character) {
            byte = static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

void appendCp1252AsUtf8(std::string& out, unsigned char byte) {
    if (byte < 0x80) {
        out += static_cast<char>(byte);
    } else if (byte < 0xA0) {
        appendUtf8(out, upperControlRange[byte - 0x80]);
    } else {
        appendUtf8(out, byte);
    }
}

}  // namespace

std::string utf8FromCp1252(const std::string& cp1252) {
    std::string out;
    out.reserve(cp1252.size());
    for (const char c : cp1252) appendCp1252AsUtf8(out, static_cast<unsigned char>(c));
    return out;
}

std::string cp1252FromUtf8(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t index = 0;
    // ASCII is copied directly; for the rest the loop relies on decodeUtf8 to move index on, even
    // past bytes it rejects.
    while (index < utf8.size()) {
        if (static_cast<unsigned char>(utf8[index]) < 0x80) {
            out += utf8[index++];
            continue;
        }
        char32_t character = 0;
        char byte = '?';
        // Reset here because a failed lookup may follow a successful decoding; one "?" stands for
        // the whole character.
        if (!decodeUtf8(utf8, index, character) || !cp1252Byte(character, byte)) byte = '?';
        out += byte;
    }
    return out;
}

bool cp1252CanHold(const std::string& utf8) {
    std::size_t index = 0;
    while (index < utf8.size()) {
        if (static_cast<unsigned char>(utf8[index]) < 0x80) {
            ++index;
            continue;
        }
        char32_t character = 0;
        char byte = 0;
        if (!decodeUtf8(utf8, index, character) || !cp1252Byte(character, byte)) return false;
    }
    return true;
}

std::string caseFolded(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t index = 0;
    while (index < utf8.size()) {
        const std::size_t from = index;
        char32_t character = 0;
        char byte = 0;
        // "Ä" is C3 84 in UTF-8, becomes byte C4, folds to E4 and is written back as C3 A4.
        if (decodeUtf8(utf8, index, character, true) && cp1252Byte(character, byte)) {
            appendCp1252AsUtf8(out, cp1252ToLower(static_cast<unsigned char>(byte)));
        } else {
            // Copies the source bytes unchanged, so invalid UTF-8 and characters outside the code
            // page still compare by their exact bytes.
            out.append(utf8, from, index - from);
        }
    }
    return out;
}

unsigned char cp1252ToLower(unsigned char byte) {
    // Adding 20 hex to D7, the multiplication sign, would give F7, the division sign, hence its
    // exception below.
    if (byte >= 'A' && byte <= 'Z') return static_cast<unsigned char>(byte + 0x20);
    // À..Þ except the multiplication sign
    if (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7) return static_cast<unsigned char>(byte + 0x20);
    // These capitals lie outside the 20 hex pattern: three are 10 hex below their small letter,
    // and 9F goes to FF.
    switch (byte) {
        case 0x8A: return 0x9A;  // Š
        case 0x8C: return 0x9C;  // Œ
        case 0x8E: return 0x9E;  // Ž
        case 0x9F: return 0xFF;  // Ÿ
        default: return byte;
    }
}

}  // namespace nachtwerk
