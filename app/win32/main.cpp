#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <functional>
#include <memory>

#include "EventDispatcher.h"
#include "Nachtwerk.h"
#include "ProgramWindows.h"
#include "Services.h"
#include "SingleInstance.h"
#include "Win32AlarmPlayer.h"
#include "Win32Clock.h"
#include "Win32FileDialog.h"
#include "Win32MessageBoxes.h"
#include "Win32Opener.h"
#include "Win32PowerService.h"
#include "Win32ProgramLocation.h"
#include "Win32Screen.h"
#include "Win32TimerService.h"
#include "Win32WakeService.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // The command line is not read.
    const nachtwerk::SingleInstance instance;
    if (!instance.isFirst()) {
        nachtwerk::SingleInstance::activateRunning();
        return 0;
    }
    // The shell calls of the actions and the links may need COM on this thread.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_DATE_CLASSES | ICC_UPDOWN_CLASS |
                                                       ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);

    nachtwerk::Win32Clock clock;
    nachtwerk::Win32TimerService timers;
    nachtwerk::Win32MessageBoxes messageBoxes;
    nachtwerk::Win32FileDialog fileDialog;
    nachtwerk::Win32Screen screen;
    nachtwerk::Win32ProgramLocation programLocation;
    nachtwerk::Win32PowerService power;
    nachtwerk::Win32AlarmPlayer alarm;
    nachtwerk::Win32Opener opener;
    nachtwerk::Win32WakeService wake;
    const nachtwerk::Services services{clock, timers, messageBoxes, fileDialog, screen,
                                       programLocation, power, alarm, opener, wake};

    // A message box of the first load runs its own loop, where the clock
    // already ticks: until the windows exist, ticks go through a dispatcher
    // of their own.
    const nachtwerk::EventDispatcher startDispatcher(messageBoxes,
                                                     nachtwerk::programTitle(programLocation.executablePath()));
    std::unique_ptr<nachtwerk::ProgramWindows> windows;
    timers.setTickRunner([&](const std::function<void()>& tick) {
        if (windows) {
            windows->events().run(tick);
        } else {
            startDispatcher.dispatch(tick);
        }
    });

    // The main window (its creation loads the settings), the about window, the warning window.
    nachtwerk::Nachtwerk program(services);
    windows = std::make_unique<nachtwerk::ProgramWindows>(program);
    messageBoxes.setOwner([&windows] { return windows->dialogOwner(); });
    fileDialog.setOwner([&windows] { return windows->dialogOwner(); });

    program.start();
    windows->sync();
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (windows->translateDialogMessage(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    windows.reset();
    CoUninitialize();
    return static_cast<int>(message.wParam);
}
