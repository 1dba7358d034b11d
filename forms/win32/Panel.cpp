/*
 * Paints a container's background and bevel itself and leaves a captioned frame to a child group
 * box control. Input and colour questions from the controls inside reach the panel as their
 * parent, and it hands them to the root window and returns that window's answer.
 */
#include "Panel.h"

namespace nachtwerk {

Panel::Panel(HWND parent, Frame frame, const wchar_t* caption, HBRUSH background)
    : frame_(frame), background_(background) {
    // WS_EX_CONTROLPARENT lets the dialog keys, such as Tab, step into the controls inside the
    // panel instead of stopping at it.
    create(L"NachtwerkPanel", WS_EX_CONTROLPARENT, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, L"", parent, nullptr);
    if (frame_ == Frame::GroupBox) {
        groupBox_ = CreateWindowExW(0, L"BUTTON", caption, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, 0, 0, 0, hwnd(),
                                    nullptr, GetModuleHandleW(nullptr), nullptr);
    }
}

HBRUSH Panel::background() const { return background_ != nullptr ? background_ : GetSysColorBrush(COLOR_BTNFACE); }

void Panel::resize(int width, int height) {
    // The group box is created with no size, so it shows nothing until this runs. Bevelled panels
    // have none; their edge is drawn from the client area at each paint.
    if (groupBox_ != nullptr) {
        // Beneath the controls it frames.
        SetWindowPos(groupBox_, HWND_BOTTOM, 0, 0, width, height, SWP_NOACTIVATE);
    }
}

LRESULT Panel::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: {
            RECT area;
            GetClientRect(hwnd(), &area);
            FillRect(reinterpret_cast<HDC>(wParam), &area, background());
            return 1;
        }
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(hwnd(), &paint);
            RECT area;
            GetClientRect(hwnd(), &area);
            if (frame_ == Frame::RaisedPanel) DrawEdge(dc, &area, BDR_RAISEDINNER, BF_RECT);
            if (frame_ == Frame::EtchedPanel) DrawEdge(dc, &area, BDR_SUNKENOUTER | BDR_RAISEDINNER, BF_RECT);
            EndPaint(hwnd(), &paint);
            return 0;
        }
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
            // The result must travel back: for the WM_CTLCOLOR messages it is the brush the
            // control paints with.
            return SendMessageW(GetAncestor(hwnd(), GA_ROOT), message, wParam, lParam);
        default:
            return defaultProcedure(message, wParam, lParam);
    }
}

}  // namespace nachtwerk
