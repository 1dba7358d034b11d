#pragma once

#include <windows.h>

#include <functional>

#include "AlarmPlayer.h"

namespace nachtwerk {

// The one Win32 call of the alarm, replaceable so that a test sees its arguments.
struct Win32SoundCalls {
    std::function<BOOL(const wchar_t* sound, HMODULE module, DWORD flags)> playSound;
};
Win32SoundCalls systemSoundCalls();

// Plays the file by PlaySound, once and asynchronously, with no default sound
// in its place and without waiting for a busy device (SND_ASYNC |
// SND_NODEFAULT | SND_NOWAIT | SND_FILENAME). The wide form, so that a path
// with any characters plays; a bare name is looked for where the system looks.
class Win32AlarmPlayer : public AlarmPlayer {
public:
    explicit Win32AlarmPlayer(Win32SoundCalls calls = systemSoundCalls());
    FileCheck checkSound(const std::string& fileName) const override;
    void play(const std::string& fileName) override;

private:
    Win32SoundCalls calls_;
};

}  // namespace nachtwerk
