#include "LogindPowerService.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>

namespace nachtwerk {

LogindPowerService::LogindPowerService(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {}

void LogindPowerService::powerOff() { request(QStringLiteral("PowerOff")); }
void LogindPowerService::suspend() { request(QStringLiteral("Suspend")); }
void LogindPowerService::hibernate() { request(QStringLiteral("Hibernate")); }

void LogindPowerService::request(const QString& member) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"),          // service: systemd-logind
        QStringLiteral("/org/freedesktop/login1"),         // path: its manager object
        QStringLiteral("org.freedesktop.login1.Manager"),  // interface
        member);                                           // member: PowerOff, Suspend or Hibernate
    // interactive = false: no password dialog, nobody is there to answer it.
    call << false;

    // The watcher only keeps the pending reply alive until it arrives; an
    // error (refused by polkit, no logind) changes nothing for the user.
    // Parented to this service, so a reply that never comes is freed with it.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, watcher, &QObject::deleteLater);
}

}  // namespace nachtwerk
