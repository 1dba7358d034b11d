#include "WarningWindow.h"

#include <commctrl.h>

#include "ControlProjection.h"
#include "Dpi.h"
#include "OpenDialogs.h"
#include "ResourceIds.h"

namespace nachtwerk {

namespace {

constexpr UINT_PTR subclassId = 1;
constexpr COLORREF navy = RGB(0, 0, 128);
constexpr COLORREF red = RGB(255, 0, 0);

}  // namespace

WarningWindow::WarningWindow(Nachtwerk& program, CoreEvents& events)
    : program_(program), form_(program.EndeForm), events_(events) {
    // The right-hand end of an active caption's gradient, as the layout says.
    create(L"NachtwerkEndeForm", WS_EX_TOPMOST | WS_EX_CONTROLPARENT, WS_POPUP | WS_CLIPCHILDREN, L"EndeForm",
           nullptr, GetSysColorBrush(COLOR_GRADIENTACTIVECAPTION),
           LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(NACHTWERK_ICON_PROGRAM)));
    HBRUSH background = GetSysColorBrush(COLOR_GRADIENTACTIVECAPTION);
    BitBtn1_ = createControl(hwnd(), L"BUTTON", L"Abbrechen", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL);
    Label2_ = createControl(hwnd(), L"STATIC", L"", WS_VISIBLE | SS_LEFT | SS_NOPREFIX);
    Label1_ = createControl(hwnd(), L"STATIC", L"", WS_VISIBLE | SS_LEFT | SS_NOPREFIX);
    sekunden_ = createControl(hwnd(), L"STATIC", L"", WS_VISIBLE | SS_LEFT | SS_NOPREFIX);
    for (HWND label : {Label1_, Label2_, sekunden_}) colours_.setBackground(label, background);
    colours_.setTextColour(Label1_, navy);
    colours_.setTextColour(Label2_, navy);
    colours_.setTextColour(sekunden_, red);
    colours_.setBackground(BitBtn1_, background);
    // Esc presses "Abbrechen" also while another window's dialog runs its
    // own message loop, where the dialog keys of this window are not looked at.
    SetWindowSubclass(BitBtn1_, &WarningWindow::buttonProcedure, subclassId, reinterpret_cast<DWORD_PTR>(this));
    tooltips_ = std::make_unique<Tooltips>(hwnd());
    tooltips_->show(BitBtn1_, "Bricht den Vorgang ab");
    dpi_ = primaryMonitorDpi();
    layOut(dpi_);
    sync();
}

WarningWindow::~WarningWindow() {
    events_.switchOff();
    RemoveWindowSubclass(BitBtn1_, &WarningWindow::buttonProcedure, subclassId);
}

void WarningWindow::layOut(UINT dpi) {
    // The fonts and pictures of the last DPI are released only once the
    // controls hold the new ones.
    OwnedFont normalFont = createFont(FontLook{L"MS Sans Serif", 0, 11}, dpi);
    OwnedFont versionFont = createFont(FontLook{L"Arial Black", 0, 13, true}, dpi);
    OwnedFont actionFont = createFont(FontLook{L"Arial Black", 0, 16, true}, dpi);
    OwnedFont secondsFont = createFont(FontLook{L"Arial Black", 0, 24, true}, dpi);
    setControlFont(Label2_, versionFont.get());
    setControlFont(Label1_, actionFont.get());
    setControlFont(sekunden_, secondsFont.get());
    setControlFont(BitBtn1_, normalFont.get());
    normalFont.swap(normalFont_);
    versionFont.swap(versionFont_);
    actionFont.swap(actionFont_);
    secondsFont.swap(secondsFont_);
    placeControl(Label2_, {160, 56, 174, 18}, dpi);
    placeControl(Label1_, {10, 136, 358, 23}, dpi);
    placeControl(sekunden_, {184, 160, 17, 33}, dpi);
    placeControl(BitBtn1_, {147, 200, 89, 25}, dpi);
    for (HWND label : {Label1_, Label2_, sekunden_}) fitToText(label);
    logo_ = loadIcon(NACHTWERK_ICON_LOGO, scaled(100, dpi));
    OwnedIcon cancelPicture = loadIcon(NACHTWERK_ICON_CANCEL, scaled(16, dpi));
    SendMessageW(BitBtn1_, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(cancelPicture.get()));
    cancelPicture.swap(cancelPicture_);
    SetWindowPos(hwnd(), nullptr, 0, 0, scaled(TEndeForm::width, dpi), scaled(TEndeForm::height, dpi),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void WarningWindow::sync() {
    if (hwnd() == nullptr) return;
    syncing_ = true;
    // The labels take the width of their text and keep their left edge.
    if (showText(Label1_, form_.Label1.caption)) fitToText(Label1_);
    if (showText(Label2_, form_.Label2.caption)) fitToText(Label2_);
    if (showText(sekunden_, form_.sekunden.caption)) {
        fitToText(sekunden_);
        // A changed label repaints the window behind it, as every paint counts.
        InvalidateRect(hwnd(), nullptr, FALSE);
    }
    showVisible(Label1_, form_.Label1.visible);
    showVisible(Label2_, form_.Label2.visible);
    showVisible(sekunden_, form_.sekunden.visible);

    // The core centres in pixels at 96 DPI on the primary screen, as the Screen service reports it.
    const int left = scaled(form_.left, dpi_);
    const int top = scaled(form_.top, dpi_);
    RECT placed;
    GetWindowRect(hwnd(), &placed);
    if (placed.left != left || placed.top != top) {
        SetWindowPos(hwnd(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    cancelOpenDialogsAsTheWarningComes(program_, IsWindowVisible(hwnd()) != FALSE);
    // "Abbrechen" has the focus, so that Esc and Enter press it.
    if (showWindowState(hwnd(), form_.window, shownActivations_, [this] { ShowWindow(hwnd(), SW_SHOW); })) {
        SetFocus(BitBtn1_);
    }
    syncing_ = false;
}

void WarningWindow::paint() {
    PAINTSTRUCT painting;
    HDC dc = BeginPaint(hwnd(), &painting);
    // The logo at its natural size from the picture's top left corner.
    DrawIconEx(dc, scaled(24, dpi_), scaled(24, dpi_), logo_.get(), scaled(100, dpi_), scaled(100, dpi_), 0, nullptr,
               DI_NORMAL);
    EndPaint(hwnd(), &painting);
    // Centring and the start of the count happen at the paint, as the core expects.
    if (!syncing_) events_.run([this] { form_.FormPaint(); });
}

void WarningWindow::cancel() {
    if (!syncing_) events_.run([this] { form_.BitBtn1Click(); });
}

LRESULT CALLBACK WarningWindow::buttonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                                DWORD_PTR self) {
    if (message == WM_KEYDOWN && (wParam == VK_ESCAPE || wParam == VK_RETURN)) {
        reinterpret_cast<WarningWindow*>(self)->cancel();
        return 0;
    }
    if (message == WM_GETDLGCODE && lParam != 0) {
        // The button takes Esc and Enter itself, in every message loop.
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        if (key->message == WM_KEYDOWN && (key->wParam == VK_ESCAPE || key->wParam == VK_RETURN)) {
            return DLGC_WANTMESSAGE | DefSubclassProc(button, message, wParam, lParam);
        }
    }
    return DefSubclassProc(button, message, wParam, lParam);
}

LRESULT WarningWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            paint();
            return 0;
        case WM_COMMAND:
            if (reinterpret_cast<HWND>(lParam) == BitBtn1_ && HIWORD(wParam) == BN_CLICKED) cancel();
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            return colours_.answer(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_CLOSE:
            // Closing the warning (Alt+F4) says no, as "Abbrechen" does; the
            // window hides through the cancel, never by itself.
            if (IsWindowVisible(hwnd())) cancel();
            return 0;
        case WM_DPICHANGED:
            dpi_ = followDpiChange(hwnd(), wParam, lParam, calls());
            layOut(dpi_);
            return 0;
        default:
            return defaultProcedure(message, wParam, lParam);
    }
}

}  // namespace nachtwerk
