#include "ProfileFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Cp1252.h"
#include "Errors.h"
#include "FileSystem.h"

namespace nachtwerk {

namespace {

const char* const lineEnd = "\r\n";
const std::string byteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string trimmed(const std::string& text, std::size_t from, std::size_t to) {
    while (from < to && isBlank(text[from])) ++from;
    while (to > from && isBlank(text[to - 1])) --to;
    return text.substr(from, to - from);
}

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (cp1252ToLower(static_cast<unsigned char>(a[i])) != cp1252ToLower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string withoutLineBreaks(std::string value) {
    for (char& c : value) {
        if (c == '\r' || c == '\n') c = '?';
    }
    return value;
}

}  // namespace

ProfileFile ProfileFile::load(const std::string& path) {
    std::error_code error;
    const std::filesystem::path file = pathFromUtf8(path);
    if (!std::filesystem::is_regular_file(file, error)) return ProfileFile{};
    std::ifstream in(file, std::ios::binary);
    std::string bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        ProfileFile unreadable;
        unreadable.unreadable_ = true;
        return unreadable;
    }
    return fromBytes(bytes);
}

ProfileFile ProfileFile::fromBytes(const std::string& bytes) {
    ProfileFile file;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t newline = bytes.find('\n', start);
        if (newline == std::string::npos) {
            file.lines_.push_back({bytes.substr(start), ""});
            break;
        }
        const bool crlf = newline > start && bytes[newline - 1] == '\r';
        const std::size_t textEnd = crlf ? newline - 1 : newline;
        file.lines_.push_back({bytes.substr(start, textEnd - start), crlf ? "\r\n" : "\n"});
        start = newline + 1;
    }
    return file;
}

ProfileFile::Parsed ProfileFile::parse(const std::string& line) {
    // An editor's byte order mark before the first line is no part of it.
    const std::size_t begin = line.compare(0, byteOrderMark.size(), byteOrderMark) == 0 ? byteOrderMark.size() : 0;
    const std::string text = trimmed(line, begin, line.size());
    Parsed parsed;
    if (text.empty() || text[0] == ';') return parsed;
    if (text[0] == '[') {
        const std::size_t close = text.find(']');
        parsed.kind = Kind::Section;
        parsed.name = trimmed(text, 1, close == std::string::npos ? text.size() : close);
        return parsed;
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) return parsed;
    parsed.name = trimmed(text, 0, equals);
    if (parsed.name.empty()) return parsed;
    parsed.kind = Kind::Key;
    parsed.value = trimmed(text, equals + 1, text.size());
    return parsed;
}

std::size_t ProfileFile::findSection(const std::string& cp1252Name) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Parsed parsed = parse(lines_[i].text);
        if (parsed.kind == Kind::Section && sameName(parsed.name, cp1252Name)) return i;
    }
    return lines_.size();
}

std::size_t ProfileFile::findKey(std::size_t sectionLine, const std::string& cp1252Name) const {
    for (std::size_t i = sectionLine + 1; i < lines_.size(); ++i) {
        const Parsed parsed = parse(lines_[i].text);
        if (parsed.kind == Kind::Section) break;
        if (parsed.kind == Kind::Key && sameName(parsed.name, cp1252Name)) return i;
    }
    return lines_.size();
}

std::string ProfileFile::read(const std::string& section, const std::string& key, const std::string& fallback) const {
    const std::size_t sectionLine = findSection(cp1252FromUtf8(section));
    if (sectionLine == lines_.size()) return fallback;
    const std::size_t keyLine = findKey(sectionLine, cp1252FromUtf8(key));
    if (keyLine == lines_.size()) return fallback;
    std::string value = parse(lines_[keyLine].text).value;
    // The profile functions hand values on as C texts: a NUL ends them.
    value = value.substr(0, value.find('\0'));
    if (value.size() > maxValueLength) value.resize(maxValueLength);
    return utf8FromCp1252(value);
}

void ProfileFile::write(const std::string& section, const std::string& key, const std::string& value) {
    const std::string cpSection = cp1252FromUtf8(section);
    const std::string cpKey = cp1252FromUtf8(key);
    const std::string cpValue = withoutLineBreaks(cp1252FromUtf8(value));

    const std::size_t sectionLine = findSection(cpSection);
    if (sectionLine == lines_.size()) {
        insertLine(lines_.size(), "[" + cpSection + "]");
        insertLine(lines_.size(), cpKey + "=" + cpValue);
        return;
    }
    const std::size_t keyLine = findKey(sectionLine, cpKey);
    if (keyLine != lines_.size()) {
        // Keep the user's spelling of the key and the spacing around "=".
        Line& line = lines_[keyLine];
        std::size_t valueStart = line.text.find('=') + 1;
        while (valueStart < line.text.size() && (line.text[valueStart] == ' ' || line.text[valueStart] == '\t')) {
            ++valueStart;
        }
        line.text = line.text.substr(0, valueStart) + cpValue;
        line.ending = lineEnd;
        return;
    }
    std::size_t insertAt = sectionLine + 1;
    for (std::size_t i = sectionLine + 1; i < lines_.size(); ++i) {
        const Kind kind = parse(lines_[i].text).kind;
        if (kind == Kind::Section) break;
        if (kind == Kind::Key) insertAt = i + 1;
    }
    insertLine(insertAt, cpKey + "=" + cpValue);
}

void ProfileFile::insertLine(std::size_t at, std::string text) {
    if (at > 0 && lines_[at - 1].ending.empty()) lines_[at - 1].ending = lineEnd;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), lineEnd});
}

std::string ProfileFile::bytes() const {
    std::string out;
    for (const Line& line : lines_) {
        out += line.text;
        out += line.ending;
    }
    return out;
}

void ProfileFile::save(const std::string& path) const {
    // A file that is there but could not be read is not replaced: its lines would be lost.
    if (unreadable_) throw cannotWrite(path);
    if (!replaceFileWhole(path, bytes())) throw cannotWrite(path);
}

}  // namespace nachtwerk
