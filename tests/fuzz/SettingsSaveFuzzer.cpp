// Loads arbitrary bytes as the settings file, changes one value and saves it
// through the real file calls; aborts when a line the program does not own
// changes, the value does not read back, or a file above the size limit is
// read or replaced.
//
// Input: one byte choosing the key, one byte giving the value's length in
// characters, one byte per character of the value, then the file's bytes.
// The comparison of lines is the fuzzer's own, in the file's code units, so
// that it shares nothing with the code it checks.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Errors.h"
#include "ProfileFile.h"

namespace {

using nachtwerk::ProfileFile;
using Units = std::vector<std::uint32_t>;

void require(bool condition) {
    if (!condition) std::abort();
}

// A character of a value: its UTF-8 form, its code page byte (0 for none) and its UTF-16 units.
struct Character {
    const char* utf8;
    std::uint8_t cp1252;
    std::uint16_t units[2];
};
const Character alphabet[] = {
    {"a", 'a', {'a', 0}},           {"Z", 'Z', {'Z', 0}},           {"/", '/', {'/', 0}},
    {".", '.', {'.', 0}},           {"=", '=', {'=', 0}},           {";", ';', {';', 0}},
    {"[", '[', {'[', 0}},           {"]", ']', {']', 0}},           {" ", ' ', {' ', 0}},
    {"\\", '\\', {'\\', 0}},        {"\xC3\xA4", 0xE4, {0xE4, 0}},  {"\xE2\x82\xAC", 0x80, {0x20AC, 0}},
    {"\xD0\x96", 0, {0x416, 0}},    {"\xC5\x9B", 0, {0x15B, 0}},    {"\xF0\x9F\x94\x94", 0, {0xD83D, 0xDD14}},
};
constexpr std::size_t alphabetSize = sizeof alphabet / sizeof alphabet[0];

const char* const keys[][2] = {{"Modus", "Ausschalt-Modus"}, {"Zeit", "Modus"},  {"Zeit", "Stunde"},
                               {"Zeit", "Minute"},           {"Zeit", "Countdown"}, {"Optionen", "Sound"},
                               {"Optionen", "Programm"},     {"Eigenes", "Neu"}};

// The characters of the code page's bytes 80 to 9F, for a file that turned from the code page to UTF-16.
const std::uint16_t upperControlRange[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool isUnicode(const std::string& bytes) { return bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE'; }

// The file as code units: UTF-16 units after FF FE (without an odd last
// byte, which is no part of a line), else bytes, as characters when
// asCharacters (for comparing a code-page file with a UTF-16 one).
Units unitsOf(const std::string& bytes, bool asCharacters) {
    Units units;
    if (isUnicode(bytes)) {
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            units.push_back(static_cast<std::uint8_t>(bytes[i]) | static_cast<std::uint8_t>(bytes[i + 1]) << 8);
        }
        return units;
    }
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        units.push_back(asCharacters && byte >= 0x80 && byte < 0xA0 ? upperControlRange[byte - 0x80] : byte);
    }
    return units;
}

struct Line {
    Units text;
    int ending;  // 0 none, 1 "\n", 2 "\r\n"
    bool operator==(const Line& other) const { return text == other.text && ending == other.ending; }
};

std::vector<Line> linesOf(const Units& units) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < units.size()) {
        std::size_t end = start;
        while (end < units.size() && units[end] != '\n') ++end;
        if (end == units.size()) {
            lines.push_back({Units(units.begin() + static_cast<long>(start), units.end()), 0});
            break;
        }
        const bool crlf = end > start && units[end - 1] == '\r';
        lines.push_back({Units(units.begin() + static_cast<long>(start), units.begin() + static_cast<long>(end - crlf)), crlf ? 2 : 1});
        start = end + 1;
    }
    return lines;
}

bool endsWith(const Units& text, const Units& tail) {
    return text.size() >= tail.size() && std::equal(tail.begin(), tail.end(), text.end() - static_cast<long>(tail.size()));
}

Units unitsOfText(const std::string& ascii) { return Units(ascii.begin(), ascii.end()); }

// Every line of before comes back in after, but for the one key line the
// write replaced, or the one or two lines it added (and the line end that
// an unfinished last line then gets).
void requireOnlyTheKeysLinesChanged(const std::string& before, const std::string& after, const char* section,
                                    const Units& valueUnits) {
    const bool converted = isUnicode(after) && !isUnicode(before);
    const std::vector<Line> old = linesOf(unitsOf(before, converted));
    const std::vector<Line> now = linesOf(unitsOf(after, converted));
    std::size_t first = 0;
    while (first < old.size() && first < now.size() && old[first] == now[first]) ++first;
    std::size_t common = 0;
    while (common < old.size() - first && common < now.size() - first &&
           old[old.size() - 1 - common] == now[now.size() - 1 - common]) {
        ++common;
    }
    const std::size_t removed = old.size() - first - common;
    std::size_t added = now.size() - first - common;
    require(removed <= 1);
    std::size_t next = first;
    if (removed == 1) {
        require(added >= 1);
        const Units& was = old[first].text;
        const Units& is = now[first].text;
        if (old[first].ending == 0 && is == was) {
            // The unfinished last line, now ended (perhaps before added lines).
            require(now[first].ending == 2);
        } else {
            // The key's own line: the user's spelling up to "=" stays, the value follows.
            std::size_t equals = 0;
            while (equals < was.size() && was[equals] != '=') ++equals;
            require(equals < was.size() && is.size() > equals &&
                    std::equal(was.begin(), was.begin() + static_cast<long>(equals) + 1, is.begin()));
            require(endsWith(is, valueUnits) && now[first].ending == 2);
        }
        ++next, --added;
    }
    require(added <= 2);
    for (std::size_t i = next; i < next + added; ++i) {
        const Units& text = now[i].text;
        const bool header = text == unitsOfText(std::string("[") + section + "]");
        require(header || endsWith(text, valueUnits));
        require(now[i].ending == 2);
    }
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Folder {
    Folder() {
        // A folder in memory, where available: every save is flushed to disk.
        const std::filesystem::path base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "nachtwerk-fuzz-XXXXXX").string();
        require(::mkdtemp(pattern.data()) != nullptr);
        path = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const auto& key = keys[data[0] % (sizeof keys / sizeof keys[0])];
    const std::size_t length = std::min<std::size_t>(data[1] % 64, size - 2);
    std::string value;
    Units cp1252Units;
    Units utf16Units;
    bool codePage = true;
    for (std::size_t i = 0; i < length; ++i) {
        const Character& character = alphabet[data[2 + i] % alphabetSize];
        value += character.utf8;
        codePage = codePage && character.cp1252 != 0;
        cp1252Units.push_back(character.cp1252);
        for (const std::uint16_t unit : character.units) {
            if (unit != 0) utf16Units.push_back(unit);
        }
    }
    const std::string before(reinterpret_cast<const char*>(data) + 2 + length, size - 2 - length);

    static Folder folder;
    const std::string path = (folder.path / "Nachtwerk.ini").string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << before;
    }
    ProfileFile file = ProfileFile::load(path);
    const bool tooLarge = before.size() > ProfileFile::largestFileSize;
    require((file.state() == nachtwerk::SettingsFileState::TooLarge) == tooLarge);
    file.write(key[0], key[1], value);
    bool saved = true;
    try {
        file.save(path);
    } catch (const nachtwerk::NachtwerkError&) {
        saved = false;
    }
    const std::string after = fileBytes(path);
    require(std::distance(std::filesystem::directory_iterator(folder.path), {}) == 1);
    if (!saved) {
        // Refused: too large before, or it would be after.
        require(after == before);
        require(tooLarge || file.bytes().size() > ProfileFile::largestFileSize);
        return 0;
    }
    require(!tooLarge);
    // The file leaves the code page only for a character the code page lacks.
    require(isUnicode(after) == (isUnicode(before) || !codePage));
    requireOnlyTheKeysLinesChanged(before, after, key[0], isUnicode(after) ? utf16Units : cp1252Units);
    // The odd last byte of a broken UTF-16 file stays the file's last byte.
    if (isUnicode(before) && before.size() % 2 != 0) require(after.size() % 2 != 0 && after.back() == before.back());

    // The value reads back, blanks at its ends aside, unless an earlier
    // duplicate section of a different spelling hides it (the first wins).
    std::size_t begin = 0, end = value.size();
    while (begin < end && value[begin] == ' ') ++begin;
    while (end > begin && value[end - 1] == ' ') --end;
    require(ProfileFile::load(path).read(key[0], key[1], "\x01") == value.substr(begin, end - begin));
    return 0;
}
