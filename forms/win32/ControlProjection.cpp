/*
 * Creates, places and updates Win32 controls so that they match the values handed in. The show
 * functions read what a control holds now and write only a difference, so the window itself is the
 * record of what is shown. Only the activation count is kept by the caller, because a window can't
 * tell which request it has answered.
 */
#include "ControlProjection.h"

#include <vector>

#include "Dpi.h"
#include "Tooltips.h"
#include "WideText.h"

namespace nachtwerk {

namespace {

std::wstring windowText(HWND control) {
    std::vector<wchar_t> text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    GetWindowTextW(control, text.data(), static_cast<int>(text.size()));
    // Cut at the first null: GetWindowTextLengthW may report more characters than the text has.
    return std::wstring(text.data());
}

}  // namespace

HWND createControl(HWND parent, const wchar_t* windowClass, const wchar_t* text, DWORD style, int id, DWORD exStyle) {
    // Created without a size; placeControl sets it once the DPI is known. For a child window the
    // menu argument carries the control's id.
    return CreateWindowExW(exStyle, windowClass, text, WS_CHILD | style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

void placeControl(HWND control, const LayoutRect& rect, UINT dpi) {
    SetWindowPos(control, nullptr, scaled(rect.left, dpi), scaled(rect.top, dpi), scaled(rect.width, dpi),
                 scaled(rect.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
}

void setControlFont(HWND control, HFONT font) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void fitToText(HWND label) {
    const std::wstring text = windowText(label);
    HDC dc = GetDC(label);
    // A fresh device context holds the system font, so the label's own font must be selected to
    // measure with, and must be set before this call.
    const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    RECT extent{0, 0, 0, 0};
    // An empty text is measured as a blank to keep the height of a line; its width becomes 0
    // below.
    DrawTextW(dc, text.empty() ? L" " : text.c_str(), -1, &extent, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, previous);
    ReleaseDC(label, dc);
    RECT current;
    GetClientRect(label, &current);
    const int width = text.empty() ? 0 : extent.right;
    if (current.right != width || current.bottom != extent.bottom) {
        SetWindowPos(label, nullptr, 0, 0, width, extent.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

bool showText(HWND control, const std::string& text) {
    const std::wstring shown = wideFromUtf8(text);
    if (windowText(control) == shown) return false;
    SetWindowTextW(control, shown.c_str());
    return true;
}

void showVisible(HWND control, bool visible) {
    // The window's own flag: a control of a hidden panel keeps its own.
    const bool shown = (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
    if (shown != visible) ShowWindow(control, visible ? SW_SHOWNA : SW_HIDE);
}

void showRadioButton(HWND button, const RadioButton& value, Tooltips* tooltips) {
    showText(button, value.caption);
    if (tooltips != nullptr) tooltips->show(button, value.hint);
    showVisible(button, value.visible);
    const LRESULT checked = value.chosen() ? BST_CHECKED : BST_UNCHECKED;
    if (SendMessageW(button, BM_GETCHECK, 0, 0) != checked) SendMessageW(button, BM_SETCHECK, checked, 0);
    // Tab stops only on the chosen button of a group, however it was chosen.
    const LONG style = GetWindowLongW(button, GWL_STYLE);
    const LONG wanted = value.chosen() ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
    if (style != wanted) SetWindowLongW(button, GWL_STYLE, wanted);
}

bool showWindowState(HWND window, const WindowState& state, std::uint64_t& shownActivations,
                     const std::function<void()>& appear) {
    if (state.visible && !IsWindowVisible(window)) appear();
    if (!state.visible && IsWindowVisible(window)) ShowWindow(window, SW_HIDE);
    // Only a difference counts: with 1 shown and 3 requested, one activation answers both
    // requests.
    if (state.activationRequests == shownActivations) return false;
    // Stored before the window is activated, since that sends messages at once and a nested call
    // must find the request answered.
    shownActivations = state.activationRequests;
    appear();
    bringToFront(window);
    return true;
}

void bringToFront(HWND window) {
    // Tested first, because a minimised window still counts as visible and the next line would
    // leave it minimised.
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    if (!IsWindowVisible(window)) ShowWindow(window, SW_SHOW);
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(window);
    SetActiveWindow(window);
}

}  // namespace nachtwerk
