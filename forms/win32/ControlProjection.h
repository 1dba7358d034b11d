#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "Controls.h"

namespace nachtwerk {

class Tooltips;

// A rectangle of the layout, in pixels at 96 DPI, relative to the parent.
struct LayoutRect {
    int left, top, width, height;
};

HWND createControl(HWND parent, const wchar_t* windowClass, const wchar_t* text, DWORD style, int id = 0,
                   DWORD exStyle = 0);
void placeControl(HWND control, const LayoutRect& rect, UINT dpi);
void setControlFont(HWND control, HFONT font);
// A label that takes the size of its text, its top left corner kept.
void fitToText(HWND label);

// Copies of the core's control values into controls. Each writes only what
// differs, so that a copy never repaints, and so never repaints in a loop.
// Returns whether the text changed.
bool showText(HWND control, const std::string& text);
void showVisible(HWND control, bool visible);
// Caption, visible flag and chosen flag, and a tab stop only on the chosen
// button; the tooltip only where the button shows one.
void showRadioButton(HWND button, const RadioButton& value, Tooltips* tooltips);
// Shows or hides a window as the core says, and brings it to the front and
// makes it active once for each of the core's requests. appear shows it
// (placed, un-minimised). Returns whether it was activated now.
bool showWindowState(HWND window, const WindowState& state, std::uint64_t& shownActivations,
                     const std::function<void()>& appear);
// Un-minimised, shown, in front and active.
void bringToFront(HWND window);

}  // namespace nachtwerk
