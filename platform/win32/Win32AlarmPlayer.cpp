#include "Win32AlarmPlayer.h"

#include <mmsystem.h>

#include "ChosenFileCheck.h"
#include "SystemLibrary.h"
#include "WideText.h"

namespace nachtwerk {

Win32SoundCalls systemSoundCalls() {
    // The sound library comes with the first alarm, not at start.
    return Win32SoundCalls{[](const wchar_t* sound, HMODULE module, DWORD flags) {
        static const auto playSound = systemFunction<decltype(&PlaySoundW)>(L"winmm.dll", "PlaySoundW");
        return playSound != nullptr ? playSound(sound, module, flags) : FALSE;
    }};
}

Win32AlarmPlayer::Win32AlarmPlayer(Win32SoundCalls calls) : calls_(std::move(calls)) {}

FileCheck Win32AlarmPlayer::checkSound(const std::string& fileName) const { return checkWindowsFile(fileName, true); }

void Win32AlarmPlayer::play(const std::string& fileName) {
    // Whatever the system makes of the file, the alarm reports nothing.
    calls_.playSound(wideFromUtf8(fileName).c_str(), nullptr, SND_ASYNC | SND_NODEFAULT | SND_NOWAIT | SND_FILENAME);
}

}  // namespace nachtwerk
