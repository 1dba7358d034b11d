#pragma once

#include <QDBusPendingCall>
#include <QDBusServiceWatcher>
#include <QObject>
#include <functional>
#include <optional>

#include "TrayPresence.h"

namespace nachtwerk {

// Whether the desktop has a notification area to hide the main window into,
// as Qt answers it. Asked at start, whenever the StatusNotifierItem watcher
// comes or goes on the session bus, and by the main window when it is about
// to hide or waits minimised for a tray; otherwise the last answer is kept,
// since asking talks to the session bus or the X server.
//
// The first answer is needed before the main window is first shown. Qt's own
// question waits for several answers of the StatusNotifierItem watcher in
// turn, so the one that decides it is sent when this object is created, and
// the answer is taken when first needed, once the windows have been built.
class TrayAvailability : public QObject, public TrayPresence {
public:
    explicit TrayAvailability(QObject* parent = nullptr);

    bool available() override;
    // Asks Qt again and keeps the answer.
    bool ask() override;
    // Runs when the answer changed by itself, not after ask().
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
    // Runs when a StatusNotifierItem watcher comes after the one that held
    // the icon had gone: the panel's host restarted.
    void setOnReturn(std::function<void()> onReturn) { onReturn_ = std::move(onReturn); }

private:
    void takeFirstAnswer();

    QDBusServiceWatcher watcher_;
    std::optional<QDBusPendingCall> firstQuestion_;
    std::function<void()> onChange_;
    std::function<void()> onReturn_;
    bool available_ = true;
    bool everAvailable_ = false;
};

}  // namespace nachtwerk
