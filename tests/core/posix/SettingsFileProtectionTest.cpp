// The settings file under odd and hostile files that POSIX systems have:
// links, FIFOs, devices, file permissions, and a move to the configuration
// folder of a program whose folder the user may not write.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>

#include "Errors.h"
#include "OrdinaryUser.h"
#include "ProfileFile.h"
#include "VirtualProgram.h"

namespace nachtwerk {
namespace {

namespace fs = std::filesystem;
using testing::fileBytes;
using testing::TemporaryFolder;
using testing::writeFileBytes;
using namespace std::string_literals;

// Counts direct entries only; a link or a FIFO is one entry and is not followed.
std::size_t entriesIn(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

// Turns a refused save into false and checks its message on the way; an exception of another type
// passes through and fails the test.
bool saves(const ProfileFile& file, const std::string& path) {
    try {
        file.save(path);
        return true;
    } catch (const NachtwerkError& error) {
        EXPECT_EQ(std::string(error.what()), "In " + path + " kann nicht geschrieben werden");
        return false;
    }
}

// What lies at the settings path, made in a fresh folder.
struct SaveTargetCase {
    // Becomes the end of the test's name, so GoogleTest allows only letters, digits and
    // underscores in it.
    const char* name;
    std::function<void(const TemporaryFolder&)> make;  // makes folder / "Nachtwerk.ini" and what it names
    const char* written;                               // the file a save writes, "" when it is refused
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace.
void PrintTo(const SaveTargetCase& c, std::ostream* os) { *os << c.name; }

class SaveTarget : public ::testing::TestWithParam<SaveTargetCase> {};

TEST_P(SaveTarget, WritesThroughLinksToFilesAndRefusesAnythingElse) {
    const SaveTargetCase& c = GetParam();
    TemporaryFolder folder;
    c.make(folder);
    const std::string path = folder / "Nachtwerk.ini";
    const bool wasLink = fs::is_symlink(path);
    std::error_code loop;
    // status() follows links, and a loop makes that fail; with the error_code it returns a value
    // to compare instead of throwing.
    const auto kindBefore = fs::status(path, loop).type();
    const std::size_t entriesBefore = entriesIn(folder.path());

    // Neither hangs nor reads anything but a regular file.
    ProfileFile file = ProfileFile::load(path);
    file.write("Zeit", "Stunde", "7");
    const bool saved = saves(file, path);

    EXPECT_EQ(saved, *c.written != '\0');
    // Renaming a new file over the path would replace the link itself; the save has to write to
    // the file the link leads to.
    EXPECT_EQ(fs::is_symlink(path), wasLink) << "a link must stay a link";
    if (saved) {
        EXPECT_EQ(fileBytes(folder / c.written), "[Zeit]\r\nStunde=7\r\n");
        EXPECT_EQ(ProfileFile::load(path).read("Zeit", "Stunde", ""), "7");
    } else {
        EXPECT_EQ(fs::status(path, loop).type(), kindBefore);
        EXPECT_EQ(entriesIn(folder.path()), entriesBefore) << "a refused save leaves nothing behind";
    }
}

// The target is stored as given, so a relative one is resolved from the folder the link lies in,
// not from the working directory.
void link(const TemporaryFolder& folder, const std::string& to, const std::string& name = "Nachtwerk.ini") {
    fs::create_symlink(to, folder / name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveTarget,
    ::testing::Values(
        SaveTargetCase{"LinkToAFile",
                       [](const TemporaryFolder& f) {
                           writeFileBytes(f / "real.ini", "");
                           link(f, f / "real.ini");
                       },
                       "real.ini"},
        SaveTargetCase{"ChainOfRelativeLinks",
                       [](const TemporaryFolder& f) {
                           fs::create_directory(f / "sub");
                           writeFileBytes(f / "sub/real.ini", "[Zeit]\r\nStunde=9\r\n");
                           // Nachtwerk.ini leads to sub/middle.ini, and that to real.ini, which
                           // means sub/real.ini because the second link lies in sub. The old
                           // Stunde=9 must end as 7.
                           link(f, "real.ini", "sub/middle.ini");
                           link(f, "sub/middle.ini");
                       },
                       "sub/real.ini"},
        SaveTargetCase{"DanglingLinkMakesItsFile", [](const TemporaryFolder& f) { link(f, "made.ini"); }, "made.ini"},
        SaveTargetCase{"Fifo", [](const TemporaryFolder& f) { ::mkfifo((f / "Nachtwerk.ini").c_str(), 0600); }, ""},
        SaveTargetCase{"LinkToAFifo",
                       [](const TemporaryFolder& f) {
                           ::mkfifo((f / "fifo").c_str(), 0600);
                           // Opening a FIFO for reading waits for a writer by default, and none
                           // comes here, so a load that simply opened it would hang.
                           link(f, f / "fifo");
                       },
                       ""},
        SaveTargetCase{"LinkToAFolder",
                       [](const TemporaryFolder& f) {
                           fs::create_directory(f / "folder");
                           link(f, "folder");
                       },
                       ""},
        SaveTargetCase{"LoopOfLinks",
                       [](const TemporaryFolder& f) {
                           link(f, "other.ini");
                           link(f, "Nachtwerk.ini", "other.ini");
                       },
                       ""},
        // A device of our own (the null device's numbers), so that nothing
        // of the machine's is at stake; only root may make one.
        SaveTargetCase{"LinkToADevice",
                       [](const TemporaryFolder& f) {
                           // Without the right to make a device, a FIFO takes its place, so the
                           // case still links to something that is no regular file.
                           if (::mknod((f / "device").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
                               ::mkfifo((f / "device").c_str(), 0600);
                           }
                           link(f, f / "device");
                       },
                       ""}),
    [](const ::testing::TestParamInfo<SaveTargetCase>& info) { return std::string(info.param.name); });

class ProtectedSettings : public testing::ProgramFixture {
protected:
    // The box puts its title in front and a full stop at the end; saves() above compares the bare
    // message, which has neither.
    std::string writeError() const { return "Nachtwerk: In " + settingsFile() + " kann nicht geschrieben werden."; }
};

// A file the user may not write is never replaced, whatever its folder allows.
TEST_F(ProtectedSettings, ReadOnlyFileIsNeverReplaced) {
    struct Case {
        const char* name;
        mode_t mode;
        bool ownedByTheUser;
        bool asOrdinaryUser;
    };
    // Permission bits do not stop root from writing, so in the last case the program itself has to
    // heed the read-only mode.
    const Case cases[] = {
        {"made read-only by its owner", 0444, true, true},
        {"another user's file", 0644, false, true},
        {"read-only, for the administrator too", 0444, false, false},
    };
    const std::string handWritten = "[Zeit]\r\nCountdown=15\r\n; mine\r\n";
    ::chmod(folder.path().c_str(), 0777);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.asOrdinaryUser && ::geteuid() != 0) continue;
        writeSettings(handWritten);
        ::chmod(settingsFile().c_str(), c.mode);
        if (::geteuid() == 0) {
            const uid_t owner = c.ownedByTheUser && c.asOrdinaryUser ? testing::ordinaryUser : 0;
            ASSERT_EQ(::chown(settingsFile().c_str(), owner, owner), 0);
        }
        // As root, an ordinary user's case runs this in a forked child, whose program and message
        // boxes the parent never sees; only a failed check comes back, through the exit status.
        // The checks on them therefore belong inside.
        const auto loadAndSave = [&] {
            startProgram();
            EXPECT_EQ(main().spCountdown.text(), "15");
            dispatch([&] { main().IniFileSpeichern(); });
            EXPECT_EQ(errorTexts(), std::vector<std::string>{writeError()});
        };
        if (c.asOrdinaryUser) {
            testing::asOrdinaryUser(loadAndSave);
        } else {
            loadAndSave();
        }
        // The folder is open to all (0777), so a new file could have been renamed over this one;
        // the unchanged bytes show that it was not.
        EXPECT_EQ(savedSettings(), handWritten);
        EXPECT_EQ(entriesIn(folder.path()), 1u);
        ::chmod(settingsFile().c_str(), 0644);
        fs::remove(settingsFile());
        fake.messageBoxes.boxes.clear();
    }
}

TEST_F(ProtectedSettings, MoveToTheConfigurationFolderKeepsTheUsersLines) {
    // The program's folder belongs to root and is closed to the user; the
    // configuration folder is the user's.
    const std::string handWritten = "; mine\r\n[Zeit]\r\nCountdown=15\r\n[Eigenes]\r\nFarbe=gr\xFCn\r\n";
    writeSettings(handWritten);
    ::chmod(folder.path().c_str(), 0755);
    // Made beforehand, as the user could not create it in a folder with mode 0755; the nachtwerk
    // folder below it is left for the program to make.
    fs::create_directory(folder / "config");
    ::chmod((folder / "config").c_str(), 0777);
    const std::string moved = folder / "config/nachtwerk/Nachtwerk.ini";

    testing::asOrdinaryUser([&] {
        // An ordinary user who runs the tests owns the temporary folder and can write to it, so
        // nothing would be moved. The skip returns from the lambda only, and the last check still
        // holds because no program has run.
        if (::access(folder.path().c_str(), W_OK) == 0) GTEST_SKIP() << "the program's folder is writable";
        startProgram();
        EXPECT_EQ(main().spCountdown.text(), "15");
        main().spCountdown.setValue(25);
        dispatch([&] { main().IniFileSpeichern(); });
        EXPECT_TRUE(errorTexts().empty());
        // Countdown changes in its place, the missing keys go to the end of [Zeit] and the missing
        // sections to the end of the file. Minute=31 is a minute past the fixture's 20:30.
        EXPECT_EQ(fileBytes(moved),
                  "; mine\r\n[Zeit]\r\nCountdown=25\r\nModus=Zeit\r\nStunde=20\r\nMinute=31\r\n[Eigenes]\r\n"
                  "Farbe=gr\xFCn\r\n[Modus]\r\nAusschalt-Modus=Ausschalten\r\n[Optionen]\r\nSound=notify.wav\r\n"
                  "Programm=C:\\Windows\\NOTEPAD.EXE\r\n");
        // From now on the moved file is the one loaded.
        startProgram();
        // The file beside the program still says 15, so 25 can come only from the moved one.
        EXPECT_EQ(main().spCountdown.text(), "25");
    });
    EXPECT_EQ(savedSettings(), handWritten);
}

}  // namespace
}  // namespace nachtwerk
