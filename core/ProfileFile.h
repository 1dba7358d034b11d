#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace nachtwerk {

// A settings file with the rules of the Windows profile files: "[Section]"
// lines, "key=value" lines, names matched without regard to case, code page
// 1252 on disk. Texts in and out are UTF-8.
//
// One load reads the file once and one save writes it once; in between the
// file is not touched. Every line that no write replaces is kept byte for
// byte, whatever it holds, so a save never loses the user's own lines.
class ProfileFile {
public:
    static constexpr std::size_t maxValueLength = 2047;

    // A file that is missing or cannot be read counts as empty; one that is
    // there but cannot be read is then never replaced by save().
    static ProfileFile load(const std::string& path);
    static ProfileFile fromBytes(const std::string& bytes);

    // The key's value (at most 2047 characters), or fallback when the section
    // or the key is missing. A present empty key gives the empty text. With
    // duplicates the first section and the first key win.
    std::string read(const std::string& section, const std::string& key, const std::string& fallback) const;

    // Replaces the key's value in place, or adds the key at the end of its
    // section, or the section at the end of the file. A line break in the
    // value is written as "?", since it would start a line of its own.
    void write(const std::string& section, const std::string& key, const std::string& value);

    // The file's bytes as a save writes them.
    std::string bytes() const;

    // Replaces the file in one step: a temporary file in the same folder,
    // flushed to disk, then renamed over the old one. On failure, and for a
    // file that was loaded but could not be read, nothing on disk changes and
    // cannotWrite(path) is thrown.
    void save(const std::string& path) const;

private:
    struct Line {
        std::string text;    // without its line end, raw bytes
        std::string ending;  // "\r\n", "\n" or "" for a last line without one
    };
    enum class Kind { Other, Section, Key };
    struct Parsed {
        Kind kind = Kind::Other;
        std::string name;   // the section's or key's name, trimmed
        std::string value;  // the key's value, trimmed
    };

    static Parsed parse(const std::string& line);
    // Index of the first line of the named section, or lines_.size().
    std::size_t findSection(const std::string& cp1252Name) const;
    // Index of the named key within the section whose header is at sectionLine, or lines_.size().
    std::size_t findKey(std::size_t sectionLine, const std::string& cp1252Name) const;
    void insertLine(std::size_t at, std::string text);

    std::vector<Line> lines_;
    bool unreadable_ = false;
};

}  // namespace nachtwerk
