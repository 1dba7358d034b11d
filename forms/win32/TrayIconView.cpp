#include "TrayIconView.h"

#include <shellapi.h>

#include "Dpi.h"
#include "ResourceIds.h"
#include "TrayMenu.h"
#include "WideText.h"

namespace nachtwerk {

namespace {

constexpr UINT iconId = 1;
constexpr UINT callbackMessage = WM_APP + 1;
constexpr int pictureCount = 15;

}  // namespace

TrayIconView::TrayIconView(Nachtwerk& program, CoreEvents& events)
    : program_(program), events_(events), taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")) {
    // A hidden top-level window: a message-only one would not hear the broadcast.
    create(L"NachtwerkTrayIcon", WS_EX_TOOLWINDOW, WS_POPUP, L"Nachtwerk", nullptr, nullptr);
    loadPictures();
    const TrayIcon& state = program_.MainForm.abfTrayIcon;
    sentHintRevision_ = state.hintRevision();
    sentImageRevision_ = state.imageRevision();
    sentNoticeRevision_ = program_.MainForm.notice.revision;
    sentWakeNoticeRevision_ = program_.MainForm.wakeNotice.revision;
    // The icon stays in the notification area until the program ends.
    add();
}

TrayIconView::~TrayIconView() { remove(); }

void TrayIconView::loadPictures() {
    // The small icon size at the DPI of the primary monitor, where the task bar is.
    const int size = smallIconSize(primaryMonitorDpi());
    pictures_.clear();
    for (int index = 0; index < pictureCount; ++index) {
        pictures_.push_back(loadIcon(NACHTWERK_ICON_TRAY_FIRST + index, size));
    }
    // The balloon shows the program's icon at the large size.
    balloonIcon_ = loadIcon(NACHTWERK_ICON_PROGRAM, 2 * size);
}

void TrayIconView::sendBalloon(const std::string& text) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = hwnd();
    data.uID = iconId;
    data.uFlags = NIF_INFO;
    lstrcpynW(data.szInfo, wideFromUtf8(text).c_str(), ARRAYSIZE(data.szInfo));
    if (!text.empty()) {
        lstrcpynW(data.szInfoTitle, L"Nachtwerk", ARRAYSIZE(data.szInfoTitle));
        data.dwInfoFlags = NIIF_USER | NIIF_LARGE_ICON;
        data.hBalloonIcon = balloonIcon_.get();
    }
    balloonShown_ = Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE && !text.empty();
}

void TrayIconView::syncNotice() {
    const Notice& wakeNotice = program_.MainForm.wakeNotice;
    if (wakeNotice.shown && wakeNotice.revision != sentWakeNoticeRevision_) {
        sentWakeNoticeRevision_ = wakeNotice.revision;
        sendBalloon(wakeNotice.text);
        // Told once and left to leave by itself: no Stop or firing withdraws it.
        balloonShown_ = false;
    }
    const Notice& notice = program_.MainForm.notice;
    if (notice.shown && notice.revision != sentNoticeRevision_) {
        sentNoticeRevision_ = notice.revision;
        sendBalloon(notice.text);
    } else if (!notice.shown && balloonShown_) {
        // Stopped, fired or postponed: the notice leaves the screen.
        sendBalloon("");
    }
}

void TrayIconView::send(DWORD operation) {
    const TrayIcon& state = program_.MainForm.abfTrayIcon;
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = hwnd();
    data.uID = iconId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = callbackMessage;
    const int index = state.imageIndex();
    data.hIcon = index >= 0 && index < pictureCount ? pictures_[static_cast<std::size_t>(index)].get() : nullptr;
    lstrcpynW(data.szTip, wideFromUtf8(state.hint()).c_str(), ARRAYSIZE(data.szTip));
    const BOOL done = Shell_NotifyIconW(operation, &data);
    if (operation == NIM_ADD) added_ = done != FALSE;
}

void TrayIconView::add() { send(NIM_ADD); }

void TrayIconView::deleteIcon() {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = hwnd();
    data.uID = iconId;
    Shell_NotifyIconW(NIM_DELETE, &data);
}

void TrayIconView::remove() {
    if (removed_ || hwnd() == nullptr) return;
    removed_ = true;
    deleteIcon();
}

void TrayIconView::sync() {
    if (removed_) return;
    if (!added_) {
        // No notification area yet (no shell running): asked again at every event, the clock tick's included.
        add();
        if (added_) {
            const TrayIcon& state = program_.MainForm.abfTrayIcon;
            sentHintRevision_ = state.hintRevision();
            sentImageRevision_ = state.imageRevision();
            syncNotice();
        }
        return;
    }
    const TrayIcon& state = program_.MainForm.abfTrayIcon;
    if (state.hintRevision() != sentHintRevision_ || state.imageRevision() != sentImageRevision_) {
        sentHintRevision_ = state.hintRevision();
        sentImageRevision_ = state.imageRevision();
        // A refused change is not retried: the next change or re-adding sends it again.
        send(NIM_MODIFY);
    }
    syncNotice();
}

void TrayIconView::run(void (TMainForm::*handler)()) {
    events_.run([this, handler] { (program_.MainForm.*handler)(); });
}

HMENU TrayIconView::createMenu() {
    HMENU menu = CreatePopupMenu();
    // Items are numbered from 1 in the order of the core's table: 0 is no choice.
    for (std::size_t index = 0; index < trayMenu.size(); ++index) {
        AppendMenuW(menu, MF_STRING, index + 1, wideFromUtf8(trayMenu[index].caption).c_str());
    }
    return menu;
}

void TrayIconView::choose(UINT item) {
    if (item >= 1 && item <= trayMenu.size()) run(trayMenu[item - 1].handler);
}

void TrayIconView::openMenu() {
    HMENU menu = createMenu();
    POINT cursor;
    GetCursorPos(&cursor);
    // The menu's owner must be the foreground window, or the menu stays open
    // when the user clicks elsewhere; the null message lets it close at once.
    SetForegroundWindow(hwnd());
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                                         cursor.x, cursor.y, 0, hwnd(), nullptr));
    PostMessageW(hwnd(), WM_NULL, 0, 0);
    DestroyMenu(menu);
    // The item's handler runs after the menu has closed.
    choose(chosen);
}

LRESULT TrayIconView::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == callbackMessage) {
        switch (LOWORD(lParam)) {
            case WM_LBUTTONDOWN:
                leftPressed_ = true;
                break;
            case WM_LBUTTONUP:
                // Only a press on the icon and its release there make a click.
                if (leftPressed_) run(&TMainForm::abfTrayIconClick);
                leftPressed_ = false;
                break;
            case WM_LBUTTONDBLCLK:
                // The double click's first click has shown the window; this shows it again.
                run(&TMainForm::abfTrayIconClick);
                break;
            case WM_RBUTTONUP:
                openMenu();
                break;
            case NIN_BALLOONUSERCLICK:
                // A click on the notice shows the main window, where Stop is.
                balloonShown_ = false;
                run(&TMainForm::ffnen1Click);
                break;
            case NIN_BALLOONTIMEOUT:
            case NIN_BALLOONHIDE:
                balloonShown_ = false;
                break;
            default:
                break;
        }
        return 0;
    }
    if (message == taskbarCreated_ && !removed_) {
        // The task bar came back (Explorer restarted): the shell forgot the
        // icon, which must be deleted before it can be added again.
        deleteIcon();
        loadPictures();
        add();
        return 0;
    }
    return defaultProcedure(message, wParam, lParam);
}

}  // namespace nachtwerk
