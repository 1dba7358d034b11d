#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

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

    // The killed saves' temporary files, once old, go with the next save.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        std::filesystem::last_write_time(entry.path(), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    }
    ProfileFile::fromBytes(older).save(path);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

}  // namespace
}  // namespace nachtwerk
