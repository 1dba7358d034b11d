/*
 * Shows the core's AboutBox in a Win32 window with a memo, a logo, two clickable labels and an OK
 * button. The constructor creates the controls once; layOut gives them fonts, places and the logo
 * for one DPI and runs again when the DPI changes. sync carries the core's memo text and window
 * state to the screen, and onMessage carries clicks and typing back to the core. While sync works,
 * syncing_ is set, so that messages its own changes cause are not taken for the user's.
 */
#include "AboutWindow.h"

#include <commctrl.h>

#include <vector>

#include "ControlProjection.h"
#include "Dpi.h"
#include "ResourceIds.h"
#include "WideText.h"

namespace nachtwerk {

namespace {

constexpr DWORD windowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_CLIPCHILDREN;
constexpr DWORD windowExStyle = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST | WS_EX_CONTROLPARENT;
// Client size before scaling, like the places in layOut; the DPI is applied when the outer size is
// worked out.
constexpr int clientWidth = 298;
constexpr int clientHeight = 212;
constexpr COLORREF blue = RGB(0, 0, 255);
constexpr COLORREF navy = RGB(0, 0, 128);

// The memo's lines end in CR LF on Windows; the core keeps them as "\n".
std::string withWindowsLineEnds(const std::string& text) {
    std::string result;
    for (const char character : text) {
        // "a\nb" becomes "a\r\nb". The text must hold no carriage returns yet, or they would be
        // doubled; memoText keeps to this by removing them.
        if (character == '\n') result += '\r';
        result += character;
    }
    return result;
}

std::string withoutCarriageReturns(const std::string& text) {
    std::string result;
    for (const char character : text) {
        if (character != '\r') result += character;
    }
    return result;
}

std::string memoText(HWND memo) {
    // The length leaves out the closing null, so a text of 5 characters needs 6 places. The zero
    // fill leaves a valid empty string if nothing is copied.
    std::vector<wchar_t> text(static_cast<std::size_t>(GetWindowTextLengthW(memo)) + 1, L'\0');
    GetWindowTextW(memo, text.data(), static_cast<int>(text.size()));
    return withoutCarriageReturns(utf8FromWide(text.data()));
}

// A multi-line edit wants every key, Tab too, and would insert it: here Tab
// and Shift+Tab move the focus on to OK, as in every dialog.
LRESULT CALLBACK tabLeavesTheMemo(HWND memo, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    LRESULT code = DefSubclassProc(memo, message, wParam, lParam);
    if (message == WM_GETDLGCODE) {
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        // The key may come in wParam or in the message that lParam points to, which may be null.
        // For other keys the edit's own answer stands, so Enter still reaches the memo.
        if (wParam == VK_TAB || (key != nullptr && key->wParam == VK_TAB &&
                                 (key->message == WM_KEYDOWN || key->message == WM_CHAR))) {
            // Both flags have to go: either one alone would make the dialog key handling leave Tab
            // to the edit.
            code &= ~(DLGC_WANTALLKEYS | DLGC_WANTTAB);
        }
    }
    return code;
}

}  // namespace

AboutWindow::AboutWindow(Nachtwerk& program, CoreEvents& events) : form_(program.AboutBox), events_(events) {
    create(L"NachtwerkAboutBox", windowExStyle, windowStyle, L"Info", nullptr, GetSysColorBrush(COLOR_BTNFACE),
           LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(NACHTWERK_ICON_PROGRAM)));
    Panel1_ = std::make_unique<Panel>(hwnd(), Panel::Frame::EtchedPanel, L"", nullptr);
    HWND panel = Panel1_->hwnd();
    // The memo first in the focus order, then OK; nothing else takes the focus.
    Memo1_ = createControl(panel, L"EDIT", L"",
                           WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 0,
                           WS_EX_CLIENTEDGE);
    SetWindowSubclass(Memo1_, &tabLeavesTheMemo, 1, 0);
    ProgramIcon_ = createControl(panel, L"STATIC", L"", WS_VISIBLE | SS_ICON | SS_REALSIZECONTROL);
    credit_ = createControl(panel, L"STATIC", L"Das Nachtwerk-Team", WS_VISIBLE | SS_CENTER | SS_NOPREFIX);
    // SS_NOTIFY makes a static control report its clicks, which onMessage needs for the two links;
    // SS_NOPREFIX shows an ampersand as it is.
    Label1_ = createControl(panel, L"STATIC", wideFromUtf8(form_.Label1.caption).c_str(),
                            WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_NOTIFY);
    Label2_ = createControl(panel, L"STATIC", wideFromUtf8(form_.Label2.caption).c_str(),
                            WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_NOTIFY);
    OKButton_ = createControl(hwnd(), L"BUTTON", L"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK);
    for (HWND label : {credit_, Label1_, Label2_}) colours_.setTextColour(label, blue);
    colours_.setTextColour(Memo1_, navy);
    // Before sync, since sync may show the window at once, and appear centres it by the size that
    // layOut gives it.
    layOut(windowDpi(hwnd()));
    sync();
}

AboutWindow::~AboutWindow() { events_.switchOff(); }

void AboutWindow::layOut(UINT dpi) {
    // The fonts and the logo of the last DPI are released only once the
    // controls hold the new ones.
    OwnedFont normalFont = createFont(FontLook{}, dpi);
    OwnedFont linkFont = createFont(FontLook{L"MS Sans Serif", 8, 0, false, true}, dpi);
    for (HWND control : {Memo1_, credit_, OKButton_}) setControlFont(control, normalFont.get());
    setControlFont(Label1_, linkFont.get());
    setControlFont(Label2_, linkFont.get());
    // From here the members own the new fonts and the locals the old ones, which go when the
    // function ends; the logo is exchanged in the same way.
    normalFont.swap(normalFont_);
    linkFont.swap(linkFont_);
    placeControl(Panel1_->hwnd(), {8, 8, 281, 161}, dpi);
    placeControl(ProgramIcon_, {8, 8, 100, 100}, dpi);
    placeControl(credit_, {76, 112, 129, 13}, dpi);
    // The width of 0 is a placeholder: fitToText sets it from the caption, which is why the
    // label's font must already be in place.
    placeControl(Label1_, {88, 128, 0, 13}, dpi);
    placeControl(Label2_, {60, 144, 0, 13}, dpi);
    fitToText(Label1_);
    fitToText(Label2_);
    placeControl(Memo1_, {112, 9, 161, 99}, dpi);
    placeControl(OKButton_, {111, 180, 75, 25}, dpi);
    // The logo stretched to fill its frame.
    OwnedIcon logo = loadIcon(NACHTWERK_ICON_LOGO, scaled(100, dpi));
    SendMessageW(ProgramIcon_, STM_SETICON, reinterpret_cast<WPARAM>(logo.get()), 0);
    logo.swap(logo_);
    const SIZE outer = outerSize(clientWidth, clientHeight, windowStyle, windowExStyle, dpi);
    SetWindowPos(hwnd(), nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void AboutWindow::run(const std::function<void()>& event) {
    if (!syncing_) events_.run(event);
}

void AboutWindow::sync() {
    if (hwnd() == nullptr) return;
    syncing_ = true;
    // Rewritten only when it differs, since setting the text of an edit puts the caret back to the
    // start and drops its undo.
    if (form_.Memo1 != memoShown_) {
        memoShown_ = form_.Memo1;
        SetWindowTextW(Memo1_, wideFromUtf8(withWindowsLineEnds(memoShown_)).c_str());
    }
    showWindowState(hwnd(), form_.window, shownActivations_, [this] { appear(); });
    syncing_ = false;
}

void AboutWindow::appear() {
    if (!placed_) {
        // Centred the first time; afterwards it opens where it was last.
        placed_ = true;
        RECT work;
        // The primary monitor's area without the taskbar.
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        RECT outer;
        GetWindowRect(hwnd(), &outer);
        const int width = outer.right - outer.left;
        const int height = outer.bottom - outer.top;
        // With a work area from 60 to 1920 and a window 320 wide, the left edge is 60 + (1860 -
        // 320) / 2 = 830.
        SetWindowPos(hwnd(), nullptr, work.left + (work.right - work.left - width) / 2,
                     work.top + (work.bottom - work.top - height) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // SW_SHOW would leave a minimized window minimized, so that one is restored instead.
    ShowWindow(hwnd(), IsIconic(hwnd()) ? SW_RESTORE : SW_SHOW);
    SetFocus(Memo1_);
}

LRESULT AboutWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: {
            const auto control = reinterpret_cast<HWND>(lParam);
            const WORD code = HIWORD(wParam);
            // Dialog key handling reports Esc as IDCANCEL, so Esc does the same as OK.
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                if (code == BN_CLICKED) run([this] { form_.OKButtonClick(); });
            } else if (control == Label1_ && code == STN_CLICKED) {
                run([this] { form_.Label1Click(); });
            } else if (control == Label2_ && code == STN_CLICKED) {
                run([this] { form_.Label2Click(); });
            } else if (control == Memo1_ && code == EN_CHANGE && !syncing_) {
                // What the user types stays in the core's memo for the rest of the run.
                memoShown_ = memoText(Memo1_);
                form_.Memo1 = memoShown_;
            }
            return 0;
        }
        case WM_SETCURSOR:
            if (reinterpret_cast<HWND>(wParam) == Label1_ || reinterpret_cast<HWND>(wParam) == Label2_) {
                SetCursor(LoadCursorW(nullptr, IDC_HAND));
                // TRUE ends the handling of the message, so that no default cursor replaces the
                // hand.
                return TRUE;
            }
            return defaultProcedure(message, wParam, lParam);
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
            return colours_.answer(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case DM_GETDEFID:
            // Names OK as the button that Enter presses; DC_HASDEFID in the high word marks the id
            // as valid. In the memo Enter starts a new line instead, through ES_WANTRETURN.
            return MAKELRESULT(IDOK, DC_HASDEFID);
        case WM_CLOSE:
            // The close box does what OK does: the core hides the window.
            run([this] { form_.OKButtonClick(); });
            // Not passed on, since the default procedure would destroy the window, which is to be
            // shown again later.
            return 0;
        case WM_DPICHANGED:
            layOut(followDpiChange(hwnd(), wParam, lParam, calls()));
            return 0;
        default:
            return defaultProcedure(message, wParam, lParam);
    }
}

}  // namespace nachtwerk
