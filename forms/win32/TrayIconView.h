#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CoreEvents.h"
#include "GdiObjects.h"
#include "Nachtwerk.h"
#include "TrayPresence.h"
#include "WindowBase.h"

namespace nachtwerk {

// The notification-area icon of the main window (Shell_NotifyIcon): shows the
// core's tray tooltip and picture and its notices before a power action as
// the icon's balloon (and the one that the computer cannot be woken), and passes clicks (the balloon's too) and the menu's
// items to the core. Its messages come to a hidden window of its own, which also hears
// the shell's "TaskbarCreated" when the task bar comes back.
class TrayIconView : public WindowBase, public TrayPresence {
public:
    TrayIconView(Nachtwerk& program, CoreEvents& events);
    ~TrayIconView() override;

    // Sends the tooltip, the picture and the notice to the shell when the core changed them.
    void sync();
    // Takes the icon out of the notification area (the program ends).
    void remove();
    // Whether the shell took the icon; it is asked again at every sync.
    bool available() override { return added_; }
    bool ask() override { return added_; }

    // The menu as it opens, and the handler of the item chosen in it (0: none).
    static HMENU createMenu();
    void choose(UINT item);

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void loadPictures();
    void add();
    void deleteIcon();
    void send(DWORD operation);
    // Shows the notice's text in the icon's balloon; an empty text withdraws it.
    void sendBalloon(const std::string& text);
    void syncNotice();
    void openMenu();
    void run(void (TMainForm::*handler)());

    Nachtwerk& program_;
    CoreEvents& events_;
    std::vector<OwnedIcon> pictures_;
    UINT taskbarCreated_;
    bool added_ = false;
    bool removed_ = false;
    bool leftPressed_ = false;
    std::uint64_t sentHintRevision_ = 0;
    std::uint64_t sentImageRevision_ = 0;
    std::uint64_t sentNoticeRevision_ = 0;
    std::uint64_t sentWakeNoticeRevision_ = 0;
    bool balloonShown_ = false;
    OwnedIcon balloonIcon_;
};

}  // namespace nachtwerk
