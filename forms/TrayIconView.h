#pragma once

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <cstdint>
#include <functional>
#include <optional>

#include "CoreEvents.h"
#include "Nachtwerk.h"
#include "StatusNotifierItem.h"
#include "TrayAvailability.h"
#include "TrayPictures.h"

namespace nachtwerk {

// The notification-area icon of the main window: it shows the core's tray
// tooltip and picture and passes clicks and the menu's items to the core.
// Where a StatusNotifierWatcher runs, the icon is a StatusNotifierItem of
// the program's own on its session connection, registered with every
// watcher that comes and again on the connection that follows a restarted
// bus; on GNOME Shell, whose host shows no tooltip, it carries the time left
// as a label beside the icon. Where no watcher runs, Qt's icon stands in
// (an XEmbed tray on X11), with the same menu.
class TrayIconView : public QObject {
public:
    // afterEvent runs after every handler this view calls, so that start-up
    // can bring all windows up to date.
    TrayIconView(Nachtwerk& program, std::function<void()> afterEvent, TrayAvailability& tray,
                 QObject* parent = nullptr);
    ~TrayIconView() override;

    // Sends the tooltip, the label and the picture to the shell when the core changed them.
    void sync();

    // For tests and screenshots. Qt's icon exists once no watcher was found.
    QSystemTrayIcon* fallbackIcon() { return fallback_ ? &*fallback_ : nullptr; }
    StatusNotifierItem& item() { return item_; }
    QMenu& menu() { return menu_; }

private:
    void followWatcher();
    void showFallback(bool shown);
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    void run(void (TMainForm::*handler)());
    QString label() const;

    Nachtwerk& program_;
    CoreEvents events_;
    TrayAvailability& tray_;
    TrayPictures pictures_;
    QMenu menu_;
    StatusNotifierItem item_;
    std::optional<QSystemTrayIcon> fallback_;
    std::uint64_t sentHintRevision_ = 0;
    std::uint64_t sentImageRevision_ = 0;
};

}  // namespace nachtwerk
