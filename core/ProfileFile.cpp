#include "ProfileFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "Cp1252.h"
#include "Errors.h"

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

bool writeAll(int descriptor, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (result < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<std::size_t>(result);
    }
    return true;
}

// A fresh file beside target; created with 0666 so that the umask applies as for any new file.
int createTemporaryBeside(const std::string& target, std::string& temporaryPath) {
    std::random_device randomness;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = target + ".tmp" + std::to_string(randomness() % 1000000);
        const int descriptor = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
    return -1;
}

void syncFolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

}  // namespace

ProfileFile ProfileFile::load(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return ProfileFile{};
    std::ifstream in(path, std::ios::binary);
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
    // A settings file that is a link to elsewhere stays a link: the file it names is replaced.
    std::string target = path;
    std::error_code error;
    if (std::filesystem::is_symlink(path, error)) {
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
        if (!error) target = resolved.string();
    }

    std::string temporaryPath;
    const int descriptor = createTemporaryBeside(target, temporaryPath);
    if (descriptor < 0) throw cannotWrite(path);

    struct stat existing {};
    const bool hadFile = ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    bool written = writeAll(descriptor, bytes());
    if (written && hadFile) written = ::fchmod(descriptor, existing.st_mode & 07777) == 0;
    if (written) written = ::fsync(descriptor) == 0;
    written = ::close(descriptor) == 0 && written;
    if (!written || ::rename(temporaryPath.c_str(), target.c_str()) != 0) {
        ::unlink(temporaryPath.c_str());
        throw cannotWrite(path);
    }
    syncFolderOf(target);
}

}  // namespace nachtwerk
