#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include <shellapi.h>

#include "WideText.h"
#include "Win32AlarmPlayer.h"
#include "Win32Opener.h"

namespace nachtwerk {
namespace {

// Keeps null and empty apart in the comparisons; building a std::wstring from a null pointer would
// be undefined.
std::wstring orNull(const wchar_t* text) { return text == nullptr ? L"<null>" : text; }

TEST(Win32AlarmPlayer, PlaysTheFileAsItIsOnceAsynchronouslyWithoutDefaultSound) {
    struct Played {
        std::wstring sound;
        HMODULE module;
        DWORD flags;
    };
    std::vector<Played> played;
    Win32AlarmPlayer player(Win32SoundCalls{[&](const wchar_t* sound, HMODULE module, DWORD flags) {
        played.push_back({orNull(sound), module, flags});
        return TRUE;
    }});
    player.play("notify.wav");
    // Two-byte UTF-8 sequences and a space: each pair has to arrive as one wide character, as C3
    // BC does as 00FC.
    player.play("C:\\Users\\J\xC3\xBCrgen\\\xD0\x91\xD1\x83\xD0\xB4\xD0\xB8\xD0\xBB\xD1\x8C\xD0\xBD\xD0\xB8\xD0\xBA 1.wav");
    // Empty text still makes a call, with an empty string and not null.
    player.play("");

    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].sound, L"notify.wav");  // a bare name stays bare
    EXPECT_EQ(played[1].sound, L"C:\\Users\\J\u00FCrgen\\\u0411\u0443\u0434\u0438\u043B\u044C\u043D\u0438\u043A 1.wav");
    EXPECT_EQ(played[2].sound, L"");
    for (const Played& p : played) {
        EXPECT_EQ(p.module, nullptr);
        // 0x1 + 0x2 + 0x2000 + 0x20000 = 0x22003, in the order of the names.
        EXPECT_EQ(p.flags, 0x22003u);  // SND_ASYNC | SND_NODEFAULT | SND_NOWAIT | SND_FILENAME
    }
}

TEST(Win32Opener, OpensTheTextWholeWithTheSixArgumentsOfTheShell) {
    std::vector<std::wstring> calls;
    Win32Opener opener(Win32ShellCalls{[&](HWND owner, const wchar_t* operation, const wchar_t* file,
                                           const wchar_t* parameters, const wchar_t* folder, INT show) {
        calls.push_back(std::to_wstring(reinterpret_cast<std::uintptr_t>(owner)) + L"|" + orNull(operation) + L"|" +
                        orNull(file) + L"|" + orNull(parameters) + L"|" + orNull(folder) + L"|" +
                        std::to_wstring(show));
        return reinterpret_cast<HINSTANCE>(33);
    }});
    opener.startProgram("C:\\Program Files\\Mein Programm\\start.exe -x");
    opener.startProgram("D:\\Briefe\\\xC3\x9C" "bersicht.txt");
    opener.startProgram("");
    opener.openAddress("mailto:nachtwerk@example.org?subject=Nachtwerk");

    EXPECT_EQ(calls, (std::vector<std::wstring>{
                         L"0|<null>|C:\\Program Files\\Mein Programm\\start.exe -x|||1",
                         L"0|<null>|D:\\Briefe\\\u00DCbersicht.txt|||1",
                         L"0|<null>||||1",
                         L"0|<null>|mailto:nachtwerk@example.org?subject=Nachtwerk|||1",
                     }));
}

TEST(Win32Opener, TellsWhatTheShellCouldNotOpen) {
    struct Case {
        INT_PTR answer;
        const char* path;
        FileFault fault;
    };
    const Case cases[] = {
        {42, "C:\\Windows\\NOTEPAD.EXE", FileFault::None},
        {ERROR_FILE_NOT_FOUND, "C:\\weg.exe", FileFault::Missing},
        {ERROR_PATH_NOT_FOUND, "Q:\\weg\\weg.exe", FileFault::Missing},
        {SE_ERR_NOASSOC, "C:\\Daten.xyz", FileFault::NotStartable},
        {ERROR_FILE_NOT_FOUND, "", FileFault::NotChosen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Win32Opener opener(Win32ShellCalls{[&](HWND, const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*, INT) {
            return reinterpret_cast<HINSTANCE>(c.answer);
        }});
        EXPECT_EQ(opener.startProgram(c.path).fault, c.fault);
    }
}

// On the system's own files: a bare name is found where the system looks for it.
TEST(ChosenFileCheck, FindsTheFileAsTheSystemWould) {
    wchar_t folder[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, folder), 0u);
    const std::string temporary = utf8FromWide(folder);
    const std::string sound = temporary + "nachtwerk-check-\xC3\xBC.wav";
    const HANDLE file = CreateFileW(wideFromUtf8(sound).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    Win32AlarmPlayer player(Win32SoundCalls{[](const wchar_t*, HMODULE, DWORD) { return TRUE; }});
    Win32Opener opener(Win32ShellCalls{[](HWND, const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*, INT) {
        return reinterpret_cast<HINSTANCE>(42);
    }});
    EXPECT_EQ(player.checkSound(sound).fault, FileFault::None);
    EXPECT_EQ(player.checkSound(temporary + "nachtwerk-fehlt.wav").fault, FileFault::Missing);
    EXPECT_EQ(player.checkSound(temporary).fault, FileFault::Folder);
    EXPECT_EQ(player.checkSound("").fault, FileFault::NotChosen);
    EXPECT_EQ(opener.checkProgram("notepad.exe").fault, FileFault::None);
    EXPECT_EQ(opener.checkProgram("nachtwerk-fehlt.exe").fault, FileFault::Missing);
    DeleteFileW(wideFromUtf8(sound).c_str());
}

}  // namespace
}  // namespace nachtwerk
