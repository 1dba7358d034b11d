// The services with the system's own calls, where that is safe: no request
// to switch anything off is made here.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <thread>

#include "ShellOpener.h"
#include "Win32PowerService.h"

namespace nachtwerk {
namespace {

namespace fs = std::filesystem;

TEST(Win32ServicesOnTheSystem, ThePrivilegeStepsAndTheChecksGetAnAnswer) {
    Win32PowerService service;
    for (PowerAction action : {PowerAction::PowerOff, PowerAction::Suspend, PowerAction::Hibernate}) {
        std::optional<PowerAvailability> answer;
        service.check(action, [&](PowerAvailability a) { answer = a; });
        ASSERT_TRUE(answer.has_value());
        EXPECT_NE(*answer, PowerAvailability::Unknown) << static_cast<int>(action);
    }
}

TEST(Win32ServicesOnTheSystem, AProgramWhosePathHasBlanksAndUmlautsStarts) {
    std::random_device randomness;
    const fs::path folder = fs::temp_directory_path() / fs::u8path("nachtwerk-test-" + std::to_string(randomness()) +
                                                                    "/Mein \xC3\x9C" "bersicht Ordner");
    fs::create_directories(folder);
    const fs::path marker = folder / "started.txt";
    // Started without arguments, it leaves a file beside itself.
    std::ofstream(folder / "Wecker Start.bat") << "@echo started> \"%~dp0started.txt\"\r\n";

    ShellOpener opener;
    opener.startProgram((folder / "Wecker Start.bat").u8string());
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(marker) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(fs::exists(marker)) << "the program was not started as one whole path";

    std::error_code ignored;
    fs::remove_all(folder.parent_path(), ignored);
}

}  // namespace
}  // namespace nachtwerk
