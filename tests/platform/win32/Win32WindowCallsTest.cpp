#include "Win32WindowCalls.h"

#include <gtest/gtest.h>

#include <string>

#include "Dpi.h"
#include "EventDispatcher.h"
#include "RecordingMessageBoxes.h"
#include "Win32TimerService.h"
#include "WindowBase.h"

namespace nachtwerk {
namespace {

// The system's calls, each of which a case can make fail with an error code.
struct FailingCalls {
    std::string failing;  // "RegisterClassEx", "CreateWindowEx", "SetTimer" or ""
    DWORD error = 0;
    DWORD lastError = 0;

    Win32WindowCalls calls() {
        Win32WindowCalls calls = systemWindowCalls();
        const Win32WindowCalls system = calls;
        calls.registerClass = [this, system](const WNDCLASSEXW& windowClass) -> ATOM {
            return fails("RegisterClassEx") ? 0 : system.registerClass(windowClass);
        };
        calls.createWindow = [this, system](DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style,
                                            HWND parent, void* data) -> HWND {
            return fails("CreateWindowEx") ? nullptr
                                           : system.createWindow(exStyle, className, title, style, parent, data);
        };
        calls.setTimer = [this, system](HWND window, UINT_PTR id, UINT interval) -> UINT_PTR {
            return fails("SetTimer") ? 0 : system.setTimer(window, id, interval);
        };
        calls.getLastError = [this] { return lastError; };
        calls.describeError = [](DWORD code) { return "system message " + std::to_string(code); };
        return calls;
    }

    bool fails(const std::string& call) {
        lastError = call == failing ? error : ERROR_SUCCESS;
        return call == failing;
    }
};

// A window of a class of its own, so that each case registers it anew.
class TestWindow : public WindowBase {
public:
    TestWindow(const wchar_t* className, Win32WindowCalls calls) : WindowBase(std::move(calls)) {
        create(className, 0, WS_POPUP, L"", HWND_MESSAGE, nullptr);
    }
};

TEST(Win32WindowCalls, ARefusedWindowClassWindowOrTimerIsToldThroughTheDispatcher) {
    struct Case {
        const char* failing;
        DWORD error;
        const wchar_t* className;
        const char* shown;
    };
    const Case cases[] = {
        {"RegisterClassEx", ERROR_NOT_ENOUGH_MEMORY, L"NachtwerkTestA",
         "Das Fenster kann nicht erstellt werden: system message 8."},
        {"CreateWindowEx", ERROR_NO_SYSTEM_RESOURCES, L"NachtwerkTestB",
         "Das Fenster kann nicht erstellt werden: system message 1450."},
        {"SetTimer", ERROR_NO_SYSTEM_RESOURCES, L"NachtwerkTestC",
         "Der Zeitgeber kann nicht gestartet werden: system message 1450."},
        // No reason from the system: the message alone.
        {"SetTimer", ERROR_SUCCESS, L"NachtwerkTestD", "Der Zeitgeber kann nicht gestartet werden."},
    };
    for (const Case& c : cases) {
        FailingCalls system{c.failing, c.error};
        RecordingMessageBoxes boxes;
        const EventDispatcher dispatcher(boxes, "Nachtwerk");
        bool ran = false;
        dispatcher.dispatch([&] {
            if (std::string(c.failing) == "SetTimer") {
                Win32Clock clock;
                Win32TimerService timers(clock, system.calls());
                const TimerService::TimerHandle timer = timers.add([] {});
                timers.start(timer, 1000);
            } else {
                TestWindow window(c.className, system.calls());
            }
            ran = true;
        });
        EXPECT_FALSE(ran) << c.failing;
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.failing;
        EXPECT_TRUE(boxes.boxes[0].error);
        EXPECT_EQ(boxes.boxes[0].title, "Nachtwerk");
        EXPECT_EQ(boxes.boxes[0].text, c.shown) << c.failing;
    }
}

TEST(Win32WindowCalls, TheSystemsCallsMakeTheWindowAndStartTheTimer) {
    FailingCalls system;
    Win32Clock clock;
    Win32TimerService timers(clock, system.calls());
    const TimerService::TimerHandle timer = timers.add([] {});
    EXPECT_NO_THROW(timers.start(timer, 10));
    timers.remove(timer);
}

TEST(Dpi, ThePrimaryMonitorsOwnDpiWhereTheSystemTellsIt) {
    struct Case {
        const char* name;
        bool hasMonitorDpi;
        HRESULT answer;
        UINT monitor;
        UINT session;
        UINT expected;
    };
    const Case cases[] = {
        {"the monitor's own", true, S_OK, 144, 96, 144},
        {"the call fails", true, E_INVALIDARG, 144, 120, 120},
        {"no answer", true, S_OK, 0, 120, 120},
        {"Windows 7: no such call", false, S_OK, 0, 120, 120},
        {"nothing known", false, S_OK, 0, 0, 96},
    };
    for (const Case& c : cases) {
        Win32WindowCalls calls = systemWindowCalls();
        calls.monitorDpi = nullptr;
        if (c.hasMonitorDpi) {
            calls.monitorDpi = [&c](HMONITOR monitor, UINT* dpi) {
                EXPECT_NE(monitor, nullptr);
                *dpi = c.monitor;
                return c.answer;
            };
        }
        calls.sessionDpi = [&c] { return c.session; };
        EXPECT_EQ(primaryMonitorDpi(calls), c.expected) << c.name;
    }
}

TEST(Dpi, AChangedDpiMovesTheWindowIntoTheSuggestedRectangle) {
    struct Case {
        UINT dpi;
        RECT suggested;
        std::string placed;
        UINT expectedDpi;
    };
    const Case cases[] = {
        {144, {1920, 100, 2400, 460}, "1920,100 480x360", 144},
        // A monitor left of the primary one.
        {120, {-1280, -40, -880, 260}, "-1280,-40 400x300", 120},
        {96, {10, 20, 310, 220}, "10,20 300x200", 96},
    };
    for (const Case& c : cases) {
        Win32WindowCalls calls = systemWindowCalls();
        std::string placed;
        UINT flags = 0;
        calls.setWindowPos = [&](HWND, int x, int y, int width, int height, UINT how) {
            placed = std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" +
                     std::to_string(height);
            flags = how;
            return TRUE;
        };
        const UINT dpi = followDpiChange(nullptr, MAKEWPARAM(c.dpi, c.dpi), reinterpret_cast<LPARAM>(&c.suggested), calls);
        EXPECT_EQ(dpi, c.expectedDpi);
        EXPECT_EQ(placed, c.placed);
        // Neither raised nor activated by the move.
        EXPECT_EQ(flags, static_cast<UINT>(SWP_NOZORDER | SWP_NOACTIVATE));
    }
}

}  // namespace
}  // namespace nachtwerk
