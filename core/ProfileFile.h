#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FileSystem.h"

namespace nachtwerk {

// A settings file with the rules of the Windows profile files: "[Section]"
// lines, "key=value" lines, names matched without regard to case. On disk in
// code page 1252, or, once a text needs a character the code page lacks, in
// the profile files' Unicode form (UTF-16LE after the bytes FF FE), which
// is also read. Texts in and out are UTF-8.
//
// One load reads the file once and one save writes it once; in between the
// file is not touched. Every line that no write replaces is kept byte for
// byte, whatever it holds, so a save never loses the user's own lines.
// Loads and saves take time in proportion to the file's size.
class ProfileFile {
public:
    static constexpr std::size_t maxValueLength = 2047;
    // A larger file is neither read nor replaced.
    static constexpr std::size_t largestFileSize = 1024 * 1024;

    // A file that is missing, or that cannot be read, counts as empty; one
    // that is there but was not read is then never replaced by save().
    static ProfileFile load(const std::string& path);
    static ProfileFile fromBytes(const std::string& bytes);

    // How load() found the file; Read for one made from bytes, Missing for a new one.
    SettingsFileState state() const { return state_; }

    // The key's value (at most 2047 characters), or fallback when the section
    // or the key is missing. A present empty key gives the empty text. With
    // duplicates the first section and the first key win.
    std::string read(const std::string& section, const std::string& key, const std::string& fallback) const;

    // Replaces the key's value in place, or adds the key at the end of its
    // section, or the section at the end of the file. A line break in the
    // value is written as "?", since it would start a line of its own.
    void write(const std::string& section, const std::string& key, const std::string& value);

    // Whether a value written is read back as itself: no line break, no
    // blank at either end, at most maxValueLength characters, UTF-8.
    static bool holdsValue(const std::string& value);

    // The file's bytes as a save writes them.
    std::string bytes() const;

    // Replaces the file in one step (see replaceFileWhole), through links,
    // and first removes the temporary files of saves killed long ago. On
    // failure nothing on disk changes and cannotWrite(path) is thrown: for a
    // file that was loaded but not read, one the user may not write, a path
    // that is no regular file, and a result above the size limit.
    void save(const std::string& path) const;

private:
    enum class Kind : unsigned char { Other, Section, Key };
    enum class Ending : unsigned char { None, LineFeed, CarriageReturnLineFeed };
    enum class Encoding { Cp1252, Utf16Le };
    // A line's place in text_, so that a file of a million short lines stays
    // small; the texts of a file far above the size limit fit, too. A run of
    // lines that are neither sections nor keys is one Line.
    struct Line {
        std::uint32_t begin = 0;  // its UTF-8 text, without its (last) line end
        std::uint32_t length = 0;
        std::uint32_t nameBegin = 0;  // the section's or key's name
        std::uint32_t nameLength = 0;
        Ending ending = Ending::CarriageReturnLineFeed;
        Kind kind = Kind::Other;
    };

    static ProfileFile fromText(std::string text);
    // Finds the line's kind and name in the text at begin.
    Line makeLine(std::size_t begin, std::size_t length, Ending ending) const;
    // Appends text to text_ and gives its line, for a line the program writes.
    Line addText(const std::string& text);
    std::string textOf(const Line& line) const { return text_.substr(line.begin, line.length); }
    bool hasName(const Line& line, const std::string& foldedName) const;
    // Index of the first line of the named section, or lines_.size().
    std::size_t findSection(const std::string& foldedName) const;
    // Index of the named key within the section whose header is at sectionLine, or lines_.size().
    std::size_t findKey(std::size_t sectionLine, const std::string& foldedName) const;
    void insertLine(std::size_t at, const std::string& text);

    std::string text_;  // the lines' texts; a rewritten line's new text is added at the end
    std::vector<Line> lines_;
    Encoding encoding_ = Encoding::Cp1252;
    std::string oddByte_;  // a UTF-16 file's last byte of an odd length, kept
    SettingsFileState state_ = SettingsFileState::Missing;
};

}  // namespace nachtwerk
