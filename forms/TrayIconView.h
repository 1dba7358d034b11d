#pragma once

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <cstdint>
#include <functional>

#include "CoreEvents.h"
#include "Nachtwerk.h"
#include "TrayPictures.h"

namespace nachtwerk {

// The notification-area icon of the main window: it shows the core's tray
// tooltip and picture and passes clicks and the menu's items to the core.
// Qt speaks StatusNotifierItem where a host runs and XEmbed otherwise, and
// registers the icon again by itself when the panel comes back.
class TrayIconView : public QObject {
public:
    // afterEvent runs after every handler this view calls, so that start-up
    // can bring all windows up to date.
    TrayIconView(Nachtwerk& program, std::function<void()> afterEvent, QObject* parent = nullptr);
    ~TrayIconView() override;

    // Sends the tooltip and the picture to the shell when the core changed them.
    void sync();

    // For tests and screenshots.
    QSystemTrayIcon& trayIcon() { return trayIcon_; }
    QMenu& menu() { return menu_; }

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    void run(void (TMainForm::*handler)());

    Nachtwerk& program_;
    CoreEvents events_;
    TrayPictures pictures_;
    QMenu menu_;
    QSystemTrayIcon trayIcon_;
    std::uint64_t sentHintRevision_ = 0;
    std::uint64_t sentImageRevision_ = 0;
};

}  // namespace nachtwerk
