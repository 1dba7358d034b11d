#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include "FakeServices.h"
#include "FileSystem.h"
#include "Nachtwerk.h"
#include "ProfileFile.h"
#include "TemporaryFolder.h"
#include "TestSystem.h"

namespace nachtwerk {
namespace {

using testing::ChildTest;
using testing::fileBytes;
using testing::TemporaryFolder;

// A settings file big enough that a kill often lands inside a save.
std::string settingsWith(char filler) {
    ProfileFile file;
    file.write("Zeit", "Countdown", std::string(1, filler));
    for (int i = 0; i < 200; ++i) file.write("Eigenes", "Zeile" + std::to_string(i), std::string(300, filler));
    return file.bytes();
}

std::string markerOf(const std::string& path) { return path + ".saving"; }

bool exists(const std::string& path) { return std::filesystem::exists(std::filesystem::u8path(path)); }

std::vector<std::string> filesIn(const TemporaryFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        names.push_back(entry.path().filename().u8string());
    }
    return names;
}

// The program started from the folder, which holds its settings file.
void startProgramIn(const TemporaryFolder& folder) {
    testing::EnvironmentVariable configHome{testing::userSettingsVariable, (folder / "config").c_str()};
    FakeServices fakes{VirtualTime(2025, 6, 10, 20, 30)};
    fakes.programLocation.path = folder / "Nachtwerk";
    const Nachtwerk program(fakes.services());
}

// The child: saves the two versions by turns until it is killed, and after
// its first two saves leaves a marker that it is under way.
[[noreturn]] void saveByTurns(const std::string& path) {
    const ProfileFile versions[] = {ProfileFile::fromBytes(settingsWith('b')), ProfileFile::fromBytes(settingsWith('a'))};
    for (unsigned long i = 0;; ++i) {
        try {
            versions[i % 2].save(path);
        } catch (...) {
            std::_Exit(2);
        }
        if (i == 1) testing::writeFileBytes(markerOf(path), "");
    }
}

TEST(CrashDuringSave, TheFileIsAlwaysTheOldOrTheNewWhole) {
    if (const char* path = testing::childArgument()) saveByTurns(path);

    TemporaryFolder folder;
    const std::string path = folder / "Nachtwerk.ini";
    const std::string older = settingsWith('a');
    const std::string newer = settingsWith('b');
    ProfileFile::fromBytes(older).save(path);

    std::mt19937 randomness(20251218);
    std::uniform_int_distribution<int> killAfterMicroseconds(0, 20000);
    for (int round = 0; round < 60; ++round) {
        ChildTest child(path);
        // A child program can take long to start (under wine about a second): the kill
        // is timed from the moment it is saving.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!exists(markerOf(path)) && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(exists(markerOf(path))) << "round " << round << ": the child never saved";
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicroseconds(randomness)));
        ASSERT_TRUE(child.kill()) << "round " << round << ": the saving child ended by itself";
        std::filesystem::remove(std::filesystem::u8path(markerOf(path)));

        const std::string found = fileBytes(path);
        ASSERT_TRUE(found == older || found == newer) << "round " << round << ": " << found.size() << " bytes";
    }

    // What the killed saves left goes at the next start, however young it is.
    startProgramIn(folder);
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"Nachtwerk.ini"});
}

#ifndef _WIN32
TEST(CrashDuringSave, TheNextStartKeepsTheTemporaryFileOfASaveStillUnderWay) {
    TemporaryFolder folder;
    ProfileFile::fromBytes(settingsWith('a')).save(folder / "Nachtwerk.ini");
    // A save of another program under way holds the lock on its temporary file.
    const std::string underWay = temporaryFileName(folder / "Nachtwerk.ini", 123456);
    const int held = ::open(underWay.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const std::string leftover = temporaryFileName(folder / "Nachtwerk.ini", 654321);
    testing::writeFileBytes(leftover, "half");
    startProgramIn(folder);
    EXPECT_TRUE(exists(underWay));
    EXPECT_FALSE(exists(leftover));
    ::close(held);
}
#endif

}  // namespace
}  // namespace nachtwerk
