#include "TrayAvailability.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QSystemTrayIcon>

namespace nachtwerk {

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

// Qt shows its tray icon over D-Bus when the watcher says that a host (a
// panel's notification area) is registered.
QDBusPendingCall askWhetherAHostIsRegistered(const QDBusConnection& bus) {
    QDBusMessage call = QDBusMessage::createMethodCall(watcherService, QStringLiteral("/StatusNotifierWatcher"),
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << watcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    return bus.asyncCall(call);
}

}  // namespace

TrayAvailability::TrayAvailability(QObject* parent)
    : QObject(parent), watcher_(watcherService, QDBusConnection::sessionBus(), QDBusServiceWatcher::WatchForOwnerChange) {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) firstQuestion_ = askWhetherAHostIsRegistered(bus);
    connect(&watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString& oldOwner, const QString& newOwner) {
                const bool before = available_;
                const bool returned = everAvailable_ && oldOwner.isEmpty() && !newOwner.isEmpty();
                if (ask() != before && onChange_) onChange_();
                if (returned && onReturn_) onReturn_();
            });
    if (!firstQuestion_) ask();
}

bool TrayAvailability::available() {
    if (firstQuestion_) takeFirstAnswer();
    return available_;
}

void TrayAvailability::takeFirstAnswer() {
    QDBusPendingReply<QDBusVariant> reply = *firstQuestion_;
    firstQuestion_.reset();
    reply.waitForFinished();
    // A host registered is Qt's answer too; anything else (an XEmbed tray, say) Qt decides.
    if (reply.isValid() && reply.value().variant().toBool()) {
        available_ = true;
        everAvailable_ = true;
    } else {
        ask();
    }
}

bool TrayAvailability::ask() {
    firstQuestion_.reset();
    available_ = QSystemTrayIcon::isSystemTrayAvailable();
    everAvailable_ = everAvailable_ || available_;
    return available_;
}

}  // namespace nachtwerk
