#pragma once

#include <windows.h>

#include <utility>

#include "Win32WindowCalls.h"

namespace nachtwerk {

// A Win32 window whose messages go to a C++ object. The object owns the
// window: destroying the object destroys the window, and no message reaches
// the object once its destruction has begun. A window that the system does
// not create is an error (std::runtime_error), never a window that is not there.
class WindowBase {
public:
    explicit WindowBase(Win32WindowCalls calls = systemWindowCalls()) : calls_(std::move(calls)) {}
    virtual ~WindowBase();
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;

    HWND hwnd() const { return hwnd_; }

protected:
    // Registers the class on first use; background may be null (the window
    // paints itself). Throws when the system refuses the class or the window.
    void create(const wchar_t* className, DWORD exStyle, DWORD style, const wchar_t* title, HWND parent,
                HBRUSH background, HICON icon = nullptr);
    virtual LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam);
    const Win32WindowCalls& calls() const { return calls_; }

private:
    static LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    Win32WindowCalls calls_;
    HWND hwnd_ = nullptr;
};

}  // namespace nachtwerk
