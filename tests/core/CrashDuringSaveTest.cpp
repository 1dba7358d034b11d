#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "ProfileFile.h"
#include "TemporaryFolder.h"

namespace nachtwerk {
namespace {

using testing::fileBytes;
using testing::TemporaryFolder;

// A settings file big enough that a kill often lands inside a save.
std::string settingsWith(char filler) {
    ProfileFile file;
    file.write("Zeit", "Countdown", std::string(1, filler));
    for (int i = 0; i < 200; ++i) file.write("Eigenes", "Zeile" + std::to_string(i), std::string(300, filler));
    return file.bytes();
}

TEST(CrashDuringSave, TheFileIsAlwaysTheOldOrTheNewWhole) {
    TemporaryFolder folder;
    const std::string path = folder / "Nachtwerk.ini";
    const std::string older = settingsWith('a');
    const std::string newer = settingsWith('b');
    ProfileFile::fromBytes(older).save(path);

    std::mt19937 randomness(20251218);
    std::uniform_int_distribution<int> killAfterMicroseconds(0, 20000);
    for (int round = 0; round < 60; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves the two versions by turns until it is killed.
            const ProfileFile versions[] = {ProfileFile::fromBytes(newer), ProfileFile::fromBytes(older)};
            for (unsigned long i = 0;; ++i) {
                try {
                    versions[i % 2].save(path);
                } catch (...) {
                    ::_exit(2);
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicroseconds(randomness)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself";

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
