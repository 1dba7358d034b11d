// The services with the system's own calls, where that is safe: no request
// to switch anything off is made here.
#include <gtest/gtest.h>
#include <windows.h>

#include <commdlg.h>
#include <mmsystem.h>

#include <optional>

#include "SystemLibrary.h"
#include "Win32PowerService.h"

namespace nachtwerk {
namespace {

TEST(Win32ServicesOnTheSystem, ThePrivilegeStepsAndTheChecksGetAnAnswer) {
    Win32PowerService service;
    for (PowerAction action : {PowerAction::PowerOff, PowerAction::Suspend, PowerAction::Hibernate}) {
        std::optional<PowerAvailability> answer;
        service.check(action, [&](PowerAvailability a) { answer = a; });
        ASSERT_TRUE(answer.has_value());
        EXPECT_NE(*answer, PowerAvailability::Unknown) << static_cast<int>(action);
    }
}

// The sound and the file dialog look their functions up when first used.
TEST(Win32ServicesOnTheSystem, SystemFunctionsAreFoundInTheSystemFolderOnly) {
    EXPECT_NE(systemFunction<decltype(&PlaySoundW)>(L"winmm.dll", "PlaySoundW"), nullptr);
    EXPECT_NE(systemFunction<decltype(&GetOpenFileNameW)>(L"comdlg32.dll", "GetOpenFileNameW"), nullptr);
    EXPECT_EQ(systemLibraryFunction(L"winmm.dll", "NoSuchFunction"), nullptr);
    EXPECT_EQ(systemLibraryFunction(L"nachtwerk-no-such-library.dll", "PlaySoundW"), nullptr);
}

}  // namespace
}  // namespace nachtwerk
