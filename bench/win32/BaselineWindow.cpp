// The floor the benchmark measures the Windows program against under wine: a
// bare Win32 window whose text shows the time, changed once a second, and a
// tray icon. With --hidden the window is never shown.
#include <windows.h>

#include <shellapi.h>

#include <cwchar>

namespace {

// The window procedure answers every WM_TIMER without looking at its id, so a second timer on this
// window would also redraw the clock.
constexpr UINT_PTR secondsTimer = 1;
// Set once in wWinMain before the timer starts. Messages sent while the window is being created
// find it still null, but only WM_TIMER uses it.
HWND clockText = nullptr;

void showTime() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t text[16];
    std::swprintf(text, 16, L"%02u:%02u:%02u", now.wHour, now.wMinute, now.wSecond);
    SetWindowTextW(clockText, text);
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            showTime();
            return 0;
        // Destroying the window posts WM_QUIT, which ends the message loop and lets wWinMain
        // remove the tray icon.
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    const bool hidden = std::wcsstr(commandLine, L"--hidden") != nullptr;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"Baseline";
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, L"Baseline", L"Baseline", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 200,
                                  100, nullptr, nullptr, instance, nullptr);
    clockText = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 10, 10, 120, 20, window, nullptr, instance,
                                nullptr);
    // Fills the label at once, as the first WM_TIMER comes only after a second.
    showTime();
    SetTimer(window, secondsTimer, 1000, nullptr);

    NOTIFYICONDATAW tray{};
    tray.cbSize = sizeof tray;
    tray.hWnd = window;
    tray.uID = 1;
    tray.uFlags = NIF_ICON | NIF_TIP;
    tray.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    std::wcscpy(tray.szTip, L"Baseline");
    Shell_NotifyIconW(NIM_ADD, &tray);

    if (!hidden) ShowWindow(window, SW_SHOW);
    MSG message;
    // GetMessageW returns 0 for WM_QUIT and -1 for an error, so testing for more than 0 ends the
    // loop on both.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    Shell_NotifyIconW(NIM_DELETE, &tray);
    return 0;
}
