#pragma once

#include <windows.h>

#include <map>

namespace nachtwerk {

// The text colours and backgrounds of a window's controls, the answer to the
// WM_CTLCOLOR* messages that the controls send up to the window.
class ControlColours {
public:
    void setTextColour(HWND control, COLORREF colour) { textColours_[control] = colour; }
    // The brush is not owned; it must outlive the control.
    void setBackground(HWND control, HBRUSH brush) { backgrounds_[control] = brush; }

    // Handles WM_CTLCOLORSTATIC, WM_CTLCOLORBTN and WM_CTLCOLOREDIT.
    LRESULT answer(UINT message, HDC dc, HWND control) const;

private:
    std::map<HWND, COLORREF> textColours_;
    std::map<HWND, HBRUSH> backgrounds_;
};

}  // namespace nachtwerk
