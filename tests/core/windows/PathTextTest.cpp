/*
 * Compares the program's path functions with std::filesystem, once on text alone and once on real
 * files. The text tests feed UTF-8 literals to folderOfPath, fileNameOfPath, joinedPath, pathIn
 * and lexicallyNormalPath, and expect the strings the standard library gives for the same input.
 * The file tests build entries in a temporary folder and ask pathKind and pathEntryExists about
 * them. Results that depend on the system, such as long paths, are compared or skipped and not
 * taken for granted.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>

#include "FileSystem.h"
#include "TemporaryFolder.h"

// The program reaches paths through its own Win32 calls; std::filesystem
// (what it used before, and what Windows' own rules are written in) is the
// measure here.
namespace nachtwerk {
namespace {

// u8path reads the bytes as UTF-8. A path built straight from a std::string would read them in the
// system's code page on Windows and garble the umlaut and the Cyrillic names.
std::filesystem::path standard(const std::string& utf8) { return std::filesystem::u8path(utf8); }
std::string utf8(const std::filesystem::path& path) { return path.u8string(); }

TEST(WindowsPathText, PartsAndJoinsAsTheStandardLibrary) {
    const char* paths[] = {
        "C:\\Program Files\\Nachtwerk\\Nachtwerk.exe",
        "C:\\Nachtwerk.exe",
        "C:\\",
        "C:",
        "C:Nachtwerk.ini",
        "C:/Users/J\xC3\xBCrgen/AppData",
        "C:\\Users\\\xD0\xAE\xD1\x80\xD0\xB8\xD0\xB9\\\\Nachtwerk.ini",
        "C:\\Musik\\",
        "\\\\server\\share\\Nachtwerk\\Nachtwerk.exe",
        "\\\\?\\C:\\Nachtwerk\\Nachtwerk.ini",
        "\\Nachtwerk\\Nachtwerk.exe",
        "Nachtwerk.exe",
        "Musik\\wecker.wav",
        "",
    };
    for (const std::string path : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(folderOfPath(path), utf8(standard(path).parent_path()));
        EXPECT_EQ(fileNameOfPath(path), utf8(standard(path).filename()));
        const std::string folder = folderOfPath(path);
        // An empty folder adds no separator, so "Nachtwerk.exe" leads to plain "Nachtwerk.ini".
        // The bare drive "C:" adds none either and gives "C:Nachtwerk.ini", a path relative to
        // that drive's current folder.
        EXPECT_EQ(joinedPath(folder, "Nachtwerk.ini"), utf8(standard(folder) / "Nachtwerk.ini"));
        // A network path is a full path; the standard library here takes it for one on the working folder's drive.
        const bool network = path.rfind("\\\\", 0) == 0;
        // "Musik\wecker.wav" becomes "D:\Arbeit\Musik\wecker.wav". "\Nachtwerk\Nachtwerk.exe" has
        // no drive and counts as relative, so it keeps only the drive of the base:
        // "D:\Nachtwerk\Nachtwerk.exe". "C:Nachtwerk.ini" names another drive and stays as it is,
        // and the empty path gives "D:\Arbeit\".
        const std::filesystem::path inWorkingFolder =
            standard(path).is_relative() && !network ? standard("D:\\Arbeit") / standard(path) : standard(path);
        EXPECT_EQ(pathIn("D:\\Arbeit", path), utf8(inWorkingFolder));
    }
}

TEST(WindowsPathText, NormalFormResolvesDotsAndSeparatorsAsTheSystemDoes) {
    // Surplus ".." at the root is dropped, so the fourth path ends as "C:\wecker.wav"; the
    // trailing separator of the fifth is kept.
    const char* paths[] = {
        "C:\\Arbeit\\.\\wecker.wav",
        "C:\\Arbeit\\Musik\\..\\wecker.wav",
        "C:/Arbeit//Musik/wecker.wav",
        "C:\\Arbeit\\..\\..\\wecker.wav",
        "C:\\Arbeit\\Musik\\",
        "C:\\\xD0\x9C\xD1\x83\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB0\\..\\\xD0\x91\xD1\x83\xD0\xB4\xD0\xB8\xD0\xBB\xD1\x8C\xD0\xBD\xD0\xB8\xD0\xBA.wav",
    };
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(lexicallyNormalPath(path), utf8(standard(path).lexically_normal()));
    }
}

// Other has no single counterpart in the standard library, so it maps to unknown, and the caller
// leaves that kind out of the comparison.
std::filesystem::file_type standardKind(PathKind kind) {
    switch (kind) {
        case PathKind::Missing: return std::filesystem::file_type::not_found;
        case PathKind::RegularFile: return std::filesystem::file_type::regular;
        case PathKind::Folder: return std::filesystem::file_type::directory;
        case PathKind::Other: break;
    }
    return std::filesystem::file_type::unknown;
}

TEST(WindowsPaths, KindsOfCyrillicLongAndMissingPaths) {
    testing::TemporaryFolder folder;
    const std::string cyrillic = folder / "\xD0\x91\xD1\x83\xD0\xB4\xD0\xB8\xD0\xBB\xD1\x8C\xD0\xBD\xD0\xB8\xD0\xBA";
    // Deeper than MAX_PATH would allow in one name, made through the program's own call.
    std::string deep = cyrillic;
    // Seven names of 40 letters with their separators add 287 characters, more than the 260 of
    // MAX_PATH, while each single name stays well within the limit for one.
    for (int level = 0; level < 7; ++level) deep = joinedPath(deep, std::string(40, static_cast<char>('a' + level)));
    createFolders(deep);
    const std::string file = joinedPath(cyrillic, "wecker.wav");
    testing::writeFileBytes(file, "RIFF");

    // Both ways of being missing are covered: no such name in an existing folder, and a name below
    // something that is a file. NUL is a device, which exists without being file or folder.
    const struct {
        std::string path;
        PathKind kind;
    } cases[] = {
        {cyrillic, PathKind::Folder},
        {file, PathKind::RegularFile},
        {joinedPath(cyrillic, "weg.wav"), PathKind::Missing},
        {joinedPath(file, "darunter"), PathKind::Missing},
        {"NUL", PathKind::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(pathKind(c.path), c.kind);
        EXPECT_EQ(pathEntryExists(c.path), c.kind != PathKind::Missing);
        if (c.kind != PathKind::Other) {
            std::error_code error;
            EXPECT_EQ(std::filesystem::status(standard(c.path), error).type(), standardKind(c.kind));
        }
    }
    // A long path is there as far as the system reaches it without the \\?\ form.
    std::error_code error;
    // Whether the deep folder can be reached depends on the system's long path setting, so only
    // agreement is asked for. The next check makes sure that at least the first level was really
    // created.
    EXPECT_EQ(pathKind(deep) == PathKind::Folder, std::filesystem::is_directory(standard(deep), error));
    EXPECT_TRUE(std::filesystem::is_directory(standard(joinedPath(cyrillic, std::string(40, 'a'))), error));
}

TEST(WindowsPaths, ALinkIsWhatItLeadsToAndOneToNothingIsMissingButThere) {
    testing::TemporaryFolder folder;
    const std::string file = folder / "wecker.wav";
    testing::writeFileBytes(file, "RIFF");
    const std::string toFile = folder / "\xD0\xA1\xD1\x81\xD1\x8B\xD0\xBB\xD0\xBA\xD0\xB0.wav";
    const std::string toFolder = folder / "Ordner";
    const std::string toNothing = folder / "weg.wav";
    const auto link = [](const std::string& name, const std::string& target, DWORD flags) {
        return CreateSymbolicLinkW(std::filesystem::u8path(name).c_str(), std::filesystem::u8path(target).c_str(),
                                   flags | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != 0;
    };
    // wine answers that it made the link, and nothing is there.
    if (!link(toFile, file, 0) || GetFileAttributesW(std::filesystem::u8path(toFile).c_str()) == INVALID_FILE_ATTRIBUTES) {
        GTEST_SKIP() << "this system makes no symbolic links here";
    }
    // Once the link to a file has worked, these two have no excuse to fail, so they are asserted
    // and not skipped.
    ASSERT_TRUE(link(toFolder, folder.path().u8string(), SYMBOLIC_LINK_FLAG_DIRECTORY));
    ASSERT_TRUE(link(toNothing, folder / "gibt-es-nicht.wav", 0));

    EXPECT_EQ(pathKind(toFile), PathKind::RegularFile);
    EXPECT_EQ(pathKind(toFolder), PathKind::Folder);
    // The two functions part ways here: the kind is that of the target, which does not exist,
    // while the entry is the link itself, which does.
    EXPECT_EQ(pathKind(toNothing), PathKind::Missing);
    EXPECT_TRUE(pathEntryExists(toNothing));
}

}  // namespace
}  // namespace nachtwerk
