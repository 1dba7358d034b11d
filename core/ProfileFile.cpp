#include "ProfileFile.h"

#include <algorithm>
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

// The line from begin to end of text, with the places of the result in text.
Parsed parse(const std::string& text, std::size_t lineBegin, std::size_t lineEnd) {
    Parsed parsed;
    if (lineBegin == lineEnd) return parsed;
    const bool marked = text[lineBegin] == utf8ByteOrderMarkAsCp1252[0] &&
                        lineEnd - lineBegin >= utf8ByteOrderMarkAsCp1252.size() &&
                        text.compare(lineBegin, utf8ByteOrderMarkAsCp1252.size(), utf8ByteOrderMarkAsCp1252) == 0;
    const std::size_t afterMark = marked ? lineBegin + utf8ByteOrderMarkAsCp1252.size() : lineBegin;
    const std::size_t begin = skipBlanks(text, afterMark, lineEnd);
    const std::size_t end = dropBlanks(text, begin, lineEnd);
    if (begin == end || text[begin] == ';') return parsed;
    if (text[begin] == '[') {
        std::size_t nameEnd = begin + 1;
        while (nameEnd < end && text[nameEnd] != ']') ++nameEnd;
        parsed.section = true;
        parsed.nameBegin = skipBlanks(text, begin + 1, nameEnd);
        parsed.nameEnd = dropBlanks(text, parsed.nameBegin, nameEnd);
        return parsed;
    }
    std::size_t equals = begin;
    while (equals < end && text[equals] != '=') ++equals;
    if (equals == end) return parsed;
    parsed.nameBegin = begin;
    parsed.nameEnd = dropBlanks(text, begin, equals);
    if (parsed.nameBegin == parsed.nameEnd) return parsed;
    parsed.key = true;
    parsed.valueBegin = skipBlanks(text, equals + 1, end);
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

ProfileFile ProfileFile::fromText(std::string text) {
    ProfileFile file;
    file.text_ = std::move(text);
    const std::string& all = file.text_;
    std::size_t start = 0;
    while (start < all.size()) {
        const std::size_t newline = all.find('\n', start);
        Line line;
        if (newline == std::string::npos) {
            line = file.makeLine(start, all.size() - start, Ending::None);
            start = all.size();
        } else {
            const bool crlf = newline > start && all[newline - 1] == '\r';
            const std::size_t textEnd = crlf ? newline - 1 : newline;
            line = file.makeLine(start, textEnd - start, crlf ? Ending::CarriageReturnLineFeed : Ending::LineFeed);
            start = newline + 1;
        }
        // Lines that are neither sections nor keys are never written or
        // looked for one by one: a run of them is kept as one, line ends inside.
        if (line.kind == Kind::Other && !file.lines_.empty() && file.lines_.back().kind == Kind::Other) {
            Line& run = file.lines_.back();
            run.length = line.begin + line.length - run.begin;
            run.ending = line.ending;
        } else {
            file.lines_.push_back(line);
        }
    }
    return file;
}

ProfileFile::Line ProfileFile::makeLine(std::size_t begin, std::size_t length, Ending ending) const {
    Line line;
    line.begin = static_cast<std::uint32_t>(begin);
    line.length = static_cast<std::uint32_t>(length);
    line.ending = ending;
    const Parsed parsed = parse(text_, begin, begin + length);
    if (parsed.section || parsed.key) {
        line.kind = parsed.section ? Kind::Section : Kind::Key;
        line.nameBegin = static_cast<std::uint32_t>(parsed.nameBegin);
        line.nameLength = static_cast<std::uint32_t>(parsed.nameEnd - parsed.nameBegin);
    }
    return line;
}

ProfileFile::Line ProfileFile::addText(const std::string& text) {
    const std::size_t begin = text_.size();
    text_ += text;
    return makeLine(begin, text.size(), Ending::CarriageReturnLineFeed);
}

bool ProfileFile::hasName(const Line& line, const std::string& foldedName) const {
    // Small letters take as many bytes as their capitals, so only names of the same length can match.
    return line.nameLength == foldedName.size() &&
           caseFolded(text_.substr(line.nameBegin, line.nameLength)) == foldedName;
}

std::size_t ProfileFile::findSection(const std::string& foldedName) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Section && hasName(lines_[i], foldedName)) return i;
    }
    return lines_.size();
}

std::size_t ProfileFile::findKey(std::size_t sectionLine, const std::string& foldedName) const {
    for (std::size_t i = sectionLine + 1; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Section) break;
        if (lines_[i].kind == Kind::Key && hasName(lines_[i], foldedName)) return i;
    }
    return lines_.size();
}

std::string ProfileFile::read(const std::string& section, const std::string& key, const std::string& fallback) const {
    const std::size_t sectionLine = findSection(caseFolded(section));
    if (sectionLine == lines_.size()) return fallback;
    const std::size_t keyLine = findKey(sectionLine, caseFolded(key));
    if (keyLine == lines_.size()) return fallback;
    const Line& line = lines_[keyLine];
    const Parsed parsed = parse(text_, line.begin, line.begin + line.length);
    std::string value = text_.substr(parsed.valueBegin, parsed.valueEnd - parsed.valueBegin);
    // The profile functions hand values on as C texts: a NUL ends them.
    value.resize(std::min(value.size(), value.find('\0')));
    return firstCharacters(value, maxValueLength);
}

bool ProfileFile::holdsValue(const std::string& value) {
    ProfileFile file;
    file.write("a", "b", value);
    return fromBytes(file.bytes()).read("a", "b", value + "?") == value;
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
        const std::string text = textOf(lines_[keyLine]);
        std::size_t valueStart = text.find('=') + 1;
        while (valueStart < text.size() && (text[valueStart] == ' ' || text[valueStart] == '\t')) ++valueStart;
        lines_[keyLine] = addText(text.substr(0, valueStart) + cleanValue);
        return;
    }
    std::size_t insertAt = sectionLine + 1;
    for (std::size_t i = sectionLine + 1; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Section) break;
        if (lines_[i].kind == Kind::Key) insertAt = i + 1;
    }
    insertLine(insertAt, cleanKey + "=" + cleanValue);
}

void ProfileFile::insertLine(std::size_t at, const std::string& text) {
    if (at > 0 && lines_[at - 1].ending == Ending::None) lines_[at - 1].ending = Ending::CarriageReturnLineFeed;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), addText(text));
}

std::string ProfileFile::bytes() const {
    std::string text;
    text.reserve(text_.size() + 2 * lines_.size());
    for (const Line& line : lines_) {
        text.append(text_, line.begin, line.length);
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
