#pragma once

#include <windows.h>

namespace nachtwerk {

// A Win32 window whose messages go to a C++ object. The object owns the
// window: destroying the object destroys the window, and no message reaches
// the object once its destruction has begun.
class WindowBase {
public:
    WindowBase() = default;
    virtual ~WindowBase();
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;

    HWND hwnd() const { return hwnd_; }

protected:
    // Registers the class on first use; background may be null (the window paints itself).
    void create(const wchar_t* className, DWORD exStyle, DWORD style, const wchar_t* title, HWND parent,
                HBRUSH background, HICON icon = nullptr);
    virtual LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
};

}  // namespace nachtwerk
