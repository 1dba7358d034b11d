// Feeds arbitrary bytes to the settings reader, first on its own and then
// through the program's real start-up load. Aborts when a rule breaks.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FakeServices.h"
#include "Nachtwerk.h"
#include "ProfileFile.h"

namespace {

using nachtwerk::ProfileFile;

void require(bool condition) {
    if (!condition) std::abort();
}

// The reader: lossless, bounded, and a written key reads back.
void checkProfileFile(const std::string& bytes) {
    ProfileFile file = ProfileFile::fromBytes(bytes);
    require(file.bytes() == bytes);

    const char* const keys[][2] = {{"Modus", "Ausschalt-Modus"}, {"Zeit", "Modus"},       {"Zeit", "Stunde"},
                                   {"Zeit", "Minute"},           {"Zeit", "Countdown"},   {"Zeit", "Counter"},
                                   {"Optionen", "Sound"},        {"Optionen", "Programm"}};
    for (const auto& key : keys) {
        const std::string value = file.read(key[0], key[1], "\x01");
        // 2047 characters of at most four bytes each in UTF-8.
        require(value.size() <= 4 * ProfileFile::maxValueLength);
    }

    for (const auto& key : keys) file.write(key[0], key[1], std::string("v=") + key[1]);
    const ProfileFile reread = ProfileFile::fromBytes(file.bytes());
    for (const auto& key : keys) require(reread.read(key[0], key[1], "") == std::string("v=") + key[1]);
}

struct Folder {
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "nachtwerk-fuzz-XXXXXX").string();
        require(::mkdtemp(pattern.data()) != nullptr);
        path = pattern;
        ::setenv("XDG_CONFIG_HOME", (path / "config").c_str(), 1);
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

// The program's start-up load of the same bytes: an error box at most, never a crash.
void checkStartUpLoad(const std::string& bytes) {
    static Folder folder;
    {
        std::ofstream out(folder.path / "Nachtwerk.ini", std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    nachtwerk::FakeServices fakes{nachtwerk::VirtualTime(2025, 6, 10, 20, 30)};
    fakes.programLocation.path = (folder.path / "Nachtwerk").string();
    nachtwerk::Nachtwerk program(fakes.services());
    program.start();
    require(fakes.messageBoxes.boxes.size() <= 1);
    const nachtwerk::TMainForm& form = program.MainForm;
    require(form.Waveplayer.fileName.size() <= 4 * ProfileFile::maxValueLength);
    const int countdown = std::stoi(form.spCountdown.text());
    require(countdown >= 1 && countdown <= 1439);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    checkProfileFile(bytes);
    checkStartUpLoad(bytes);
    return 0;
}
