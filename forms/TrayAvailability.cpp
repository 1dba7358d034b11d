#include "TrayAvailability.h"

#include <QDBusConnection>
#include <QSystemTrayIcon>

namespace nachtwerk {

TrayAvailability::TrayAvailability(QObject* parent)
    : QObject(parent),
      watcher_(QStringLiteral("org.kde.StatusNotifierWatcher"), QDBusConnection::sessionBus(),
               QDBusServiceWatcher::WatchForOwnerChange) {
    ask();
    connect(&watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] {
        const bool before = available_;
        if (ask() != before && onChange_) onChange_();
    });
}

bool TrayAvailability::ask() {
    available_ = QSystemTrayIcon::isSystemTrayAvailable();
    return available_;
}

}  // namespace nachtwerk
