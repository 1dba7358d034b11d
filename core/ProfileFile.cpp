#include "ProfileFile.h"

#include <chrono>

#include "Cp1252.h"
#include "Errors.h"
#include "Utf16.h"
#include "Utf8.h"

namespace nachtwerk {

namespace {

const std::string utf16ByteOrderMark = "\xFF\xFE";
// An editor's UTF-8 byte order mark, as the code page reads its three bytes.
const std::string utf8ByteOrderMarkAsCp1252 = "\xC3\xAF\xC2\xBB\xC2\xBF";
// A save killed this long ago is over; a younger temporary file may be another copy's save under way.
constexpr std::chrono::minutes abandonedSaveAge{10};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::size_t skipBlanks(const std::string& text, std::size_t from, std::size_t to) {
    while (from < to && isBlank(text[from])) ++from;
    return from;
}

std::size_t dropBlanks(const std::string& text, std::size_t from, std::size_t to) {
    while (to > from && isBlank(text[to - 1])) --to;
    return to;
}

// Where a line's content lies: a section's name, or a key's name and value.
struct Parsed {
    bool section = false;
    bool key = false;
    std::size_t nameBegin = 0, nameEnd = 0;
    std::size_t valueBegin = 0, valueEnd = 0;
};

Parsed parse(const std::string& line) {
    const std::size_t afterMark =
        line.compare(0, utf8ByteOrderMarkAsCp1252.size(), utf8ByteOrderMarkAsCp1252) == 0 ? utf8ByteOrderMarkAsCp1252.size() : 0;
    const std::size_t begin = skipBlanks(line, afterMark, line.size());
    const std::size_t end = dropBlanks(line, begin, line.size());
    Parsed parsed;
    if (begin == end || line[begin] == ';') return parsed;
    if (line[begin] == '[') {
        const std::size_t close = line.find(']', begin);
        const std::size_t nameEnd = close == std::string::npos || close > end ? end : close;
        parsed.section = true;
        parsed.nameBegin = skipBlanks(line, begin + 1, nameEnd);
        parsed.nameEnd = dropBlanks(line, parsed.nameBegin, nameEnd);
        return parsed;
    }
    const std::size_t equals = line.find('=', begin);
    if (equals == std::string::npos || equals >= end) return parsed;
    parsed.nameBegin = begin;
    parsed.nameEnd = dropBlanks(line, begin, equals);
    if (parsed.nameBegin == parsed.nameEnd) return parsed;
    parsed.key = true;
    parsed.valueBegin = skipBlanks(line, equals + 1, end);
    parsed.valueEnd = end;
    return parsed;
}

std::string withoutLineBreaks(std::string value) {
    for (char& c : value) {
        if (c == '\r' || c == '\n') c = '?';
    }
    return value;
}

// The first count characters of a UTF-8 text.
std::string firstCharacters(const std::string& text, std::size_t count) {
    std::size_t index = 0;
    for (std::size_t character = 0; character < count && index < text.size(); ++character) {
        char32_t ignored = 0;
        decodeUtf8(text, index, ignored, true);
    }
    return text.substr(0, index);
}

}  // namespace

ProfileFile ProfileFile::load(const std::string& path) {
    const SettingsFileContents contents = readSettingsFile(path, largestFileSize);
    ProfileFile file = contents.state == SettingsFileState::Read ? fromBytes(contents.bytes) : ProfileFile{};
    file.state_ = contents.state;
    return file;
}

ProfileFile ProfileFile::fromBytes(const std::string& bytes) {
    ProfileFile file;
    if (bytes.compare(0, utf16ByteOrderMark.size(), utf16ByteOrderMark) == 0) {
        std::string oddByte;
        file = fromText(utf8FromUtf16Le(bytes.substr(utf16ByteOrderMark.size()), oddByte));
        file.encoding_ = Encoding::Utf16Le;
        file.oddByte_ = std::move(oddByte);
    } else {
        // Every byte of the code page has a character of its own, so this loses nothing.
        file = fromText(utf8FromCp1252(bytes));
    }
    file.state_ = SettingsFileState::Read;
    return file;
}

ProfileFile ProfileFile::fromText(const std::string& text) {
    ProfileFile file;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t newline = text.find('\n', start);
        if (newline == std::string::npos) {
            file.lines_.push_back(makeLine(text.substr(start), Ending::None));
            break;
        }
        const bool crlf = newline > start && text[newline - 1] == '\r';
        const std::size_t textEnd = crlf ? newline - 1 : newline;
        file.lines_.push_back(
            makeLine(text.substr(start, textEnd - start), crlf ? Ending::CarriageReturnLineFeed : Ending::LineFeed));
        start = newline + 1;
    }
    return file;
}

ProfileFile::Line ProfileFile::makeLine(std::string text, Ending ending) {
    Line line{std::move(text), ending, Kind::Other, {}};
    const Parsed parsed = parse(line.text);
    if (parsed.section || parsed.key) {
        line.kind = parsed.section ? Kind::Section : Kind::Key;
        line.foldedName = caseFolded(line.text.substr(parsed.nameBegin, parsed.nameEnd - parsed.nameBegin));
    }
    return line;
}

std::size_t ProfileFile::findSection(const std::string& foldedName) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Section && lines_[i].foldedName == foldedName) return i;
    }
    return lines_.size();
}

std::size_t ProfileFile::findKey(std::size_t sectionLine, const std::string& foldedName) const {
    for (std::size_t i = sectionLine + 1; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Section) break;
        if (lines_[i].kind == Kind::Key && lines_[i].foldedName == foldedName) return i;
    }
    return lines_.size();
}

std::string ProfileFile::read(const std::string& section, const std::string& key, const std::string& fallback) const {
    const std::size_t sectionLine = findSection(caseFolded(section));
    if (sectionLine == lines_.size()) return fallback;
    const std::size_t keyLine = findKey(sectionLine, caseFolded(key));
    if (keyLine == lines_.size()) return fallback;
    const std::string& text = lines_[keyLine].text;
    const Parsed parsed = parse(text);
    std::string value = text.substr(parsed.valueBegin, parsed.valueEnd - parsed.valueBegin);
    // The profile functions hand values on as C texts: a NUL ends them.
    value.resize(std::min(value.size(), value.find('\0')));
    return firstCharacters(value, maxValueLength);
}

void ProfileFile::write(const std::string& section, const std::string& key, const std::string& value) {
    const std::string cleanSection = validUtf8(section);
    const std::string cleanKey = validUtf8(key);
    const std::string cleanValue = withoutLineBreaks(validUtf8(value));

    const std::size_t sectionLine = findSection(caseFolded(cleanSection));
    if (sectionLine == lines_.size()) {
        insertLine(lines_.size(), "[" + cleanSection + "]");
        insertLine(lines_.size(), cleanKey + "=" + cleanValue);
        return;
    }
    const std::size_t keyLine = findKey(sectionLine, caseFolded(cleanKey));
    if (keyLine != lines_.size()) {
        // Keep the user's spelling of the key and the spacing around "=".
        Line& line = lines_[keyLine];
        std::size_t valueStart = line.text.find('=') + 1;
        while (valueStart < line.text.size() && (line.text[valueStart] == ' ' || line.text[valueStart] == '\t')) {
            ++valueStart;
        }
        line = makeLine(line.text.substr(0, valueStart) + cleanValue, Ending::CarriageReturnLineFeed);
        return;
    }
    std::size_t insertAt = sectionLine + 1;
    for (std::size_t i = sectionLine + 1; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Section) break;
        if (lines_[i].kind == Kind::Key) insertAt = i + 1;
    }
    insertLine(insertAt, cleanKey + "=" + cleanValue);
}

void ProfileFile::insertLine(std::size_t at, std::string text) {
    if (at > 0 && lines_[at - 1].ending == Ending::None) lines_[at - 1].ending = Ending::CarriageReturnLineFeed;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), makeLine(std::move(text), Ending::CarriageReturnLineFeed));
}

std::string ProfileFile::bytes() const {
    std::string text;
    for (const Line& line : lines_) {
        text += line.text;
        if (line.ending == Ending::CarriageReturnLineFeed) text += '\r';
        if (line.ending != Ending::None) text += '\n';
    }
    // A file stays in the code page while every character fits, as every file
    // of the program's earlier versions does; otherwise, and once so, Unicode.
    if (encoding_ == Encoding::Cp1252 && cp1252CanHold(text)) return cp1252FromUtf8(text);
    return utf16ByteOrderMark + utf16LeFromUtf8(text) + oddByte_;
}

void ProfileFile::save(const std::string& path) const {
    // A file that is there but was not read is not replaced: its lines would be lost.
    if (state_ != SettingsFileState::Missing && state_ != SettingsFileState::Read) throw cannotWrite(path);
    const std::optional<std::string> target = settingsFileSaveTarget(path);
    if (!target) throw cannotWrite(path);
    removeAbandonedTemporaryFiles(*target, abandonedSaveAge);
    // A larger file would not be read again.
    const std::string content = bytes();
    if (content.size() > largestFileSize || !replaceFileWhole(*target, content, largestFileSize)) {
        throw cannotWrite(path);
    }
}

}  // namespace nachtwerk
