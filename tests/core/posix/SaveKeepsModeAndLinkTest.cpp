// What a save keeps of the file that only POSIX systems have: its
// permissions and a symbolic link in its place.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "ProfileFile.h"
#include "TemporaryFolder.h"

namespace nachtwerk {
namespace {

using testing::fileBytes;
using testing::TemporaryFolder;
using testing::writeFileBytes;

TEST(ProfileFileSaveOnPosix, KeepsThePermissions) {
    TemporaryFolder folder;
    const std::string path = folder / "Nachtwerk.ini";
    // A file made anew under the usual umask would get 0644, so 0640 afterwards shows that the
    // mode was carried over.
    writeFileBytes(path, "[Zeit]\r\nStunde=9\r\n");
    ::chmod(path.c_str(), 0640);

    ProfileFile file = ProfileFile::load(path);
    file.write("Zeit", "Stunde", "7");
    file.save(path);

    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(ProfileFileSaveOnPosix, KeepsALinkAndWritesTheFileItNames) {
    TemporaryFolder folder;
    const std::string real = folder / "real.ini";
    const std::string link = folder / "Nachtwerk.ini";
    writeFileBytes(real, "[Zeit]\r\n");
    std::filesystem::create_symlink(real, link);

    ProfileFile file = ProfileFile::load(link);
    file.write("Zeit", "Stunde", "7");
    // Renaming a new file onto this path would replace the link itself and leave real.ini with its
    // old text, which the two checks below would show.
    file.save(link);

    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(fileBytes(real), "[Zeit]\r\nStunde=7\r\n");
}

}  // namespace
}  // namespace nachtwerk
